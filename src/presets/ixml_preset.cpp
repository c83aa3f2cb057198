/*
 * Saves parameters as XML preset files and loads them back, on top of file_io for whole-file reads
 * and writes and xml_tree_text for the XML. Every load goes through ReadPresetFile, which reads
 * and parses the whole file before any parameter is touched and accepts the plug-in's own name or,
 * when enabled, one of mAcceptedNames. Preset names are converted between UTF-8 and the ANSI code
 * page at the file's edge. The preset table and the name list are each walked only when their
 * in-use flag is set, up to a negative index or a null entry.
 */
#include "presets/ixml_preset.h"

#include "framework/core/text_encoding.h"
#include "presets/file_io.h"
#include "presets/xml_tree_text.h"

#include <string_view>

bool IXMLPreset::SavePresetXML(const iplug::IPluginBase& plugin, const std::string& path,
                               const std::string& presetName, ferrolun2::FileError* error) const
{
  // The name is stored in the ANSI code page; loading converts it back to UTF-8.
  const TiXmlDocument document = ferrolun2::BuildPresetTree(
      plugin, iplug::Utf8ToAnsi(presetName), [&](int i) { return plugin.GetParam(i)->Value(); });
  return ferrolun2::WriteFileWhole(path, ferrolun2::PrintTree(document), error);
}

bool IXMLPreset::SaveDefaultPreset(const iplug::IPluginBase& plugin, const std::string& folder,
                                   ferrolun2::FileError* error) const
{
  // No folder (no home folder is known): nothing is written, least of all at the root.
  if (folder.empty())
  {
    if (error) *error = ferrolun2::FileError::kNoFolder;
    return false;
  }
  // The default preset always goes to folder/default.kvp under the name Init.
  return SavePresetXML(plugin, folder + "/default.kvp", "Init", error);
}

bool IXMLPreset::IsAcceptedPluginName(const iplug::IPluginBase& plugin, const char* text) const
{
  if (!text) return false;
  if (plugin.GetPluginName() == text) return true;
  if (!mAcceptedNamesInUse) return false;
  // The list is walked until its null entry; a null list accepts no other name.
  for (const char* const* name = mAcceptedNames; name && *name; ++name)
    if (std::string_view(*name) == text) return true;
  return false;
}

bool IXMLPreset::_LoadPresetXML(iplug::IPlugAPIBase& plugin, const std::string& path, std::string& outName,
                                bool initialLoad, bool checkOnly, ferrolun2::FileError* error) const
{
  // The file is read whole before anything changes: a refused file leaves every parameter as it was.
  ferrolun2::PresetValues preset;
  if (!ReadPresetFile(plugin, path, preset, error)) return false;
  // outName is filled even with checkOnly, so a check also yields the preset's name.
  outName = iplug::AnsiToUtf8(preset.name);
  if (checkOnly) return true;

  // Table parameters return to their defaults first, so one the file omits does not keep its
  // previous value; parameters outside the table keep theirs.
  ResetPresetParams(plugin);
  for (const auto& [index, value] : preset.values) plugin.GetParam(index)->SetValue(value);
  plugin.ModifyCurrentPreset(outName.c_str());
  if (!initialLoad)
  {
    // After RecallPreset the slot is stored again under the file's name, then the host is told
    // about every parameter.
    plugin.RecallPreset(plugin.GetCurrentPresetIdx());
    plugin.ModifyCurrentPreset(outName.c_str());
    plugin.InformHostOfAllParams();
  }
  return true;
}

bool IXMLPreset::LoadPresetXML2ParamArray(const iplug::IPluginBase& plugin, const std::string& path,
                                          double* values, std::string& outName, bool presetParamsOnly) const
{
  ferrolun2::PresetValues preset;
  if (!ReadPresetFile(plugin, path, preset)) return false;
  if (mPresetParamsInUse)
    for (const ferrolun2::PresetParamInfo* p = mPresetParams; p && p->index >= 0; ++p)
      if (const iplug::IParam* param = plugin.GetParam(p->index)) values[p->index] = param->GetDefault();
  // The name is given as the file holds it, without the UTF-8 conversion _LoadPresetXML makes.
  outName = preset.name;
  for (const auto& [index, value] : preset.values)
    if (!presetParamsOnly || ferrolun2::TableLists(mPresetParams, index)) values[index] = value;
  return true;
}

bool IXMLPreset::ReadPresetFile(const iplug::IPluginBase& plugin, const std::string& path,
                                ferrolun2::PresetValues& preset, ferrolun2::FileError* error) const
{
  std::string text;
  if (!ferrolun2::ReadFileWhole(path, text, ferrolun2::kMaxPresetFileBytes, error)) return false;
  if (ferrolun2::ReadPresetText(
          text, ferrolun2::kMaxPresetFileBytes, plugin,
          [&](const char* name) { return IsAcceptedPluginName(plugin, name); }, preset))
    return true;
  // The file was read but its content was refused; a failed read keeps the reason ReadFileWhole
  // set.
  if (error) *error = ferrolun2::FileError::kNotAccepted;
  return false;
}

void IXMLPreset::ResetPresetParams(iplug::IPluginBase& plugin) const
{
  if (!mPresetParamsInUse) return;
  // Indices that name no parameter are skipped.
  for (const ferrolun2::PresetParamInfo* p = mPresetParams; p && p->index >= 0; ++p)
    if (iplug::IParam* param = plugin.GetParam(p->index)) param->SetValue(param->GetDefault());
}
