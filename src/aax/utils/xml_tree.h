#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>

class TiXmlAttribute;
class TiXmlDocument;
class TiXmlNode;

// A plain tree of records that mirrors a parsed XML document: elements with their names and
// attributes, texts, and records of kind 0 for every other node. Names and texts point into the
// parsed document and stay valid only while it lives.
class XmlTree
{
public:
  static constexpr int kOther = 0; // comments, declarations, unknown nodes and attribute records
  static constexpr int kElement = 1;
  static constexpr int kText = 2;

  struct Node
  {
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    std::unique_ptr<TiXmlDocument> document; // only in the top record that Parse returns
    int kind = kOther;
    const char* name = nullptr; // element or attribute name
    const char* text = nullptr; // text of a text node, value of an attribute record
    std::unique_ptr<Node> attributes;
    std::unique_ptr<Node> child; // in the top record: the root element
    std::unique_ptr<Node> next;  // in an attribute record: the next attribute
  };

  // Texts handed out by the utility; freed with FreeText.
  struct TextDeleter
  {
    void operator()(char* text) const { FreeText(text); }
  };
  using Text = std::unique_ptr<char[], TextDeleter>;

  // Null unless text holds exactly length characters before its terminating NUL and parses.
  // A null document name stands for the empty name.
  static std::unique_ptr<Node> Parse(const char* text, std::size_t length, const char* documentName);
  static Node* GetFirstChild(const Node* record);
  // Look-ups by attribute name, ignoring ASCII case; null for a null record, a null or empty
  // name, or no match.
  static Text GetAttributeCopy(const Node* record, const char* name);
  static Node* FindAttribute(const Node* record, const char* name);
  // Copy of text, padded with NULs up to count characters when it is shorter; always
  // NUL-terminated.
  static Text DupString(const char* text, std::size_t count);
  static void FreeText(char* text) { std::free(text); }
  // Deletes the document and the records that point into it; the top record stays, empty.
  static void Release(Node* top);

private:
  static std::unique_ptr<Node> MirrorNode(const TiXmlNode* node);
  static std::unique_ptr<Node> CopyAttributes(const TiXmlAttribute* attribute);
};

// The first text of the list whose first character is NUL; null entries are passed over. Null
// when there is none.
const char* FindFirstEmptyText(std::span<const char* const> texts);
