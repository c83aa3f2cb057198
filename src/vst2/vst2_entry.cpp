// What the VST2 library exports: VSTPluginMain and its older name main. Its library entry is
// library_entry.cpp.
#include "plugin/ferrolun2.h"

#include "framework/formats/vst2/vst2_abi.h"
#include "vst2/fill_empty_presets.h"

#include <algorithm>
#include <cstring>

#define FERROLUN2_VST2_EXPORT extern "C" __attribute__((visibility("default")))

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
