#pragma once

// The static facts of the plug-in and what differs between its three builds.

#include "framework/core/plugin_config.h"

#if defined(FERROLUN2_VST3)
#include "framework/formats/vst3/iplug_vst3.h"
#elif defined(FERROLUN2_VST2)
#include "framework/formats/vst2/iplug_vst2.h"
#elif defined(FERROLUN2_AAX)
#include "framework/formats/aax/iplug_aax.h"
#else
#error "Define one of FERROLUN2_VST3, FERROLUN2_VST2, FERROLUN2_AAX"
#endif

namespace ferrolun2
{

inline constexpr const char* kPluginName = "Ferrolun2";
inline constexpr const char* kMfrName = "Korvel";
inline constexpr const char* kVersionText = "2.0.19";
inline constexpr int kVersion = 0x00020013;
inline constexpr int kUniqueID = iplug::FourCharCode("KV58");
inline constexpr int kMfrID = iplug::FourCharCode("KRVL");
inline constexpr int kNumParams = 24;
inline constexpr int kNumPresets = 1;
inline constexpr int kEditorWidth = 626;
inline constexpr int kEditorHeight = 504;

#if defined(FERROLUN2_VST3)
using FormatBase = iplug::IPlugVST3;
inline constexpr const char* kChannelIO = "1.1-1 1.2-1 2.2-2";
inline constexpr const char* kFormatFolderName = "VST3";
#elif defined(FERROLUN2_VST2)
using FormatBase = iplug::IPlugVST2;
inline constexpr const char* kChannelIO = "1.1-1 2.2-2";
inline constexpr const char* kFormatFolderName = "VST2";
#else
using FormatBase = iplug::IPlugAAX;
inline constexpr const char* kChannelIO = "1.1-1 2.1-2";
inline constexpr const char* kFormatFolderName = "AAX";
#endif

/** The configuration record the plug-in hands to its format base. */
constexpr iplug::PluginConfig MakeConfig()
{
  iplug::PluginConfig c;
  c.nParams = kNumParams;
  c.nPresets = kNumPresets;
  c.channelIOStr = kChannelIO;
  c.pluginName = kPluginName;
  c.productName = kPluginName;
  c.mfrName = kMfrName;
  c.vendorVersion = kVersion;
  c.uniqueID = kUniqueID;
  c.mfrID = kMfrID;
  c.latency = 0;
  c.plugDoesMidiIn = false;
  c.plugDoesMidiOut = false;
  c.plugDoesMPE = false;
  c.plugDoesChunks = true;
  c.plugType = 0;
  c.plugHasUI = true;
  c.plugWidth = kEditorWidth;
  c.plugHeight = kEditorHeight;
  c.plugMinWidth = 313;
  c.plugMaxWidth = 1252;
  c.plugMinHeight = 252;
  c.plugMaxHeight = 1008;
  c.plugHostResize = false;
  c.bundleID = "";
  return c;
}

} // namespace ferrolun2
