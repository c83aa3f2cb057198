#include "presets/ixml_preset.h"

#include "framework/core/text_encoding.h"
#include "presets/file_io.h"
#include "presets/xml_tree_text.h"

#include <string_view>

bool IXMLPreset::SavePresetXML(const iplug::IPluginBase& plugin, const std::string& path,
                               const std::string& presetName) const
{
  const TiXmlDocument document = ferrolun2::BuildPresetTree(
      plugin, iplug::Utf8ToAnsi(presetName), [&](int i) { return plugin.GetParam(i)->Value(); });
  return ferrolun2::WriteFileWhole(path, ferrolun2::PrintTree(document));
}

bool IXMLPreset::SaveDefaultPreset(const iplug::IPluginBase& plugin, const std::string& folder) const
{
  return SavePresetXML(plugin, folder + "/default.kvp", "Init");
}

bool IXMLPreset::IsAcceptedPluginName(const iplug::IPluginBase& plugin, const char* text) const
{
  if (!text) return false;
  if (plugin.GetPluginName() == text) return true;
  if (!mAcceptedNamesInUse) return false;
  for (const char* const* name = mAcceptedNames; name && *name; ++name)
    if (std::string_view(*name) == text) return true;
  return false;
}

bool IXMLPreset::_LoadPresetXML(iplug::IPlugAPIBase& plugin, const std::string& path, std::string& outName,
                                bool initialLoad, bool checkOnly) const
{
  if (!checkOnly && mPresetParamsInUse)
    for (const ferrolun2::PresetParamInfo* p = mPresetParams; p && p->index >= 0; ++p)
      if (iplug::IParam* param = plugin.GetParam(p->index)) param->SetValue(param->GetDefault());

  std::string text;
  TiXmlDocument document;
  ferrolun2::PresetTree tree;
  if (!ferrolun2::ReadFileWhole(path, text) || !ferrolun2::ParseTree(document, text) ||
      !ferrolun2::ReadPresetTree(
          document, plugin, [&](const char* name) { return IsAcceptedPluginName(plugin, name); }, tree))
    return false;
  outName = iplug::AnsiToUtf8(tree.preset->FirstAttribute()->Value());

  for (const TiXmlElement* param = tree.parameters->FirstChildElement(); param;
       param = param->NextSiblingElement())
  {
    // Values applied before a foreign element stay.
    if (std::string_view(param->Value()) != "Param") return false;
    const char* name = param->Attribute("name");
    if (!name || !*name) continue;
    const int index = ferrolun2::FindParamByName(plugin, name);
    if (index < 0 || checkOnly) continue;
    plugin.GetParam(index)->SetValue(ferrolun2::ParamValue(*param));
  }

  if (checkOnly) return true;
  plugin.ModifyCurrentPreset(outName.c_str());
  if (!initialLoad)
  {
    plugin.RecallPreset(plugin.GetCurrentPresetIdx());
    plugin.ModifyCurrentPreset(outName.c_str());
    plugin.InformHostOfAllParams();
  }
  return true;
}

bool IXMLPreset::LoadPresetXML2ParamArray(const iplug::IPluginBase& plugin, const std::string& path,
                                          double* values, std::string& outName, bool presetParamsOnly) const
{
  std::string text;
  TiXmlDocument document;
  if (!ferrolun2::ReadFileWhole(path, text) || !ferrolun2::ParseTree(document, text)) return false;
  if (mPresetParamsInUse)
    for (const ferrolun2::PresetParamInfo* p = mPresetParams; p && p->index >= 0; ++p)
      if (const iplug::IParam* param = plugin.GetParam(p->index)) values[p->index] = param->GetDefault();

  ferrolun2::PresetTree tree;
  if (!ferrolun2::ReadPresetTree(
          document, plugin, [&](const char* name) { return IsAcceptedPluginName(plugin, name); }, tree))
    return false;
  outName = tree.preset->FirstAttribute()->Value();

  for (const TiXmlElement* param = tree.parameters->FirstChildElement(); param;
       param = param->NextSiblingElement())
  {
    if (std::string_view(param->Value()) != "Param") return false;
    const char* name = param->Attribute("name");
    if (!name || !*name) continue;
    const int index = ferrolun2::FindParamByName(plugin, name);
    if (index < 0 || (presetParamsOnly && !ferrolun2::TableLists(mPresetParams, index))) continue;
    values[index] = ferrolun2::ParamValue(*param);
  }
  return true;
}
