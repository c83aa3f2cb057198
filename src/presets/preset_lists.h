#pragma once

#include "framework/core/ichunk.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/** One preset: a name (at most 255 bytes) and a whole state chunk, laid out as a preset slot. */
using PresetRecord = iplug::IPreset;

/** What tells a file (or folder) apart from its earlier self: any field that differs means it changed. */
struct FileStamp
{
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;

  bool operator==(const FileStamp&) const = default;
};

/**
 * A user preset as the menu lists it: the name and the values its file gave when it was read. Its
 * record (the state chunk) is made only when it is picked.
 */
struct UserPreset
{
  std::string mName;           // UTF-8, cut as a preset slot's name
  std::string mFileName;       // in the data folder
  FileStamp mStamp;            // of the file as it was read
  std::vector<double> mValues; // one per parameter; kNotInPreset where the file sets none
};

/** The user presets in the order of their file names; never changed once handed out. */
using UserPresetList = std::vector<UserPreset>;

/** The plug-in's own presets: the factory list, the user presets found in the data folder, Init. */
struct PresetLists
{
  std::vector<std::unique_ptr<PresetRecord>> mFactoryPresets;
  std::shared_ptr<const UserPresetList> mUserPresets = std::make_shared<const UserPresetList>();
  PresetRecord mInitPreset;
};
