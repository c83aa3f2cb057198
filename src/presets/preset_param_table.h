#pragma once

// The 14 parameters a preset carries: what the preset loaders reset before they apply a file, and
// all that a recall from the preset menu changes.

#include "plugin/parameter_table.h"

namespace ferrolun2
{

/** One row of the preset-parameter table; the index -1 ends it. */
struct PresetParamInfo
{
  const char* identifier;
  int index;
  int type;           // 2: an integer value, 4: a double
  const char* format; // how the value is printed
};

/** A preset parameter's row: a list parameter's value is printed as an integer, any other's as a double. */
constexpr PresetParamInfo PresetParamRow(const char* identifier, ParamIndex index)
{
  const bool list = ParamInfoAt(index).kind == ParamInfo::Kind::List;
  return {identifier, index, list ? 2 : 4, list ? "%d" : "%.1lf"};
}

inline constexpr PresetParamInfo kPresetParamTable[] = {
    PresetParamRow("kLinkAR", kLinkAR),
    PresetParamRow("kAttack_ms", kAttack_ms),
    PresetParamRow("kRelease_ms", kRelease_ms),
    PresetParamRow("kAutoRel", kAutoRel),
    PresetParamRow("kNoiseLevel_db", kNoiseLevel_db),
    PresetParamRow("kLinkMinMax", kLinkMinMax),
    PresetParamRow("kMinGain_db", kMinGain_db),
    PresetParamRow("kMaxGain_db", kMaxGain_db),
    PresetParamRow("kIdleGain_db", kIdleGain_db),
    PresetParamRow("kPreDelay", kPreDelay),
    PresetParamRow("kPreFilter", kPreFilter),
    PresetParamRow("kLC_hz", kLC_hz),
    PresetParamRow("kHC_hz", kHC_hz),
    PresetParamRow("kFilterFocus", kFilterFocus),
    {nullptr, -1, 0, nullptr},
};

/** Whether a table (ended by the index -1) lists a parameter. */
constexpr bool TableLists(const PresetParamInfo* table, int index)
{
  for (; table && table->index >= 0; ++table)
    if (table->index == index) return true;
  return false;
}

/** Marks a parameter that a preset being built does not set. */
inline constexpr double kNotInPreset = 9.999e-8;

} // namespace ferrolun2
