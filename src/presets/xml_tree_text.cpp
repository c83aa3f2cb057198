#include "presets/xml_tree_text.h"

#include "presets/number_text.h"
#include "presets/xml_prescan.h"

#include <cstdio>

namespace ferrolun2
{

namespace
{

// TinyXML 2.6.2 skips a byte-order mark only when it reads a text as UTF-8, which would make it read
// Windows-1252 preset names as broken UTF-8 sequences; the mark is skipped here instead.
std::string_view WithoutByteOrderMark(std::string_view text)
{
  return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

// Parses a text only when the walk found that TinyXML reads it within the nesting and attribute
// limits: TinyXML itself recurses once per nested element and reads attributes in quadratic time.
bool ParseTree(TiXmlDocument& document, std::string_view text)
{
  if (PrescanXml(text).verdict != XmlPrescan::kReadable) return false;
  // TinyXML reads a zero-terminated text. Bytes are taken one by one: preset names are stored in the
  // Windows code page without a declared encoding, and must not be read as UTF-8 sequences that
  // swallow the quote behind them.
  const std::string copy(text);
  document.Parse(copy.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  return !document.Error();
}

const TiXmlElement* ChildElement(const TiXmlNode& parent, const char* name)
{
  const TiXmlNode* node = parent.FirstChild(name);
  return node ? node->ToElement() : nullptr;
}

// The value of a Param's `val`: 0 when missing or not a number.
double ParamValue(const TiXmlElement& param)
{
  return ParseParamValue(param.Attribute("val"));
}

} // namespace

std::string VersionText(int version)
{
  char text[64];
  std::snprintf(text, sizeof text, "v%d.%d.%d", (version >> 16) & 0xFFFF, (version >> 8) & 0xFF,
                version & 0xFF);
  return text;
}

std::string PrintTree(const TiXmlDocument& document)
{
  TiXmlPrinter printer;
  printer.SetIndent("    ");
  printer.SetLineBreak("\n");
  document.Accept(&printer);
  return printer.Str();
}

bool ReadPresetText(std::string_view text, size_t maxBytes, const iplug::IPluginBase& plugin,
                    const std::function<bool(const char*)>& acceptName, PresetValues& preset)
{
  text = WithoutByteOrderMark(text);
  TiXmlDocument document;
  if (text.empty() || text.size() > maxBytes || !ParseTree(document, text)) return false;
  const TiXmlElement* root = document.FirstChildElement("PresetXMLTree");
  if (!root) return false;
  const TiXmlElement* vendor = ChildElement(*root, "PluginVendor");
  if (!vendor || !vendor->GetText() || plugin.GetMfrName() != vendor->GetText()) return false;
  const TiXmlElement* name = ChildElement(*root, "PluginName");
  if (!name || !name->GetText() || !acceptName(name->GetText())) return false;
  if (!ChildElement(*root, "PluginVersion")) return false;
  const TiXmlElement* presetElement = ChildElement(*root, "Preset");
  if (!presetElement || !presetElement->FirstAttribute() ||
      std::string_view(presetElement->FirstAttribute()->Name()) != "name")
    return false;
  const TiXmlElement* parameters = ChildElement(*presetElement, "Parameter");
  if (!parameters || !parameters->FirstChild() || !parameters->FirstChild()->ToElement()) return false;

  PresetValues read;
  read.name = presetElement->FirstAttribute()->Value();
  for (const TiXmlElement* param = parameters->FirstChildElement(); param;
       param = param->NextSiblingElement())
  {
    // One foreign element refuses the whole text, before any value is applied.
    if (std::string_view(param->Value()) != "Param") return false;
    const char* paramName = param->Attribute("name");
    if (!paramName || !*paramName) continue;
    if (const int index = FindParamByName(plugin, paramName); index >= 0)
      read.values.emplace_back(index, ParamValue(*param));
  }
  preset = std::move(read);
  return true;
}

int FindParamByName(const iplug::IPluginBase& plugin, const char* name)
{
  if (!name) return -1;
  for (int i = 0; i < plugin.NParams(); ++i)
    if (plugin.GetParam(i)->GetName() == name) return i;
  return -1;
}

} // namespace ferrolun2
