// The rider's XML preset files (".kvp") as a host reads and writes them: a parameter's name and its
// value as the plug-in shows it, so that a host can ride a file with a preset a user saved.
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

/** Reads a preset file; throws RenderError when it is not one. */
PresetFile readPresetFile(const std::string& path);
/** Writes a preset file whole (beside the target, renamed over it); throws RenderError on failure. */
void writePresetFile(const std::string& path, const PresetFile& preset);

/** Reads a whole binary file (a saved state); throws RenderError when it cannot. */
std::vector<unsigned char> readBytes(const std::string& path);
/** Writes a whole binary file; throws RenderError when it cannot. */
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace host_audio
