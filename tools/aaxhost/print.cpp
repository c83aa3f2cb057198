/*
 * Turns the plug-in description the host recorded into readable text: codes become quoted
 * four-character strings or hex, stem formats and results get names, and versions are split into
 * three numbers. printDescription walks the effects and hands each processing description to
 * printProcessing, which looks properties up by id and prints "missing" for any the description
 * lacks. Output goes only to the given stream, and nothing here changes the description.
 */
#include "aaxhost/print.h"

#include <cstdio>
#include <ostream>

namespace aaxhost
{

// Reads the code from its highest byte down, so 0x41424344 gives 'ABCD'. The first byte outside
// 0x20 to 0x7E abandons the text and returns the whole code in hex without quotes, so 0x00000001
// gives 0x00000001.
std::string fourChars(std::uint32_t code)
{
  std::string text = "'";
  for (int shift = 24; shift >= 0; shift -= 8)
  {
    const char c = static_cast<char>((code >> shift) & 0xFF);
    if (c < 0x20 || c > 0x7E)
    {
      // Sixteen bytes hold the ten characters that "0x%08X" produces, plus the terminator.
      char hex[16];
      std::snprintf(hex, sizeof(hex), "0x%08X", code);
      return hex;
    }
    text += c;
  }
  return text + "'";
}

std::string stemFormatName(std::int32_t format)
{
  switch (format)
  {
  case AAX_eStemFormat_None:
    return "none";
  case AAX_eStemFormat_Mono:
    return "mono";
  case AAX_eStemFormat_Stereo:
    return "stereo";
  case AAX_eStemFormat_LCR:
    return "LCR";
  case AAX_eStemFormat_Quad:
    return "quad";
  case AAX_eStemFormat_5_0:
    return "5.0";
  case AAX_eStemFormat_5_1:
    return "5.1";
  case AAX_eStemFormat_6_1:
    return "6.1";
  case AAX_eStemFormat_7_1:
    return "7.1";
  // Unlisted values keep their number after the word "format".
  default:
    return "format " + std::to_string(format);
  }
}

std::string resultText(AAX_Result result)
{
  const std::string number = std::to_string(result);
  switch (result)
  {
  case AAX_SUCCESS:
    return number + " (AAX_SUCCESS)";
  case AAX_ERROR_NULL_OBJECT:
    return number + " (AAX_ERROR_NULL_OBJECT)";
  case AAX_ERROR_UNKNOWN_EXCEPTION:
    return number + " (AAX_ERROR_UNKNOWN_EXCEPTION)";
  default:
    return number;
  }
}

std::string versionText(std::uint32_t version)
{
  char text[48];
  // Major is everything above bit 15; minor and patch are one byte each. For example, 0x00010203
  // gives "1.2.3 (0x00010203)", and 48 bytes hold the longest possible output.
  std::snprintf(text, sizeof(text), "%u.%u.%u (0x%08X)", version >> 16, (version >> 8) & 0xFF, version & 0xFF,
                version);
  return text;
}

namespace
{

std::string quoted(const std::string& text)
{
  return '"' + text + '"';
}

std::string joined(const std::vector<std::string>& texts)
{
  std::string all;
  // Adds a comma only after the first item. An empty list prints "none", while a list holding one
  // empty string prints "" because the quotes make the text non-empty.
  for (const auto& t : texts) all += (all.empty() ? "" : ", ") + quoted(t);
  return all.empty() ? "none" : all;
}

// With `code` set the value is shown as a four-character code, otherwise as a decimal number. An
// absent property prints "missing" rather than a default.
std::string propertyText(const ProcessingDescription& p, AAX_EProperty id, bool code)
{
  const auto value = p.property(id);
  if (!value) return "missing";
  return code ? fourChars(static_cast<std::uint32_t>(*value)) : std::to_string(*value);
}

std::string nodeName(AAX_ENode node)
{
  switch (node)
  {
  case AAX_eNode_SideChainIn:
    return "side-chain input";
  case AAX_eNode_MIDIIn:
    return "MIDI input";
  case AAX_eNode_MIDIOut:
    return "MIDI output";
  case AAX_eNode_GlobalMIDI:
    return "global MIDI";
  case AAX_eNode_Transport:
    return "transport";
  case AAX_eNode_AuxOutputStem:
    return "aux output";
  case AAX_eNode_Meter:
    return "meter";
  }
  // Types outside the switch fall through to "node " followed by their integer value.
  return "node " + std::to_string(static_cast<int>(node));
}

std::string kindName(AAX_EProcPtrID kind)
{
  switch (kind)
  {
  case AAX_eProcPtrID_Create_EffectParameters:
    return "effect parameters";
  case AAX_eProcPtrID_Create_EffectGUI:
    return "effect GUI";
  }
  // Kinds outside the switch print as "kind " followed by their integer value.
  return "kind " + std::to_string(static_cast<int>(kind));
}

// Prints one processing description as indented lines: the stem formats, the identity codes, the
// two numeric properties, any hybrid stems, and then all nodes on one line.
void printProcessing(const ProcessingDescription& p, int number, std::ostream& out)
{
  const auto stem = [&](AAX_EProperty id)
  {
    const auto value = p.property(id);
    return value ? stemFormatName(*value) : std::string("missing");
  };
  out << "  processing " << number << ": in " << stem(AAX_eProperty_InputStemFormat) << ", out "
      << stem(AAX_eProperty_OutputStemFormat) << "\n";
  out << "    manufacturer " << propertyText(p, AAX_eProperty_ManufacturerID, true) << ", product "
      << propertyText(p, AAX_eProperty_ProductID, true) << ", native type "
      << propertyText(p, AAX_eProperty_PlugInID_Native, true) << ", AudioSuite type "
      << propertyText(p, AAX_eProperty_PlugInID_AudioSuite, true) << "\n";
  out << "    latency (property 56) " << propertyText(p, AAX_eProperty_LatencyContribution, false)
      << ", property 60: " << propertyText(p, AAX_eProperty_Flag60, false) << "\n";
  // Hybrid stem formats are optional, so a line appears only for those the description carries;
  // without them no hybrid line is printed.
  for (const AAX_EProperty hybrid :
       {AAX_eProperty_HybridInputStemFormat, AAX_eProperty_HybridOutputStemFormat})
    if (const auto value = p.property(hybrid))
      out << "    hybrid " << (hybrid == AAX_eProperty_HybridInputStemFormat ? "input " : "output ")
          << stemFormatName(*value) << "\n";
  out << "    nodes:";
  if (p.nodes.empty()) out << " none";
  for (const Node& node : p.nodes)
  {
    out << " [" << nodeName(node.type);
    if (!node.name.empty()) out << ' ' << quoted(node.name);
    // Only MIDI, global MIDI and meter nodes print their raw value. An aux output's value is a
    // stem format and is printed by name, and other node types print just their name.
    if (node.type == AAX_eNode_MIDIIn || node.type == AAX_eNode_MIDIOut ||
        node.type == AAX_eNode_GlobalMIDI || node.type == AAX_eNode_Meter)
      out << ' ' << node.value;
    if (node.type == AAX_eNode_AuxOutputStem)
      out << ' ' << stemFormatName(static_cast<std::int32_t>(node.value));
    out << ']';
  }
  out << "\n";
}

} // namespace

// Prints the package-wide fields first, then one block per effect in recorded order. Unset
// optional fields print "not set" instead of being skipped.
void printDescription(const PluginDescription& description, std::ostream& out)
{
  out << "Package names: " << joined(description.packageNames) << "\n";
  out << "Manufacturer: "
      << (description.manufacturerName ? quoted(*description.manufacturerName) : "not set") << "\n";
  out << "Package version: "
      << (description.packageVersion ? versionText(*description.packageVersion) : "not set") << "\n";
  out << "Effects: " << description.effects.size() << "\n";
  for (const Effect& effect : description.effects)
  {
    const EffectDescription& e = effect.description;
    out << "Effect " << quoted(effect.id) << "\n";
    out << "  names: " << joined(e.names) << "\n";
    out << "  categories:";
    for (const std::uint32_t c : e.categories)
    {
      char hex[16];
      // The leading space is part of the format, so each category separates itself. Every category
      // prints in hex, and only the dynamics one is also named.
      std::snprintf(hex, sizeof(hex), " 0x%08X", c);
      out << hex << (c == AAX_ePlugInCategory_Dynamics ? " (dynamics)" : "");
    }
    out << "\n";
    int number = 0;
    // Processing blocks are numbered from 1 in recorded order, because ++number runs before each
    // call.
    for (const ProcessingDescription& p : e.processing) printProcessing(p, ++number, out);
    out << "  creation functions:";
    // Only the kind of each creation function is printed.
    for (const CreationFunction& f : e.creationFunctions) out << " [" << kindName(f.kind) << "]";
    out << "\n";
  }
}

} // namespace aaxhost
