#pragma once

// A walk through an XML text that follows TinyXML 2.6.2's reading (legacy encoding, the text up to
// its first zero byte) node by node, without building anything and without recursion. TinyXML reads
// nested elements by recursion and looks up each new attribute among the earlier ones of its element;
// the walk tells before TinyXML runs how deep it would recurse, how many attributes an element would
// get and how many nodes it would make, so that a hostile text is refused instead of exhausting the
// stack, taking quadratic time or filling memory.

#include <string_view>

namespace ferrolun2
{

/** Elements inside elements: a preset nests four deep (PresetXMLTree, Preset, Parameter, Param). */
inline constexpr int kMaxXmlNesting = 64;
/** Attributes of one element: the format uses at most two. */
inline constexpr int kMaxXmlAttributes = 64;
/**
 * Nodes and attributes TinyXML makes for one text, each a few hundred bytes of memory: a preset has
 * about a hundred. Without it a text at the preset file cap could make a million.
 */
inline constexpr int kMaxXmlNodes = 16384;

enum class XmlPrescan
{
  kReadable,          // TinyXML reads it without an error, within both limits
  kNotXml,            // TinyXML stops on an error (or finds nothing): the text does not parse
  kTooDeep,           // an element would open deeper than kMaxXmlNesting
  kTooManyAttributes, // an element would get more than kMaxXmlAttributes attributes
  kTooManyNodes,      // TinyXML would make more than kMaxXmlNodes nodes and attributes
  kFarEntity,         // "&#" that is not a character reference such as "&#233;" or "&#xE9;"
};

struct XmlPrescanResult
{
  XmlPrescan verdict = XmlPrescan::kNotXml;
  int depth = 0; // the deepest element nesting reached before the walk ended or stopped
};

/**
 * Walks a text as TinyXML reads it. Only texts found kReadable are handed to TinyXML.
 *
 * It follows TinyXML's choice of node at each '<' (declaration "<?xml" in any case, comment "<!--",
 * CDATA, other "<!" and "<?" constructs and anything that is not an element name read up to the next
 * '>', element), the extent TinyXML gives each node (comments to "-->", CDATA to "]]>", text to the
 * next '<', quoted attribute values to their closing quote, declarations attribute by attribute, an
 * end tag only inside an element and only with that element's name) and the points where TinyXML
 * stops with or without an error. TinyXML decodes a numeric entity by searching forward for the
 * next ';' wherever it lies, so that "&#" can make it skip a quote or a '<'; a text holding "&#"
 * other than in a complete character reference is refused, so that every node ends where the walk
 * ends it.
 */
XmlPrescanResult PrescanXml(std::string_view text);

} // namespace ferrolun2
