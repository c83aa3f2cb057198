#pragma once

#include "framework/core/ichunk.h"

#include <memory>
#include <vector>

/** One preset: a name (at most 255 bytes) and a whole state chunk, laid out as a preset slot. */
using PresetRecord = iplug::IPreset;

/** The plug-in's own presets: the factory list, the user presets found in the data folder, Init. */
struct PresetLists
{
  std::vector<std::unique_ptr<PresetRecord>> mFactoryPresets;
  std::vector<std::unique_ptr<PresetRecord>> mUserPresets;
  PresetRecord mInitPreset;
};
