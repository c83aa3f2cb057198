// libFuzzer target: any bytes a VST2 host may hand over through effSetChunk, as a bank and as a
// program, into the plug-in's whole state entry. A chunk the call reports as not restored (0) must
// have changed nothing the plug-in would save.
#include "plugin/ferrolun2.h"

#include "framework/formats/vst2/vst2_abi.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using iplug::vst2::AEffect;

intptr_t Host(AEffect*, int32_t, int32_t, intptr_t, void*, float)
{
  return 0;
}

std::vector<std::uint8_t> Chunk(AEffect& effect, int32_t index)
{
  void* data = nullptr;
  const intptr_t size = effect.dispatcher(&effect, iplug::vst2::effGetChunk, index, 0, &data, 0.0f);
  if (size <= 0 || !data) __builtin_trap();
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return {bytes, bytes + size};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static AEffect* const effect = []
  {
    iplug::InstanceInfo info;
    const iplug::vst2::HostCallback host = &Host;
    std::memcpy(&info.hostCallback, &host, sizeof host);
    Ferrolun2* plugin = CreatePluginInstance(info);
    plugin->GetAEffect().dispatcher(&plugin->GetAEffect(), iplug::vst2::effOpen, 0, 0, nullptr, 0.0f);
    return &plugin->GetAEffect();
  }();
  for (const int32_t index : {1, 0}) // a program, then a bank
  {
    const std::vector<std::uint8_t> before = Chunk(*effect, index);
    const intptr_t taken = effect->dispatcher(effect, iplug::vst2::effSetChunk, index, intptr_t(size),
                                              const_cast<std::uint8_t*>(data), 0.0f);
    if (taken == 0 && Chunk(*effect, index) != before) __builtin_trap();
  }
  return 0;
}
