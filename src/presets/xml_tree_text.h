#pragma once

// The element tree shared by the state text and the preset files: building it, and reading one
// back whole (root, vendor, plug-in name, version, preset, parameter list) before anything is applied.

#include "framework/core/iplug_api_base.h"
#include "presets/number_text.h"

#include <functional>
#include <string>
#include <string_view>
#include <tinyxml.h>
#include <utility>
#include <vector>

namespace ferrolun2
{

/** The version as "v2.0.19": bits 16-31, 8-15 and 0-7 of the configuration's version number. */
std::string VersionText(int version);

/** The whole tree with one Param per parameter; value(i) gives each one's value. */
template <typename ValueOf>
TiXmlDocument BuildPresetTree(const iplug::IPluginBase& plugin, const std::string& presetName, ValueOf value);

/** Prints a tree as the plug-in stores it: four blanks per level, "\n" line ends. */
std::string PrintTree(const TiXmlDocument& document);

/** What a preset text says once it was read whole: its preset name and the values it names. */
struct PresetValues
{
  std::string name;                           // the Preset element's name, as the text holds it
  std::vector<std::pair<int, double>> values; // (parameter index, value), in document order
};

/**
 * Parses a text (a UTF-8 byte-order mark at its start is skipped; a text of more than maxBytes is
 * refused) and reads its tree: root, vendor (the plug-in's maker), plug-in name (accepted by
 * `acceptName`), a version element, Preset with `name` first, Parameter whose first child is an
 * element, and only Param elements inside it. A Param without a name, or naming no parameter, is
 * passed over. False, with `preset` untouched, when any of it is refused: a caller that applies the
 * values changes nothing for a refused text.
 */
bool ReadPresetText(std::string_view text, size_t maxBytes, const iplug::IPluginBase& plugin,
                    const std::function<bool(const char*)>& acceptName, PresetValues& preset);

/** The lowest parameter index whose name equals the text byte for byte, or -1. */
int FindParamByName(const iplug::IPluginBase& plugin, const char* name);

// --- templates

template <typename ValueOf>
TiXmlDocument BuildPresetTree(const iplug::IPluginBase& plugin, const std::string& presetName, ValueOf value)
{
  TiXmlDocument document;
  document.InsertEndChild(TiXmlDeclaration("1.0", "", ""));
  TiXmlElement root("PresetXMLTree");
  root.SetAttribute("version", "1");
  const auto textElement = [](const char* name, const std::string& text)
  {
    TiXmlElement element(name);
    element.InsertEndChild(TiXmlText(text));
    return element;
  };
  root.InsertEndChild(textElement("PluginVendor", plugin.GetMfrName()));
  root.InsertEndChild(textElement("PluginName", plugin.GetPluginName()));
  root.InsertEndChild(textElement("PluginVersion", VersionText(plugin.GetPluginVersion())));
  TiXmlElement preset("Preset");
  preset.SetAttribute("name", presetName);
  TiXmlElement parameters("Parameter");
  for (int i = 0; i < plugin.NParams(); ++i)
  {
    TiXmlElement param("Param");
    param.SetAttribute("name", plugin.GetParam(i)->GetName());
    param.SetAttribute("val", FormatParamValue(value(i)));
    parameters.InsertEndChild(param);
  }
  preset.InsertEndChild(parameters);
  root.InsertEndChild(preset);
  document.InsertEndChild(root);
  return document;
}

} // namespace ferrolun2
