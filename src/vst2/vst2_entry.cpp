// What the VST2 library exports: VSTPluginMain and its older name main. Its library entry is
// library_entry.cpp.
#include "plugin/ferrolun2.h"

#include "framework/formats/vst2/vst2_abi.h"

#include <algorithm>
#include <cstring>

#define FERROLUN2_VST2_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{

/** Gives every preset slot that holds nothing yet the current state, named "Empty". */
void FillEmptyPresets(Ferrolun2& plugin)
{
  const int n = plugin.NPresets();
  for (int i = 0; i < n; ++i)
  {
    iplug::IPreset* slot = nullptr;
    for (int j = 0; j < n && !slot; ++j)
      if (iplug::IPreset* preset = plugin.GetPreset(j); !preset->mInitialized) slot = preset;
    if (!slot) return;
    slot->mInitialized = true;
    slot->mName = "Empty";
    slot->mChunk.Clear();
    plugin.WriteState(slot->mChunk);
  }
}

} // namespace

FERROLUN2_VST2_EXPORT iplug::vst2::AEffect* VSTPluginMain(iplug::vst2::HostCallback hostCallback)
{
  iplug::InstanceInfo info;
  static_assert(sizeof info.hostCallback == sizeof hostCallback);
  std::memcpy(&info.hostCallback, &hostCallback, sizeof hostCallback);
  Ferrolun2* plugin = CreatePluginInstance(info);
  if (!plugin) return nullptr;
  // The new object is this thread's alone until the host gets its record.
  FillEmptyPresets(*plugin);
  iplug::vst2::AEffect& effect = plugin->GetAEffect();
  effect.numPrograms = std::max(effect.numPrograms, 1);
  return &effect;
}

// The older name of the same entry, exported as "main": C++ keeps that name for a program's own.
FERROLUN2_VST2_EXPORT iplug::vst2::AEffect*
VstMainEntry(iplug::vst2::HostCallback hostCallback) __asm__("main");

iplug::vst2::AEffect* VstMainEntry(iplug::vst2::HostCallback hostCallback)
{
  return VSTPluginMain(hostCallback);
}
