// libFuzzer target: the walk that bounds TinyXML's reading, against TinyXML itself. Wherever the walk
// lets TinyXML read a text, TinyXML must end as the walk said (with an error or without), at the depth
// the walk said, within the limits of attributes per element and of nodes. The text's length chooses
// whether TinyXML condenses white space, a setting of the whole process that any code may change.
#include "presets/xml_prescan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tinyxml.h>

namespace
{

// Depth of the elements under a node, and the most attributes one of them has. Recursive: the walk
// has bounded the depth to kMaxXmlNesting before TinyXML built the tree.
int Depth(const TiXmlNode& node, int& attributes, int& nodes)
{
  int deepest = 0;
  for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling())
  {
    ++nodes;
    const TiXmlElement* element = child->ToElement();
    if (!element) continue;
    int count = 0;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) ++count;
    attributes = std::max(attributes, count);
    nodes += count;
    deepest = std::max(deepest, 1 + Depth(*child, attributes, nodes));
  }
  return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ferrolun2::XmlPrescanResult walk = ferrolun2::PrescanXml(text);
  if (walk.verdict != ferrolun2::XmlPrescan::kReadable && walk.verdict != ferrolun2::XmlPrescan::kNotXml)
    return 0;
  TiXmlBase::SetCondenseWhiteSpace(size % 2 == 0);
  TiXmlDocument document;
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  int attributes = 0;
  int nodes = 0;
  const int depth = Depth(document, attributes, nodes);
  if (document.Error() != (walk.verdict == ferrolun2::XmlPrescan::kNotXml)) __builtin_trap();
  if (depth != walk.depth || attributes > ferrolun2::kMaxXmlAttributes || nodes > ferrolun2::kMaxXmlNodes)
    __builtin_trap();
  return 0;
}
