#pragma once

// The static facts of the plug-in, in one place: identity, versions, the format entries' texts and
// what differs between its three builds. Includes no SDK.

#include "framework/core/plugin_config.h"
#include "plugin/host_id.h"

namespace ferrolun2
{

inline constexpr const char* kPluginName = "Ferrolun2";
inline constexpr const char* kMfrName = "Korvel";
inline constexpr const char* kVendorURL = "https://www.korvel-audio.example/";
inline constexpr const char* kVendorEmail = "support@korvel-audio.example";
// The version check: the page the maker's server shows for a product (%s) and version (%s).
inline constexpr const char* kVersionCheckAddress =
    "https://www.korvel-audio.example/productversioncheck?product=%s&version=%s";
// The changelog page of a product (%s: the product word in lower case).
inline constexpr const char* kChangelogAddress = "https://www.korvel-audio.example/products/%s#Changelog";
inline constexpr const char* kProductWord = "ferrolun";
inline constexpr const char* kVersionText = "2.0.19";
inline constexpr int kVersion = 0x00020013; // major << 16 | minor << 8 | patch
inline constexpr int kUniqueID = iplug::FourCharCode("KV58");
inline constexpr int kMfrID = iplug::FourCharCode("KRVL");
inline constexpr int kNumParams = 24;
inline constexpr int kNumPresets = 1;
inline constexpr int kEditorWidth = 626;
inline constexpr int kEditorHeight = 504;
inline constexpr int kEditorMinWidth = 313;
inline constexpr int kEditorMaxWidth = 1252;
inline constexpr int kEditorMinHeight = 252;
inline constexpr int kEditorMaxHeight = 1008;

// The VST3 class: category, sub-categories, SDK version text and the first two words of its id
// (the last two are the manufacturer and plug-in codes).
inline constexpr const char* kVst3Category = "Audio Module Class";
inline constexpr const char* kVst3SubCategories = "Fx|Dynamics";
inline constexpr const char* kVst3SdkVersion = "VST 3.6.13";
inline constexpr unsigned kVst3ClassIdWord1 = 0xF2AEE70D;
inline constexpr unsigned kVst3ClassIdWord2 = 0x00DE4F4E;

// Channel configurations: main input . side-chain - output, per build.
inline constexpr const char* kChannelIOVst3 = "1.1-1 1.2-1 2.2-2";
inline constexpr const char* kChannelIOVst2 = "1.1-1 2.2-2";
inline constexpr const char* kChannelIOAax = "1.1-1 2.1-2";

#if defined(FERROLUN2_VST3)
inline constexpr const char* kChannelIO = kChannelIOVst3;
inline constexpr const char* kFormatFolderName = "VST3";
#elif defined(FERROLUN2_VST2)
inline constexpr const char* kChannelIO = kChannelIOVst2;
inline constexpr const char* kFormatFolderName = "VST2";
#elif defined(FERROLUN2_AAX)
inline constexpr const char* kChannelIO = kChannelIOAax;
inline constexpr const char* kFormatFolderName = "AAX";

// The AAX effect: its identifier, category (2: dynamics), MIDI node name, and the native and
// AudioSuite type identifiers of the described channel configurations, in the order described.
inline constexpr const char* kAaxEffectId = "com.Korvel.aax.Ferrolun2";
inline constexpr unsigned kAaxCategory = 2;
inline constexpr const char* kAaxMidiNodeName = "Ferrolun2 Midi";
inline constexpr int kAaxNativeTypeIds[] = {iplug::FourCharCode("IEF1"), iplug::FourCharCode("IEF2")};
inline constexpr int kAaxAudioSuiteTypeIds[] = {iplug::FourCharCode("IEA1"), iplug::FourCharCode("IEA2")};
#else
#error "Define one of FERROLUN2_VST3, FERROLUN2_VST2, FERROLUN2_AAX"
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
  c.plugMinWidth = kEditorMinWidth;
  c.plugMaxWidth = kEditorMaxWidth;
  c.plugMinHeight = kEditorMinHeight;
  c.plugMaxHeight = kEditorMaxHeight;
  c.plugHostResize = false;
  c.bundleID = "";
  c.identifyHost = &IdentifyHost;
  return c;
}

} // namespace ferrolun2
