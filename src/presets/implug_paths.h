#pragma once

#include "framework/core/istring.h"

#include <string>

class Ferrolun2;

/**
 * Where the plug-in keeps its files: the data folder (user presets, plugin.ini, the manual) and in
 * it one format folder per deliverable (the default preset). Paths are UTF-8 with "/"; none ends in
 * "/".
 */
class IMPlugPaths
{
public:
  /**
   * Fills and creates both folders: the user's application-data folder, "Ferrolun2", the format.
   * Without a home folder there is no data folder: both stay empty and nothing is created.
   */
  void InitFolders(const char* formatName);
  /** There is a data folder: a home folder was known when the plug-in was made. */
  bool HasDataFolder() const { return mDataFolder.GetLength() > 0; }
  /** A line "key=number" of plugin.ini in the data folder (the last such line wins), or the default. */
  int ReadSettingInt(const char* key, int defaultValue) const;

  /** The product information: the build and the running instance (format, host, channels, timing). */
  std::string ProductInfoText() const;
  /** Shows the product information in a message box over the editor; the editor must be open. */
  void ShowProductInfo();
  /**
   * Opens the maker's version-check page for a product and version in the browser; the answer is the
   * page, so no update is known here: always false. The editor must be open.
   */
  bool CheckForUpdate(const char* productName, const char* versionText, const char* addressFormat);

  Ferrolun2* mPlugin = nullptr;
  iplug::IString mDataFolder;
  iplug::IString mFormatFolder;
};
