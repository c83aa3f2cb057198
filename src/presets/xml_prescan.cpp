#include "presets/xml_prescan.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace ferrolun2
{

namespace
{

// Where TinyXML's reader of a node gives back no position. The end of the text is a position.
constexpr size_t kNone = std::string_view::npos;

// TinyXML's character classes, through the same C library calls, so that both read in one locale.
bool IsWhite(char c)
{
  return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '\n' || c == '\r';
}

bool IsNameStart(char c)
{
  const auto b = static_cast<unsigned char>(c);
  return (b < 127 ? std::isalpha(b) != 0 : true) || c == '_';
}

bool IsNameChar(char c)
{
  const auto b = static_cast<unsigned char>(c);
  return (b < 127 ? std::isalnum(b) != 0 : true) || c == '_' || c == '-' || c == '.' || c == ':';
}

bool IsDigit(char c, bool hex)
{
  return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// Every "&#" opens a character reference that ends at its own ';', so TinyXML's forward search for
// the ';' finds that one.
bool EntitiesAreLocal(std::string_view t)
{
  for (size_t at = t.find("&#"); at != std::string_view::npos; at = t.find("&#", at + 2))
  {
    size_t p = at + 2;
    const bool hex = p < t.size() && t[p] == 'x';
    if (hex) ++p;
    const size_t digits = p;
    while (p < t.size() && IsDigit(t[p], hex)) ++p;
    if (p == digits || p == t.size() || t[p] != ';') return false;
  }
  return true;
}

enum class Node
{
  kDeclaration,
  kComment,
  kCData,
  kUnknown,
  kElement,
};

class Walk
{
public:
  explicit Walk(std::string_view text) : t(text.substr(0, text.find('\0'))), n(t.size()) {}

  XmlPrescanResult Run()
  {
    if (!EntitiesAreLocal(t)) return {XmlPrescan::kFarEntity, 0};
    bool anyNode = false;
    // The document: nodes one after the other until one that is not markup, or one that ends without
    // a position (which is no error at this level).
    for (size_t p = SkipWhite(0); p < n && t[p] == '<'; p = SkipWhite(p))
    {
      anyNode = true;
      if (!CountNode()) break;
      const Node kind = Identify(p);
      p = kind == Node::kElement ? Element(p) : Leaf(kind, p);
      if (p == kNone) break;
    }
    if (verdict == XmlPrescan::kReadable && !anyNode) verdict = XmlPrescan::kNotXml;
    return {verdict, deepest};
  }

private:
  bool Is(size_t p, std::string_view tag) const { return p <= n && t.substr(p, tag.size()) == tag; }

  bool IsIgnoringCase(size_t p, std::string_view tag) const
  {
    if (p > n || n - p < tag.size()) return false;
    for (size_t i = 0; i < tag.size(); ++i)
      if (std::tolower(static_cast<int>(t[p + i])) != std::tolower(static_cast<int>(tag[i]))) return false;
    return true;
  }

  size_t SkipWhite(size_t p) const
  {
    while (p < n && IsWhite(t[p])) ++p;
    return p;
  }

  size_t ReadName(size_t p) const
  {
    if (p >= n || !IsNameStart(t[p])) return kNone;
    while (p < n && IsNameChar(t[p])) ++p;
    return p;
  }

  Node Identify(size_t p) const
  {
    if (IsIgnoringCase(p, "<?xml")) return Node::kDeclaration;
    if (Is(p, "<!--")) return Node::kComment;
    if (Is(p, "<![CDATA[")) return Node::kCData;
    if (Is(p, "<!")) return Node::kUnknown;
    if (p + 1 < n && IsNameStart(t[p + 1])) return Node::kElement;
    return Node::kUnknown;
  }

  // Nodes that hold no other node.
  size_t Leaf(Node kind, size_t p) const
  {
    switch (kind)
    {
    case Node::kDeclaration:
      return Declaration(p);
    case Node::kComment:
    {
      const size_t end = t.find("-->", p + 4);
      return end == kNone ? n : end + 3;
    }
    case Node::kCData:
    {
      const size_t end = t.find("]]>", p + 9);
      return end == kNone || end + 3 == n ? kNone : end + 3;
    }
    case Node::kUnknown:
    case Node::kElement:
      break;
    }
    const size_t end = t.find('>', p + 1);
    return end == kNone ? n : end + 1;
  }

  // Text inside an element runs to the next '<', which must not be the last character.
  size_t Text(size_t p) const
  {
    const size_t lt = t.find('<', p);
    return lt == kNone || lt + 1 == n ? kNone : lt;
  }

  // Name, '=', and a value in quotes or up to a blank, '/' or '>'.
  size_t Attribute(size_t p, std::string_view& name) const
  {
    p = SkipWhite(p);
    const size_t nameEnd = ReadName(p);
    if (nameEnd == kNone || nameEnd == n) return kNone;
    name = t.substr(p, nameEnd - p);
    p = SkipWhite(nameEnd);
    if (p == n || t[p] != '=') return kNone;
    p = SkipWhite(p + 1);
    if (p == n) return kNone;
    if (t[p] == '"' || t[p] == '\'')
    {
      const size_t close = t.find(t[p], p + 1);
      return close == kNone || close + 1 == n ? kNone : close + 1;
    }
    for (; p < n && !IsWhite(t[p]) && t[p] != '/' && t[p] != '>'; ++p)
      if (t[p] == '"' || t[p] == '\'') return kNone;
    return p;
  }

  // "<?xml", then the three known attributes read as attributes and anything else word by word,
  // up to a '>' met between them.
  size_t Declaration(size_t p) const
  {
    for (p += 5; p < n;)
    {
      if (t[p] == '>') return p + 1;
      p = SkipWhite(p);
      if (IsIgnoringCase(p, "version") || IsIgnoringCase(p, "encoding") || IsIgnoringCase(p, "standalone"))
      {
        std::string_view ignored;
        p = Attribute(p, ignored);
        if (p == kNone) return kNone;
      }
      else
        while (p < n && t[p] != '>' && !IsWhite(t[p])) ++p;
    }
    return kNone;
  }

  size_t Stop(XmlPrescan why)
  {
    verdict = why;
    return kNone;
  }

  // One more node or attribute for TinyXML to make; false with the verdict set past the limit.
  bool CountNode()
  {
    if (++nodes <= kMaxXmlNodes) return true;
    verdict = XmlPrescan::kTooManyNodes;
    return false;
  }

  // The element whose start tag begins at p, with everything inside it: the position behind it, or
  // kNone with the verdict set.
  size_t Element(size_t p)
  {
    std::vector<std::string_view> open; // elements whose content is being read, outermost first
    while (true)
    {
      const size_t level = open.size() + 1;
      if (level > size_t(kMaxXmlNesting)) return Stop(XmlPrescan::kTooDeep);
      deepest = std::max(deepest, int(level));
      const size_t nameBegin = SkipWhite(p + 1);
      const size_t nameEnd = ReadName(nameBegin);
      if (nameEnd == kNone || nameEnd == n) return Stop(XmlPrescan::kNotXml);
      bool hasContent = false;
      p = StartTagRest(nameEnd, hasContent);
      if (p == kNone) return kNone;
      if (hasContent)
        open.push_back(t.substr(nameBegin, nameEnd - nameBegin));
      else if (open.empty())
        return p;
      p = Content(p, open);
      if (p == kNone || open.empty()) return p;
    }
  }

  // Attributes up to "/>" (no content) or ">".
  size_t StartTagRest(size_t p, bool& hasContent)
  {
    names.clear();
    while (true)
    {
      p = SkipWhite(p);
      if (p == n) return Stop(XmlPrescan::kNotXml);
      if (t[p] == '/') return p + 1 < n && t[p + 1] == '>' ? p + 2 : Stop(XmlPrescan::kNotXml);
      if (t[p] == '>')
      {
        hasContent = true;
        return p + 1;
      }
      std::string_view name;
      p = Attribute(p, name);
      if (p == kNone || p == n) return Stop(XmlPrescan::kNotXml);
      // TinyXML refuses an attribute named twice in one element.
      if (std::find(names.begin(), names.end(), name) != names.end()) return Stop(XmlPrescan::kNotXml);
      if (names.size() == size_t(kMaxXmlAttributes)) return Stop(XmlPrescan::kTooManyAttributes);
      if (!CountNode()) return kNone;
      names.push_back(name);
    }
  }

  // The content of the innermost open element: up to a child's start tag (its '<'), or through end
  // tags until no element is open (the position behind the last one).
  size_t Content(size_t p, std::vector<std::string_view>& open)
  {
    for (p = SkipWhite(p); p < n; p = SkipWhite(p))
    {
      if (!Is(p, "</") && !CountNode()) return kNone; // every node but an end tag
      if (t[p] != '<')
        p = Text(p);
      else if (Is(p, "</"))
      {
        // Only the open element's own name ends it.
        const std::string_view name = open.back();
        if (!Is(p + 2, name)) return Stop(XmlPrescan::kNotXml);
        p = SkipWhite(p + 2 + name.size());
        if (p == n || t[p] != '>') return Stop(XmlPrescan::kNotXml);
        ++p;
        open.pop_back();
        if (open.empty()) return p;
        continue;
      }
      else if (const Node kind = Identify(p); kind == Node::kElement)
        return p;
      else
        p = Leaf(kind, p);
      if (p == kNone) return Stop(XmlPrescan::kNotXml);
    }
    return Stop(XmlPrescan::kNotXml); // the text ends inside an element
  }

  const std::string_view t;
  const size_t n;
  XmlPrescan verdict = XmlPrescan::kReadable;
  int deepest = 0;
  int nodes = 0;
  std::vector<std::string_view> names; // attributes of the start tag being read
};

} // namespace

XmlPrescanResult PrescanXml(std::string_view text)
{
  return Walk(text).Run();
}

} // namespace ferrolun2
