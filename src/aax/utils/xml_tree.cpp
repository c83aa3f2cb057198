#include "aax/utils/xml_tree.h"

#include <tinyxml.h>

#include <cstring>
#include <new>

namespace
{
char LowerAscii(char c)
{
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(const char* a, const char* b)
{
  for (; *a && *b; ++a, ++b)
    if (LowerAscii(*a) != LowerAscii(*b)) return false;
  return *a == *b;
}

std::unique_ptr<XmlTree::Node> NewRecord()
{
  return std::unique_ptr<XmlTree::Node>(new (std::nothrow) XmlTree::Node());
}
} // namespace

XmlTree::Node::~Node()
{
  // Free the sibling chain one record at a time: a long chain must not recurse.
  std::unique_ptr<Node> rest = std::move(next);
  while (rest) rest = std::move(rest->next);
}

std::unique_ptr<XmlTree::Node> XmlTree::Parse(const char* text, std::size_t length, const char* documentName)
{
  // Reads at most length + 1 characters: the first NUL must be the one at position length.
  if (!text || length == static_cast<std::size_t>(-1)) return nullptr;
  if (std::memchr(text, '\0', length + 1) != text + length) return nullptr;

  std::unique_ptr<TiXmlDocument> document(new (std::nothrow) TiXmlDocument(documentName ? documentName : ""));
  if (!document) return nullptr;
  document->Parse(text);
  if (document->Error()) return nullptr;

  std::unique_ptr<Node> top = NewRecord();
  if (!top) return nullptr;
  if (const TiXmlElement* root = document->FirstChildElement())
  {
    top->child = MirrorNode(root);
    if (!top->child) return nullptr; // out of memory
  }
  top->document = std::move(document);
  return top;
}

// Mirrors node with its descendants and its following siblings. Null for a null node, and also
// when memory runs out; then nothing of the partial mirror stays.
std::unique_ptr<XmlTree::Node> XmlTree::MirrorNode(const TiXmlNode* node)
{
  std::unique_ptr<Node> first;
  std::unique_ptr<Node>* link = &first;
  for (; node; node = node->NextSibling())
  {
    std::unique_ptr<Node> record = NewRecord();
    if (!record) return nullptr;
    if (const TiXmlElement* element = node->ToElement())
    {
      record->kind = kElement;
      record->name = element->Value();
      if (const TiXmlAttribute* attribute = element->FirstAttribute())
      {
        record->attributes = CopyAttributes(attribute);
        if (!record->attributes) return nullptr;
      }
    }
    else if (node->ToText())
    {
      record->kind = kText;
      record->text = node->Value();
    }
    if (const TiXmlNode* firstChild = node->FirstChild())
    {
      record->child = MirrorNode(firstChild);
      if (!record->child) return nullptr;
    }
    *link = std::move(record);
    link = &(*link)->next;
  }
  return first;
}

// Attribute records in document order; null for a null attribute or when memory runs out.
std::unique_ptr<XmlTree::Node> XmlTree::CopyAttributes(const TiXmlAttribute* attribute)
{
  std::unique_ptr<Node> first;
  std::unique_ptr<Node>* link = &first;
  for (; attribute; attribute = attribute->Next())
  {
    std::unique_ptr<Node> record = NewRecord();
    if (!record) return nullptr;
    record->name = attribute->Name();
    record->text = attribute->Value();
    *link = std::move(record);
    link = &(*link)->next;
  }
  return first;
}

XmlTree::Node* XmlTree::GetFirstChild(const Node* record)
{
  return record ? record->child.get() : nullptr;
}

XmlTree::Node* XmlTree::FindAttribute(const Node* record, const char* name)
{
  if (!record || !name || !*name) return nullptr;
  for (Node* attribute = record->attributes.get(); attribute; attribute = attribute->next.get())
    if (attribute->name && EqualIgnoringAsciiCase(attribute->name, name)) return attribute;
  return nullptr;
}

XmlTree::Text XmlTree::GetAttributeCopy(const Node* record, const char* name)
{
  const Node* attribute = FindAttribute(record, name);
  if (!attribute || !attribute->text) return nullptr;
  return Text(strdup(attribute->text));
}

XmlTree::Text XmlTree::DupString(const char* text, std::size_t count)
{
  if (!text) return nullptr;
  const std::size_t length = std::strlen(text);
  const std::size_t size = count > length ? count : length;
  if (size == static_cast<std::size_t>(-1)) return nullptr;
  char* copy = static_cast<char*>(std::malloc(size + 1));
  if (!copy) return nullptr;
  std::memcpy(copy, text, length);
  std::memset(copy + length, 0, size + 1 - length);
  return Text(copy);
}

void XmlTree::Release(Node* top)
{
  if (!top) return;
  top->child.reset(); // its names and texts point into the document
  top->document.reset();
}

const char* FindFirstEmptyText(std::span<const char* const> texts)
{
  for (const char* text : texts)
    if (text && text[0] == '\0') return text;
  return nullptr;
}
