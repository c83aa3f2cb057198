#pragma once

namespace iplug
{

/** What a plug-in tells the framework about itself when it is constructed. */
struct PluginConfig
{
  int nParams = 0;
  int nPresets = 0;
  const char* channelIOStr = "";
  const char* pluginName = "";
  const char* productName = "";
  const char* mfrName = "";
  int vendorVersion = 0; // major << 16 | minor << 8 | patch
  int uniqueID = 0;      // four characters, first in the most significant byte
  int mfrID = 0;
  int latency = 0;
  bool plugDoesMidiIn = false;
  bool plugDoesMidiOut = false;
  bool plugDoesMPE = false;
  bool plugDoesChunks = false;
  int plugType = 0; // 0: effect
  bool plugHasUI = false;
  int plugWidth = 0;
  int plugHeight = 0;
  int plugMinWidth = 0;
  int plugMaxWidth = 0;
  int plugMinHeight = 0;
  int plugMaxHeight = 0;
  bool plugHostResize = false;
  const char* bundleID = "";
  /** Turns the host's name into the plug-in's host number (0: unknown); none makes every host 0. */
  int (*identifyHost)(const char* hostName) = nullptr;
};

/** Packs four characters into an identifier, the first in the most significant byte. */
constexpr int FourCharCode(const char (&c)[5])
{
  return static_cast<int>((static_cast<unsigned>(static_cast<unsigned char>(c[0])) << 24) |
                          (static_cast<unsigned>(static_cast<unsigned char>(c[1])) << 16) |
                          (static_cast<unsigned>(static_cast<unsigned char>(c[2])) << 8) |
                          static_cast<unsigned>(static_cast<unsigned char>(c[3])));
}

} // namespace iplug
