#pragma once

// The element tree shared by the state text and the preset files: building it, and checking the
// head of one that was read (root, vendor, plug-in name, version, preset, parameter list).

#include "framework/core/iplug_api_base.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <tinyxml.h>

namespace ferrolun2
{

/** The version as "v2.0.19": bits 16-31, 8-15 and 0-7 of the configuration's version number. */
std::string VersionText(int version);

/** The whole tree with one Param per parameter; value(i) gives each one's value. */
template <typename ValueOf>
TiXmlDocument BuildPresetTree(const iplug::IPluginBase& plugin, const std::string& presetName, ValueOf value);

/** Prints a tree as the plug-in stores it: four blanks per level, "\n" line ends. */
std::string PrintTree(const TiXmlDocument& document);

/**
 * Parses a text, refusing one that nests deeper than any preset does (TinyXML reads nesting by
 * recursion, so a hostile text could otherwise exhaust the stack). False on a parse error.
 */
bool ParseTree(TiXmlDocument& document, std::string_view text);

/** The head of a tree that was read, when its vendor and plug-in name are accepted. */
struct PresetTree
{
  const TiXmlElement* preset = nullptr;     // has `name` as its first attribute
  const TiXmlElement* parameters = nullptr; // its first child is an element
};

/**
 * Checks the head of a tree: root, vendor (the plug-in's maker), plug-in name (accepted by
 * `acceptName`), a version element, Preset with `name` first, Parameter with an element first.
 */
template <typename AcceptName>
bool ReadPresetTree(const TiXmlDocument& document, const iplug::IPluginBase& plugin, AcceptName acceptName,
                    PresetTree& tree);

/** The value of a Param's `val` as "%lf" reads it: 0 when missing or not a number. */
double ParamValue(const TiXmlElement& param);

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
    char text[64];
    std::snprintf(text, sizeof text, "%f", value(i));
    param.SetAttribute("val", text);
    parameters.InsertEndChild(param);
  }
  preset.InsertEndChild(parameters);
  root.InsertEndChild(preset);
  document.InsertEndChild(root);
  return document;
}

template <typename AcceptName>
bool ReadPresetTree(const TiXmlDocument& document, const iplug::IPluginBase& plugin, AcceptName acceptName,
                    PresetTree& tree)
{
  const TiXmlElement* root = document.FirstChildElement("PresetXMLTree");
  if (!root) return false;
  const auto element = [root](const char* name)
  {
    const TiXmlNode* node = root->FirstChild(name);
    return node ? node->ToElement() : nullptr;
  };
  const TiXmlElement* vendor = element("PluginVendor");
  if (!vendor || !vendor->GetText() || plugin.GetMfrName() != vendor->GetText()) return false;
  const TiXmlElement* name = element("PluginName");
  if (!name || !name->GetText() || !acceptName(name->GetText())) return false;
  if (!element("PluginVersion")) return false;
  const TiXmlElement* preset = element("Preset");
  if (!preset || !preset->FirstAttribute() || std::string_view(preset->FirstAttribute()->Name()) != "name")
    return false;
  const TiXmlNode* parameterNode = preset->FirstChild("Parameter");
  const TiXmlElement* parameters = parameterNode ? parameterNode->ToElement() : nullptr;
  if (!parameters || !parameters->FirstChild() || !parameters->FirstChild()->ToElement()) return false;
  tree.preset = preset;
  tree.parameters = parameters;
  return true;
}

} // namespace ferrolun2
