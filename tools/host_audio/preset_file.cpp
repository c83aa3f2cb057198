#include "host_audio/preset_file.h"

#include "host_audio/render.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <tinyxml.h>

namespace host_audio
{

PresetFile readPresetFile(const std::string& path)
{
  TiXmlDocument document;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RenderError("cannot read the preset " + path);
  std::ostringstream contents;
  contents << in.rdbuf();
  document.Parse(contents.str().c_str(), nullptr, TIXML_ENCODING_LEGACY);
  const TiXmlElement* root = document.FirstChildElement("PresetXMLTree");
  const TiXmlElement* preset = root ? root->FirstChildElement("Preset") : nullptr;
  const TiXmlElement* parameters = preset ? preset->FirstChildElement("Parameter") : nullptr;
  if (document.Error() || !parameters) throw RenderError(path + " is not a preset file");
  PresetFile file;
  const auto text = [root](const char* name)
  {
    const TiXmlElement* e = root->FirstChildElement(name);
    return e && e->GetText() ? std::string(e->GetText()) : std::string();
  };
  file.vendor = text("PluginVendor");
  file.pluginName = text("PluginName");
  file.version = text("PluginVersion");
  file.presetName = preset->Attribute("name") ? preset->Attribute("name") : "";
  for (const TiXmlElement* p = parameters->FirstChildElement("Param"); p; p = p->NextSiblingElement("Param"))
  {
    double value = 0.0;
    if (const char* name = p->Attribute("name");
        name && p->QueryDoubleAttribute("val", &value) == TIXML_SUCCESS)
      file.values.emplace_back(name, value);
  }
  return file;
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
    std::snprintf(text, sizeof text, "%f", value);
    p.SetAttribute("val", text);
    parameters.InsertEndChild(p);
  }
  presetElement.InsertEndChild(parameters);
  root.InsertEndChild(presetElement);
  document.InsertEndChild(root);
  TiXmlPrinter printer;
  printer.SetIndent("    ");
  document.Accept(&printer);
  const std::string text(printer.CStr());
  writeBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<unsigned char> readBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RenderError("cannot read " + path);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out)
    {
      std::remove(temporary.c_str());
      throw RenderError("cannot write " + path);
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0)
  {
    std::remove(temporary.c_str());
    throw RenderError("cannot write " + path);
  }
}

} // namespace host_audio
