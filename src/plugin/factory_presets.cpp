// The factory presets: Init, and starting points for vocals, dialog, bass and gain staging.
#include "plugin/ferrolun2.h"

#include "presets/preset_records.h"

#include <array>

namespace
{

using Pair = Ferrolun2::PresetPair;

// One row of the factory table; MakeFactoryPresets pairs values[i] with the parameter index at
// position i of kPresetParamTable.
struct FactoryPreset
{
  const char* name;
  // Link A/R, Attack, Release, Auto Release, Noise, Link Min/Max, Min, Max, Idle, PreDelay,
  // PreFilter, LowCut, HighCut, Filter Focus: the order of the preset-parameter table.
  std::array<double, 14> values;
};

// Switch values, stored as the doubles 0 and 1.
constexpr double kOff = 0, kOn = 1;
constexpr double kSpeech = 4, kVocal = 5, kBass = 6, kFilterOff = 0;

// Every row gives all 14 values, so no parameter falls back to its default; rows differ in few
// columns, e.g. "Vocal Ride Fast" differs from "Vocal Ride Slow" only in Attack, 1 against 100.
constexpr FactoryPreset kFactoryPresets[] = {
    {"Vocal Ride Slow", {kOff, 100, 2500, kOff, -30, kOn, -6, 6, 0, kOff, kVocal, 300, 3400, kOff}},
    {"Vocal Ride Fast", {kOff, 1, 2500, kOff, -30, kOn, -6, 6, 0, kOff, kVocal, 300, 3400, kOff}},
    {"Vocal Focus Fast", {kOff, 1, 300, kOff, -30, kOn, -6, 6, 0, kOff, kVocal, 300, 3400, kOn}},
    {"Vocal Focus Steady", {kOff, 10, 2000, kOn, -30, kOn, -6, 6, 0, kOff, kVocal, 300, 3400, kOn}},
    {"Vocal Focus Slow", {kOn, 2000, 2000, kOff, -30, kOn, -6, 6, 0, kOff, kVocal, 300, 3400, kOn}},
    {"Dialog Focus Fast", {kOff, 1, 300, kOff, -30, kOn, -6, 6, 0, kOff, kSpeech, 300, 3400, kOn}},
    {"Dialog Focus Steady", {kOff, 10, 2000, kOn, -30, kOn, -6, 6, 0, kOff, kSpeech, 300, 3400, kOn}},
    {"Dialog Focus Slow", {kOn, 2000, 2000, kOff, -30, kOn, -6, 6, 0, kOff, kSpeech, 300, 3400, kOn}},
    {"Bass Slow", {kOff, 10, 5000, kOff, -30, kOn, -12, 12, 0, kOn, kBass, 100, 750, kOff}},
    {"Bass Fast", {kOff, 1, 5000, kOff, -30, kOn, -6, 6, 0, kOn, kBass, 100, 750, kOff}},
    {"Bass Slow Live", {kOff, 10, 5000, kOff, -30, kOn, -12, 12, 0, kOff, kBass, 100, 750, kOff}},
    {"Bass Fast Live", {kOff, 1, 5000, kOff, -30, kOn, -6, 6, 0, kOff, kBass, 100, 750, kOff}},
    {"Gain Stage", {kOn, 3000, 3000, kOff, -72, kOn, -12, 12, 0, kOff, kFilterOff, 100, 750, kOff}},
};

} // namespace

void Ferrolun2::MakeFactoryPresets()
{
  // Init, built from no pairs, holds every parameter's default and is added before the table's
  // presets.
  MakePresetChunk(mPresetLists.mInitPreset, "Init", {});
  AddFactoryPreset("Init", {});
  // The slot copy needs the Init record filled two lines above.
  CopyPresetToSlot0(*this, mPresetLists.mInitPreset);
  for (const FactoryPreset& preset : kFactoryPresets)
  {
    std::array<Pair, 14> pairs{};
    // For "Bass Slow", i = 1 pairs kPresetParamTable[1].index with 10.
    for (size_t i = 0; i < pairs.size(); ++i)
      pairs[i] = {ferrolun2::kPresetParamTable[i].index, preset.values[i]};
    AddFactoryPreset(preset.name, pairs);
  }
}
