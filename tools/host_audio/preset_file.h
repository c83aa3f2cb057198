// The rider's XML preset files (".kvp") as a host writes them (a parameter's name and its value as
// the plug-in shows it) and hands them to the plug-in, so that a host can ride a file with a preset a
// user saved.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace host_audio
{

struct PresetFile
{
  std::string vendor;
  std::string pluginName;
  std::string version; // as "v2.0.19"
  std::string presetName;
  std::vector<std::pair<std::string, double>> values; // parameter name, plain value
};

/**
 * A preset file's text as the state the plug-in keeps: the tagged header the plug-in writes around
 * the same XML tree. A host hands it over with setState, so that the plug-in's own reader checks
 * and applies the file; the host reads no XML itself.
 */
std::vector<unsigned char> presetFileAsState(const std::vector<unsigned char>& fileBytes);
/** Writes a preset file whole (beside the target, renamed over it); throws RenderError on failure. */
void writePresetFile(const std::string& path, const PresetFile& preset);

} // namespace host_audio
