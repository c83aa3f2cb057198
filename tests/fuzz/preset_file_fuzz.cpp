// libFuzzer target: any file a user may pick as a preset, loaded every way the plug-in loads one. A
// file a load refuses changes nothing the plug-in would save.
#include "plugin/ferrolun2.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

bool Same(const iplug::IChunkBuffer& a, const iplug::IChunkBuffer& b)
{
  return a.Size() == b.Size() && std::memcmp(a.GetData(), b.GetData(), size_t(a.Size())) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static Ferrolun2* const plugin = CreatePluginInstance(iplug::InstanceInfo{});
  static const std::string path = "/tmp/ferrolun2-preset-fuzz-" + std::to_string(getpid()) + ".kvp";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  std::string name;
  const bool valid = plugin->_LoadPresetXML(*plugin, path, name, false, true);
  iplug::IChunkBuffer before;
  plugin->WriteStateChunk(before);
  const bool loaded = plugin->_LoadPresetXML(*plugin, path, name, false, false);
  iplug::IChunkBuffer after;
  plugin->WriteStateChunk(after);
  if (loaded != valid || (!loaded && !Same(before, after))) __builtin_trap();
  std::vector<double> values(kParamCount, ferrolun2::kNotInPreset);
  plugin->LoadPresetXML2ParamArray(*plugin, path, values.data(), name, true);
  PresetRecord record;
  plugin->MakeUserPresetEntry(&record, path, false);
  return 0;
}
