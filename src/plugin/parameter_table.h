/*
 * Describes every host parameter as a constexpr row giving name, kind, range, step, label, shape,
 * group, flags and list entries. It also holds the breakpoints of the target-level shape and the
 * VU needle, and the entries of the menu-only GUI scale list. InitParameters reads the rows in
 * table order, which is not index order, so looking up a row by index must go through ParamInfoAt,
 * not kParamTable[index]. Command numbers follow kParamCount and arrive at OnParamChange through
 * the same int as parameter indices, so a shared value would be a duplicate case label in its
 * switch.
 */
#pragma once

// The 24 host parameters as data: what a host lists, what presets and the state carry, and the
// starting value of each parameter mirror. InitParameters walks this table.

#include <array>
#include <cstdint>
#include <span>

/** Indices of the host parameters. */
enum ParamIndex : int
{
  kGUIScale = 0,
  kTooltips = 1,
  kAutomationGain_db = 2,
  kPower = 3,
  kLinkAR = 4,
  kAttack_ms = 5,
  kRelease_ms = 6,
  kAutoRel = 7,
  kTargetLevel_db = 8,
  kOutputGain_db = 9,
  kVUMeterMode = 10,
  kNoiseLevel_db = 11,
  kLinkMinMax = 12,
  kMinGain_db = 13,
  kMaxGain_db = 14,
  kIdleGain_db = 15,
  kPreDelay = 16,
  kPreFilter = 17,
  kLC_hz = 18,
  kHC_hz = 19,
  kFilterFocus = 20,
  kGainAutomationMode = 21,
  kSideChainMode = 22,
  kOnlineUpdateCheck = 23,
  // This is also the size of kParamTable, which therefore holds exactly one row per index.
  kParamCount = 24,
};

/** Commands the editor's menus and buttons send through OnParamChange, after the parameters. */
enum CommandIndex : int
{
  // These values go through OnParamChange like parameter indices, and every one lies above
  // kParamCount.
  kCmdShowAbout = 25,
  kCmdCheckForUpdate = 26,
  kCmdLoadPreset = 28,
  kCmdSavePreset = 29,
  kCmdSaveAsDefault = 30,
  kCmdRescanUserPresets = 31,
  kCmdGUIScaleFromResizer = 34,
  kCmdResetGUIScale = 35,
  kCmdSetMinGUIScale = 36,
  kCmdFixedGUIScale = 37,
};

/** Parameter flags (the framework's numbers). */
enum ParamFlag : int
{
  // These are bit values: rows combine them with '|', for example kParamCannotAutomate |
  // kParamStepped gives 3.
  kParamCannotAutomate = 1,
  kParamStepped = 2,
};

/** One host parameter. A list parameter has its entries; a continuous one a shape. */
struct ParamInfo
{
  enum class Kind : std::uint8_t
  {
    Continuous,
    List,
  };
  enum class Shape : std::uint8_t
  {
    Linear,
    // The exponent goes to IParam::ShapePowCurve. Rows use 2 for the times and 4 for the cut
    // frequencies.
    PowCurve,    // shapeArg is the exponent
    // InitParameters builds this shape from kTargetLevelPoints. Linear between the points, -30 dB
    // sits at 0.25, and the default -18 dB sits at 1/3 + 0.25 * 2/3 = 0.5, the middle of the
    // control.
    TargetLevel, // the piecewise-linear shape of "Target Level dB"
  };

  int index;
  const char* name;
  Kind kind;
  // InitParameters does not read this value; the mirror's starting value becomes the default.
  double defaultValue;
  // min, max and step are passed for continuous rows only. A list row's length comes from the size
  // of entries.
  double min;
  double max;
  double step;
  const char* label;
  Shape shape;
  double shapeArg;
  const char* group;
  // A combination of ParamFlag bits, passed to the Define call as is.
  int flags;
  // Empty for continuous rows. For list rows, entry i is the display text of value i.
  std::span<const char* const> entries;
};

