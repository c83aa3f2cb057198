#pragma once

#include "framework/core/iplug_api_base.h"
#include "presets/file_io.h"
#include "presets/preset_param_table.h"

#include <string>

namespace ferrolun2
{
struct PresetValues;

/** Other plug-in names whose preset files load like the plug-in's own; ends with a null entry. */
inline constexpr const char* kAcceptedPluginNames[] = {"Ferrolun", nullptr};
} // namespace ferrolun2

/**
 * Saves the parameters as an XML preset file (".kvp") and loads such files back: the default
 * preset at creation, presets the user loads and saves, and the check of user presets.
 */
class IXMLPreset
{
public:
  /**
   * Writes every parameter's current value with a preset name (UTF-8; stored in the Windows code
   * page). The file is written beside the target and renamed over it only once it is complete, so a
   * failed save leaves any old file as it was. True when the file was written whole; otherwise error,
   * when given, tells why.
   */
  bool SavePresetXML(const iplug::IPluginBase& plugin, const std::string& path, const std::string& presetName,
                     ferrolun2::FileError* error = nullptr) const;
  /** Saves the preset "Init" as "default.kvp" in a folder. */
  bool SaveDefaultPreset(const iplug::IPluginBase& plugin, const std::string& folder,
                         ferrolun2::FileError* error = nullptr) const;
  /**
   * Reads a preset file. A file that is refused (not a regular file, larger than the preset file cap,
   * not a preset of this plug-in) changes nothing. Otherwise, unless checkOnly, resets the preset
   * parameters to their defaults and applies the file's values; initialLoad stores the result in
   * the current preset slot with the file's name, neither flag also recalls it and tells the host.
   * checkOnly changes nothing and only tells whether the file is a preset of this plug-in. outName
   * gets the preset's name (UTF-8). A refused file sets error, when given, to why.
   */
  bool _LoadPresetXML(iplug::IPlugAPIBase& plugin, const std::string& path, std::string& outName,
                      bool initialLoad, bool checkOnly, ferrolun2::FileError* error = nullptr) const;
  /**
   * Reads a preset file into one value per parameter instead of into the parameters: the table's
   * parameters start at their defaults, the others keep what the caller put there; with
   * presetParamsOnly only the table's parameters are taken from the file. outName gets the name as
   * the file holds it. A refused file leaves the values untouched.
   */
  bool LoadPresetXML2ParamArray(const iplug::IPluginBase& plugin, const std::string& path, double* values,
                                std::string& outName, bool presetParamsOnly) const;
  /** The plug-in's own name or an accepted one. */
  bool IsAcceptedPluginName(const iplug::IPluginBase& plugin, const char* text) const;

  const ferrolun2::PresetParamInfo* mPresetParams = nullptr;
  bool mPresetParamsInUse = false;
  const char* const* mAcceptedNames = nullptr;
  bool mAcceptedNamesInUse = false;

private:
  bool ReadPresetFile(const iplug::IPluginBase& plugin, const std::string& path,
                      ferrolun2::PresetValues& preset, ferrolun2::FileError* error = nullptr) const;
  void ResetPresetParams(iplug::IPluginBase& plugin) const;
};
