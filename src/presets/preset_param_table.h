#pragma once

// The 14 parameters a preset carries: what the preset loaders reset before they apply a file, and
// all that a recall from the preset menu changes.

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

inline constexpr PresetParamInfo kPresetParamTable[] = {
    {"kLinkAR", 4, 2, "%d"},         {"kAttack_ms", 5, 4, "%.1lf"},      {"kRelease_ms", 6, 4, "%.1lf"},
    {"kAutoRel", 7, 2, "%d"},        {"kNoiseLevel_db", 11, 4, "%.1lf"}, {"kLinkMinMax", 12, 2, "%d"},
    {"kMinGain_db", 13, 4, "%.1lf"}, {"kMaxGain_db", 14, 4, "%.1lf"},    {"kIdleGain_db", 15, 4, "%.1lf"},
    {"kPreDelay", 16, 2, "%d"},      {"kPreFilter", 17, 2, "%d"},        {"kLC_hz", 18, 4, "%.1lf"},
    {"kHC_hz", 19, 4, "%.1lf"},      {"kFilterFocus", 20, 2, "%d"},      {nullptr, -1, 0, nullptr},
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
