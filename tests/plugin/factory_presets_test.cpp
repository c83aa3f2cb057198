// The values of the fourteen factory presets.
#include "plugin_fixture.h"

#include "presets/preset_records.h"

#include <gtest/gtest.h>

#include <array>

namespace ferrolun2::test
{
namespace
{

// Link A/R, Attack ms, Release ms, Auto Release, Noise Level dB, Link Min/Max, Min Gain dB,
// Max Gain dB, Idle Gain dB, PreDelay, PreFilter Mode, LowCut Hz, HighCut Hz, Filter Focus.
constexpr std::array<int, 14> kColumns = {kLinkAR,     kAttack_ms,  kRelease_ms, kAutoRel,     kNoiseLevel_db,
                                          kLinkMinMax, kMinGain_db, kMaxGain_db, kIdleGain_db, kPreDelay,
                                          kPreFilter,  kLC_hz,      kHC_hz,      kFilterFocus};

struct FactoryPreset
{
  const char* name;
  std::array<double, 14> values;
};

const FactoryPreset kFactoryPresets[] = {
    {"Init", {0, 100, 2000, 1, -30, 1, -6, 6, 0, 0, 0, 300, 3400, 0}},
    {"Vocal Ride Slow", {0, 100, 2500, 0, -30, 1, -6, 6, 0, 0, 5, 300, 3400, 0}},
    {"Vocal Ride Fast", {0, 1, 2500, 0, -30, 1, -6, 6, 0, 0, 5, 300, 3400, 0}},
    {"Vocal Focus Fast", {0, 1, 300, 0, -30, 1, -6, 6, 0, 0, 5, 300, 3400, 1}},
    {"Vocal Focus Steady", {0, 10, 2000, 1, -30, 1, -6, 6, 0, 0, 5, 300, 3400, 1}},
    {"Vocal Focus Slow", {1, 2000, 2000, 0, -30, 1, -6, 6, 0, 0, 5, 300, 3400, 1}},
    {"Dialog Focus Fast", {0, 1, 300, 0, -30, 1, -6, 6, 0, 0, 4, 300, 3400, 1}},
    {"Dialog Focus Steady", {0, 10, 2000, 1, -30, 1, -6, 6, 0, 0, 4, 300, 3400, 1}},
    {"Dialog Focus Slow", {1, 2000, 2000, 0, -30, 1, -6, 6, 0, 0, 4, 300, 3400, 1}},
    {"Bass Slow", {0, 10, 5000, 0, -30, 1, -12, 12, 0, 1, 6, 100, 750, 0}},
    {"Bass Fast", {0, 1, 5000, 0, -30, 1, -6, 6, 0, 1, 6, 100, 750, 0}},
    {"Bass Slow Live", {0, 10, 5000, 0, -30, 1, -12, 12, 0, 0, 6, 100, 750, 0}},
    {"Bass Fast Live", {0, 1, 5000, 0, -30, 1, -6, 6, 0, 0, 6, 100, 750, 0}},
    {"Gain Stage", {1, 3000, 3000, 0, -72, 1, -12, 12, 0, 0, 0, 100, 750, 0}},
};

// The parameters no preset lists keep their defaults: GUI Scale, Toggle Tooltips, Out:Gain,
// Power Off/On, Target Level dB, Output Gain dB, VUMeter Mode, Gain Automation Mode, Side Chain Mode,
// Online Update Check.
const std::pair<int, double> kDefaults[] = {
    {kGUIScale, 1.0},         {kTooltips, 1},         {kAutomationGain_db, 0.0}, {kPower, 1},
    {kTargetLevel_db, -18.0}, {kOutputGain_db, 0.0},  {kVUMeterMode, 0},         {kGainAutomationMode, 0},
    {kSideChainMode, 0},      {kOnlineUpdateCheck, 1}};

// Each preset's chunk is recalled whole over parameters that all hold other values.
TEST(FactoryPresets, HoldTheirValuesAndTheDefaultsOfEveryOtherParameter)
{
  const auto plugin = MakePlugin();
  const auto& list = plugin->mPresetLists.mFactoryPresets;
  ASSERT_EQ(list.size(), std::size(kFactoryPresets));
  plugin->mPresetParamsOnly = false;
  for (size_t p = 0; p < list.size(); ++p)
  {
    const FactoryPreset& expected = kFactoryPresets[p];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(list[p]->mName, expected.name);
    for (int i = 0; i < kParamCount; ++i) plugin->GetParam(i)->SetNormalized(0.77);
    CopyPresetToSlot0(*plugin, *list[p]);
    ASSERT_TRUE(plugin->RecallPreset(0));
    for (size_t c = 0; c < kColumns.size(); ++c)
      EXPECT_EQ(plugin->GetParam(kColumns[c])->Value(), expected.values[c]) << "parameter " << kColumns[c];
    for (const auto& [index, value] : kDefaults)
      EXPECT_EQ(plugin->GetParam(index)->Value(), value) << "parameter " << index;
  }
}

} // namespace
} // namespace ferrolun2::test
