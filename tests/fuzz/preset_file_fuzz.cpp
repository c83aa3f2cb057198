// libFuzzer target: any file a user may pick as a preset, loaded every way the plug-in loads one.
#include "plugin/ferrolun2.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static Ferrolun2* const plugin = CreatePluginInstance(iplug::InstanceInfo{});
  static const std::string path = "/tmp/ferrolun2-preset-fuzz-" + std::to_string(getpid()) + ".kvp";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  std::string name;
  plugin->_LoadPresetXML(*plugin, path, name, false, true);
  plugin->_LoadPresetXML(*plugin, path, name, false, false);
  std::vector<double> values(kParamCount, ferrolun2::kNotInPreset);
  plugin->LoadPresetXML2ParamArray(*plugin, path, values.data(), name, true);
  PresetRecord record;
  plugin->MakeUserPresetEntry(&record, path, false);
  return 0;
}
