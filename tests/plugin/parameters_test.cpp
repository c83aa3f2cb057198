// The 24 host parameters as InitParameters defines them, and the menu-only parameter.
#include "plugin_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ferrolun2::test
{
namespace
{

TEST(Parameters, EveryParameterStartsAtItsDefaultAndItsMirrorAgrees)
{
  const auto plugin = MakePlugin();
  // The loop covers every host parameter, checking its name, default, current value, mirror, label
  // and group against the table that ParamInfoAt reads.
  ASSERT_EQ(plugin->NParams(), kParamCount);
  for (int i = 0; i < kParamCount; ++i)
  {
    const iplug::IParam& p = *plugin->GetParam(i);
    const ParamInfo& info = ParamInfoAt(i);
    EXPECT_EQ(p.GetName(), info.name) << i;
    EXPECT_EQ(p.GetDefault(), info.defaultValue) << info.name;
    EXPECT_EQ(p.Value(), info.defaultValue) << info.name;
    EXPECT_EQ(plugin->MirrorValue(i), info.defaultValue) << info.name;
    EXPECT_EQ(p.GetLabel(), info.label) << info.name;
    EXPECT_EQ(p.GetGroup(), info.group) << info.name;
  }
}

TEST(Parameters, ListsHaveTheirEntriesStepsAndFlags)
{
  const auto plugin = MakePlugin();
  const iplug::IParam& preFilter = *plugin->GetParam(kPreFilter);
  EXPECT_EQ(preFilter.Type(), iplug::IParam::kTypeEnum);
  // Nine steps make ten list entries, 0 to 9, so 9.0 is a valid value with its own text.
  EXPECT_EQ(preFilter.GetStepCount(), 9);
  EXPECT_TRUE(preFilter.GetStepped());
  EXPECT_EQ(preFilter.GetDisplay(3.0), "LowCut-HighCut");
  EXPECT_EQ(preFilter.GetDisplay(9.0), "Unused3"); // an ordinary list value
  EXPECT_EQ(plugin->GetParam(kGainAutomationMode)->GetDisplay(1.0), "Write");
  EXPECT_EQ(plugin->GetParam(kSideChainMode)->GetDisplay(2.0), "Fix");
  EXPECT_EQ(plugin->GetParam(kVUMeterMode)->GetDisplay(1.0), "Out");
  EXPECT_EQ(plugin->GetParam(kPower)->GetDisplay(0.0), "Off");

  // The three editor-only parameters cannot be automated, which leaves 21 of the 24.
  for (const int i : {kGUIScale, kTooltips, kOnlineUpdateCheck})
    EXPECT_FALSE(plugin->GetParam(i)->GetCanAutomate()) << i;
  int automatable = 0;
  for (int i = 0; i < kParamCount; ++i) automatable += plugin->GetParam(i)->GetCanAutomate();
  EXPECT_EQ(automatable, 21);
}

struct Position
{
  int param;
  double value;
  double normalized;
  double tolerance;
};

class NormalizedPositions : public ::testing::TestWithParam<Position>
{
};

// Checks both directions: the value to its position within the row's tolerance, and the position
// back to the value within half a step.
TEST_P(NormalizedPositions, FollowEachParametersShape)
{
  const auto plugin = MakePlugin();
  const Position& c = GetParam();
  const iplug::IParam& p = *plugin->GetParam(c.param);
  EXPECT_NEAR(p.NormalizeValue(c.value), c.normalized, c.tolerance);
  EXPECT_NEAR(p.FromNormalized(c.normalized), c.value, 0.5 * p.GetStep());
}

// Rows that give both a formula and a four-digit decimal pin down the exact shape and its rough
// place: attack 100 ms at sqrt(99/4999) ≈ 0.1407, and low cut 300 Hz at (290/21990)^0.25 ≈ 0.3389.
// The target level is not linear: −36 dB, half its range, sits at 1/6.
INSTANTIATE_TEST_SUITE_P(Table, NormalizedPositions,
                         ::testing::Values(Position{kTargetLevel_db, -18.0, 0.5, 1e-12},
                                           Position{kTargetLevel_db, -72.0, 0.0, 0.0},
                                           Position{kTargetLevel_db, -36.0, 1.0 / 6.0, 1e-12},
                                           Position{kTargetLevel_db, -24.0, 1.0 / 3.0, 1e-12},
                                           Position{kTargetLevel_db, 0.0, 1.0, 0.0},
                                           Position{kAttack_ms, 100.0, std::sqrt(99.0 / 4999.0), 1e-12},
                                           Position{kAttack_ms, 100.0, 0.1407, 1e-4},
                                           Position{kLC_hz, 300.0, std::pow(290.0 / 21990.0, 0.25), 1e-12},
                                           Position{kLC_hz, 300.0, 0.3389, 1e-4},
                                           Position{kGUIScale, 1.0, 0.2, 1e-12},
                                           Position{kOutputGain_db, 0.0, 0.5, 0.0},
                                           Position{kAutomationGain_db, -24.0, 0.0, 0.0}));

TEST(Parameters, TheMiddleOfTheLowCutTravelIs1384Hz)
{
  const auto plugin = MakePlugin();
  // 10 + 0.5^4 * 21990 = 1384.375, snapped to the parameter's 1 Hz step only when stepped.
  EXPECT_DOUBLE_EQ(plugin->GetParam(kLC_hz)->FromNormalized(0.5), 1384.375);
}

TEST(Parameters, FixedGUIScaleIsAMenuOnlyParameter)
{
  const auto plugin = MakePlugin();
  ASSERT_EQ(plugin->mMenuParams.size(), 1u);
  EXPECT_EQ(plugin->mMenuParamsFirstCommand, kCmdFixedGUIScale);
  const iplug::IParam& fixed = *plugin->mMenuParams[0];
  EXPECT_EQ(fixed.GetName(), "Fixed GUI Scale");
  // The default 2.0 is the third entry, which the fixed-scale command turns into a scale of 1.0.
  EXPECT_EQ(fixed.Value(), 2.0);
  EXPECT_EQ(fixed.NDisplayTexts(), 11);
  EXPECT_EQ(fixed.GetDisplay(0.0), "50%");
  EXPECT_EQ(fixed.GetDisplay(10.0), "300%");
  // Being menu-only, it appears under no index of the host parameters.
  for (int i = 0; i < plugin->NParams(); ++i) EXPECT_NE(plugin->GetParam(i)->GetName(), "Fixed GUI Scale");
}

TEST(Parameters, TextsParseBackWithOrWithoutTheLabel)
{
  const auto plugin = MakePlugin();
  const iplug::IParam& target = *plugin->GetParam(kTargetLevel_db);
  double v = 0.0;
  ASSERT_TRUE(target.StringToValue(target.GetDisplay(-20.5).c_str(), v));
  EXPECT_DOUBLE_EQ(v, -20.5);
  // The label is accepted written as "db", with or without a space before it.
  ASSERT_TRUE(target.StringToValue("-20.5 db", v));
  EXPECT_DOUBLE_EQ(v, -20.5);
  ASSERT_TRUE(target.StringToValue("-12db", v));
  EXPECT_DOUBLE_EQ(v, -12.0);
  EXPECT_FALSE(target.StringToValue("-12 Hz", v)) << "another unit is not this parameter's";
  EXPECT_FALSE(target.StringToValue("nan", v));
  ASSERT_TRUE(target.StringToValue("-100", v));
  // A number below the range is accepted and limited to the lowest value, −72 dB.
  EXPECT_EQ(v, -72.0) << "out of range is limited to the range";
  ASSERT_TRUE(plugin->GetParam(kPreFilter)->StringToValue("Vocal", v));
  // A list parameter parses an entry's text to that entry's index.
  EXPECT_EQ(v, 5.0);
}

} // namespace
} // namespace ferrolun2::test
