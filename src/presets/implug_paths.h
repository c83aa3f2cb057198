#pragma once

#include "framework/core/istring.h"

class Ferrolun2;

/**
 * Where the plug-in keeps its files: the data folder (user presets, plugin.ini, the manual) and in
 * it one format folder per deliverable (the default preset). Paths are UTF-8 with "/"; none ends in
 * "/".
 */
class IMPlugPaths
{
public:
  /** Fills and creates both folders: the user's application-data folder, "Ferrolun2", the format. */
  void InitFolders(const char* formatName);
  /** A line "key=number" of plugin.ini in the data folder (the last such line wins), or the default. */
  int ReadSettingInt(const char* key, int defaultValue) const;

  Ferrolun2* mPlugin = nullptr;
  iplug::IString mDataFolder;
  iplug::IString mFormatFolder;
};
