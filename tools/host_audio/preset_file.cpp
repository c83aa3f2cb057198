/*
 * Builds the two forms of a preset. presetFileAsState wraps a preset file's bytes, unchanged, in a
 * tagged header of little-endian words. writePresetFile builds the XML tree with TinyXML: vendor,
 * plug-in name and version, then the named preset with one Param per value. It passes the printed
 * text to writeBytes.
 */
#include "host_audio/preset_file.h"

#include "host_audio/byte_file.h"

#include <cstdint>
#include <tinyxml.h>

namespace host_audio
{

std::vector<unsigned char> presetFileAsState(const std::vector<unsigned char>& fileBytes)
{
  // "RIFF", outer size, 1, "KVCM", "KVCS", inner size, 1, text length, the text, a pad byte to an even
  // inner size; the sizes count from the version word behind them.
  std::vector<unsigned char> state;
  // The header is 32 bytes, plus at most one pad byte.
  state.reserve(fileBytes.size() + 33);
  const auto word = [&state](std::uint32_t value)
  {
    // Words are written least significant byte first.
    for (int i = 0; i < 4; ++i) state.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  const auto tag = [&state](const char* text)
  {
    for (int i = 0; i < 4; ++i) state.push_back(static_cast<unsigned char>(text[i]));
  };
  const auto n = static_cast<std::uint32_t>(fileBytes.size());
  // The eight bytes are the version and length words; the pad byte is not counted here but is in
  // the outer size.
  const std::uint32_t inner = 8 + n;
  // For a 5-byte file, inner is 13, pad is 1 and the outer size is 24 + 5 + 1 = 30, the number of
  // bytes after the outer size word.
  const std::uint32_t pad = inner % 2;
  tag("RIFF");
  word(24 + n + pad);
  word(1);
  tag("KVCM");
  tag("KVCS");
  word(inner);
  word(1);
  word(n);
  state.insert(state.end(), fileBytes.begin(), fileBytes.end());
  if (pad) state.push_back(0);
  return state;
}

void writePresetFile(const std::string& path, const PresetFile& preset)
{
  TiXmlDocument document;
  document.InsertEndChild(TiXmlDeclaration("1.0", "", ""));
  TiXmlElement root("PresetXMLTree");
  root.SetAttribute("version", "1");
  for (const auto& [name, value] : {std::pair<const char*, std::string>{"PluginVendor", preset.vendor},
                                    {"PluginName", preset.pluginName},
                                    {"PluginVersion", preset.version}})
  {
    TiXmlElement e(name);
    e.InsertEndChild(TiXmlText(value));
    root.InsertEndChild(e);
  }
  TiXmlElement presetElement("Preset");
  presetElement.SetAttribute("name", preset.presetName);
  TiXmlElement parameters("Parameter");
  for (const auto& [name, value] : preset.values)
  {
    TiXmlElement p("Param");
    p.SetAttribute("name", name);
    char text[64];
    // "%f" writes six decimals, so 0.5 becomes "0.500000".
    std::snprintf(text, sizeof text, "%f", value);
    p.SetAttribute("val", text);
    parameters.InsertEndChild(p);
  }
  presetElement.InsertEndChild(parameters);
  root.InsertEndChild(presetElement);
  document.InsertEndChild(root);
  TiXmlPrinter printer;
  // Nested elements are indented by four spaces in the written text.
  printer.SetIndent("    ");
  document.Accept(&printer);
  const std::string text(printer.CStr());
  writeBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

} // namespace host_audio