namespace ferrolun2
{

inline constexpr const char* kOffOn[] = {"Off", "On"};
inline constexpr const char* kMeterModes[] = {"In", "Out"};
// Ten entries, matching the row's max of 9 for values 0 to 9.
inline constexpr const char* kPreFilterModes[] = {"Off",   "LowCut", "HighCut", "LowCut-HighCut", "Speech",
                                                  "Vocal", "Bass",   "Unused1", "Unused2",        "Unused3"};
inline constexpr const char* kAutomationModes[] = {"Off", "Write", "Read"};
inline constexpr const char* kSideChainModes[] = {"Off", "Follow", "Fix"};

// The group names are passed to the host with each parameter.
inline constexpr const char* kGroupGUI = "GUI";
inline constexpr const char* kGroupAutomation = "Automation";
inline constexpr const char* kGroupProcessing = "Processing";
inline constexpr const char* kGroupSideChain = "SideChain";

using K = ParamInfo::Kind;
using S = ParamInfo::Shape;

/** In the order InitParameters defines them. */
inline constexpr std::array<ParamInfo, kParamCount> kParamTable{{
    {kGUIScale,
     "GUI Scale",
     K::Continuous,
     1.0,
     0.5,
     3.0,
     0.01,
     "",
     S::Linear,
     0.0,
     kGroupGUI,
     kParamCannotAutomate,
     {}},
    {kTooltips, "Toggle Tooltips", K::List, 1, 0, 1, 1, "", S::Linear, 0.0, kGroupGUI,
     kParamCannotAutomate | kParamStepped, kOffOn},
    {kOnlineUpdateCheck, "Online Update Check", K::List, 1, 0, 1, 1, "", S::Linear, 0.0, kGroupGUI,
     kParamCannotAutomate | kParamStepped, kOffOn},
    {kAutomationGain_db,
     "Out:Gain",
     K::Continuous,
     0.0,
     -24.0,
     24.0,
     0.01,
     "dB",
     S::Linear,
     0.0,
     kGroupAutomation,
     0,
     {}},
    {kPower, "Power Off/On", K::List, 1, 0, 1, 1, "", S::Linear, 0.0, kGroupProcessing, kParamStepped,
     kOffOn},
    {kGainAutomationMode, "Gain Automation Mode", K::List, 0, 0, 2, 1, "", S::Linear, 0.0, kGroupAutomation,
     kParamStepped, kAutomationModes},
    {kLinkAR, "Link A/R Off/On", K::List, 0, 0, 1, 1, "", S::Linear, 0.0, kGroupProcessing, kParamStepped,
     kOffOn},
    {kAttack_ms,
     "Attack ms",
     K::Continuous,
     100.0,
     1.0,
     5000.0,
     1.0,
     "ms",
     S::PowCurve,
     2.0,
     kGroupProcessing,
     0,
     {}},
    {kRelease_ms,
     "Release ms",
     K::Continuous,
     2000.0,
     1.0,
     5000.0,
     1.0,
     "ms",
     S::PowCurve,
     2.0,
     kGroupProcessing,
     0,
     {}},
    {kAutoRel, "Auto Release Off/On", K::List, 1, 0, 1, 1, "", S::Linear, 0.0, kGroupProcessing,
     kParamStepped, kOffOn},
    {kTargetLevel_db,
     "Target Level dB",
     K::Continuous,
     -18.0,
     -72.0,
     0.0,
     0.1,
     "db",
     S::TargetLevel,
     0.0,
     kGroupProcessing,
     0,
     {}},
    {kOutputGain_db,
     "Output Gain dB",
     K::Continuous,
     0.0,
     -24.0,
     24.0,
     0.1,
     "db",
     S::Linear,
     0.0,
     kGroupProcessing,
     0,
     {}},
    {kNoiseLevel_db,
     "Noise Level dB",
     K::Continuous,
     -30.0,
     -72.0,
     0.0,
     0.1,
     "db",
     S::Linear,
     0.0,
     kGroupProcessing,
     0,
     {}},
    {kLinkMinMax, "Link Min/Max Off/On", K::List, 1, 0, 1, 1, "", S::Linear, 0.0, kGroupProcessing,
     kParamStepped, kOffOn},
    {kMinGain_db,
     "Min Gain dB",
     K::Continuous,
     -6.0,
     -24.0,
     24.0,
     0.1,
     "db",
     S::Linear,
     0.0,
     kGroupProcessing,
     0,
     {}},
    {kMaxGain_db,
     "Max Gain dB",
     K::Continuous,
     6.0,
     -24.0,
     24.0,
     0.1,
     "db",
     S::Linear,
     0.0,
     kGroupProcessing,
     0,
     {}},
    {kIdleGain_db,
     "Idle Gain dB",
     K::Continuous,
     0.0,
     -24.0,
     24.0,
     0.1,
     "db",
     S::Linear,
     0.0,
     kGroupProcessing,
     0,
     {}},
    {kPreDelay, "PreDelay Off/On", K::List, 0, 0, 1, 1, "", S::Linear, 0.0, kGroupProcessing, kParamStepped,
     kOffOn},
    {kPreFilter, "PreFilter Mode", K::List, 0, 0, 9, 1, "", S::Linear, 0.0, kGroupProcessing, kParamStepped,
     kPreFilterModes},
    {kLC_hz,
     "LowCut Hz",
     K::Continuous,
     300.0,
     10.0,
     22000.0,
     1.0,
     "Hz",
     S::PowCurve,
     4.0,
     kGroupProcessing,
     0,
     {}},
    {kHC_hz,
     "HighCut Hz",
     K::Continuous,
     3400.0,
     10.0,
     22000.0,
     1.0,
     "Hz",
     S::PowCurve,
     4.0,
     kGroupProcessing,
     0,
     {}},
    {kFilterFocus, "Filter Focus Off/On", K::List, 0, 0, 1, 1, "", S::Linear, 0.0, kGroupProcessing,
     kParamStepped, kOffOn},
    {kVUMeterMode, "VUMeter Mode", K::List, 0, 0, 1, 1, "", S::Linear, 0.0, kGroupGUI, kParamStepped,
     kMeterModes},
    {kSideChainMode, "Side Chain Mode", K::List, 0, 0, 2, 1, "", S::Linear, 0.0, kGroupSideChain,
     kParamStepped, kSideChainModes},
}};

/** The table's row of a parameter index. */
constexpr const ParamInfo& ParamInfoAt(int index)
{
  // A linear search over at most 24 rows, usable at compile time.
  for (const ParamInfo& p : kParamTable)
    if (p.index == index) return p;
  // An index without a row yields the first row (GUI Scale), never an error.
  return kParamTable[0];
}

/** The points of "Target Level dB": (value in dB, normalized position). */
inline constexpr double kTargetLevelPoints[][2] = {
    {-72.0, 0.0}, {-36.0, 1.0 / 6.0}, {-24.0, 1.0 / 3.0}, {0.0, 1.0}};

/** The VU meter scale: (dB, needle position). */
inline constexpr double kVUScalePoints[][2] = {{-20, 0},  {-10, 0.11}, {-7, 0.25}, {-6, 0.33}, {-5, 0.42},
                                               {-4, 0.5}, {-3, 0.58},  {-2, 0.66}, {-1, 0.73}, {0, 0.8},
                                               {1, 0.87}, {2, 0.93},   {3, 1}};

/** The menu-only parameter "Fixed GUI Scale": its entries for the values 0 to 10, default 2. */
inline constexpr const char* kFixedGUIScales[] = {"50%",  "75%",  "100%", "125%", "150%", "175%",
                                                  "200%", "225%", "250%", "275%", "300%"};
// Value 2 is "100%", which FixedGUIScale maps to 1.0.
inline constexpr int kFixedGUIScaleDefault = 2;

} // namespace ferrolun2
