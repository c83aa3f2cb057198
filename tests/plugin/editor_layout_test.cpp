// The editor's panel: every control where the layout puts it, the control states that follow the
// settings, and the needles and lights that follow the engine.
#include "editor_fixture.h"

#include "controls/ib_info_menu_kv.h"
#include "controls/ib_preset_menu_kv.h"
#include "editor/meter_scale.h"
#include "framework/graphics/control_bases.h"
#include "resources/panel_layout.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <thread>

namespace ferrolun2::test
{
namespace
{

using iplug::igraphics::IControl;
using iplug::igraphics::IRect;

// One row per control of the editor, in the order the layout adds them; the list must hold exactly
// as many rows as the editor has controls, so a control added to the layout needs a row at its
// place.
struct Row
{
  // The control's position in the editor's list, as At() takes it.
  int index;
  IRect bounds; // where the artwork has it
  // The parameter the control is bound to, or -1 for controls bound to none (background, needles,
  // glass, lights, menus).
  int param;
  const char* tooltip;
  // Only the two menus carry a tag; every other control keeps the default -1.
  int tag = -1;
};

namespace art = ferrolun2::art;

// A rectangle at a spot of the artwork; the sizes not in the artwork's geometry are its bitmaps' frames.
IRect Box(art::Spot at, double w, double h)
{
  // The spot is the top left corner and w, h are added to it: a spot at (10, 20) with w 34 and h
  // 32 gives {10, 20, 44, 52}. With w and h of 0 the rectangle is empty, as for the hidden
  // holders.
  return {float(at.x), float(at.y), float(at.x + w), float(at.y + h)};
}

// The hidden parameter holders all sit as empty rectangles at the panel's origin.
constexpr art::Spot kCorner{0, 0};
constexpr double kKnob = art::kKnobSize, kLink = art::kLinkSize, kLed = art::kLedSize;
constexpr double kButtonW = art::kButtonWidth, kButtonH = art::kButtonHeight;

// The hidden parameter holders (0 to 3) and the background (4) come first.
const std::vector<Row> kRows = {
    {0, Box(kCorner, 0, 0), kGUIScale, ""},
    {1, Box(kCorner, 0, 0), kTooltips, ""},
    {2, Box(kCorner, 0, 0), kOnlineUpdateCheck, ""},
    {3, Box(kCorner, 0, 0), kAutomationGain_db, ""},
    {4, Box(kCorner, art::kPanelWidth, art::kPanelHeight), -1, ""},
    {5, Box(art::kPowerSwitch, 34, 32), kPower, "Power on/off"},
    {6, Box(art::kAutomationMenu, 23, 23), kGainAutomationMode, "Automation data off/write/read"},
    {7, Box(art::kSideChainMenu, 47, 20), kSideChainMode, "Side chain off/follow/fix"},
    {8, Box(art::kLinkAttackRelease, kLink, kLink), kLinkAR, "Link attack/release off/on"},
    {9, Box(art::kAttackKnob, kKnob, kKnob), kAttack_ms, "Attack"},
    {10, Box(art::kReleaseKnob, kKnob, kKnob), kRelease_ms, "Release"},
    {11, Box(art::kAutoReleaseButton, kButtonW, kButtonH), kAutoRel, "Auto release off/on"},
    {12, Box(art::kTargetFader, art::kFaderWidth, art::kFaderTrackHeight), kTargetLevel_db, "Target level"},
    {13, Box(art::kOutputFader, art::kFaderWidth, art::kFaderTrackHeight), kOutputGain_db, "Output gain"},
    {14, Box(art::kNoiseKnob, kKnob, kKnob), kNoiseLevel_db, "Noise level"},
    {15, Box(art::kLinkMinMax, kLink, kLink), kLinkMinMax, "Link min/max"},
    {16, Box(art::kMinGainKnob, kKnob, kKnob), kMinGain_db, "Minimum gain reduction"},
    {17, Box(art::kMaxGainKnob, kKnob, kKnob), kMaxGain_db, "Maximum gain reduction"},
    {18, Box(art::kIdleKnob, kKnob, kKnob), kIdleGain_db, "Idle gain"},
    {19, Box(art::kPreDelayButton, kButtonW, kButtonH), kPreDelay, "Pre-delay off/on"},
    {20, Box(art::kFilterMenu, 62, 21), kPreFilter, "Pre-filter menue"},
    {21, Box(art::kLowCutKnob, kKnob, kKnob), kLC_hz, "LC frequency"},
    {22, Box(art::kHighCutKnob, kKnob, kKnob), kHC_hz, "HC frequency"},
    {23, Box(art::kFocusButton, kButtonW, kButtonH), kFilterFocus, "Filter focus off/on"},
    {24, Box(art::kMeterModeSwitch, 40, 17), kVUMeterMode, ""},
    {25, Box(art::kTargetReadout, art::kReadoutWidth, art::kReadoutHeight), kTargetLevel_db, ""},
    {26, Box(art::kLeftNeedles, art::kNeedleWidth, art::kNeedleHeight), -1, ""},
    {27, Box(art::kLeftNeedles, art::kNeedleWidth, art::kNeedleHeight), -1, ""},
    {28, Box(art::kLeftNeedles, art::kNeedleWidth, art::kNeedleHeight), -1, ""},
    {29, Box(art::kLeftGlass, art::kGlassWidth, art::kGlassHeight), -1, ""},
    {30, Box(art::kMeterModeSwitch, 40, 17), kVUMeterMode, "Toggles in/out meter"},
    {31, Box(art::kClipLed, kLed, kLed), -1, "Lights if signal is above 0dB"},
    {32, Box(art::kRightNeedles, art::kNeedleWidth, art::kNeedleHeight), -1, ""},
    {33, Box(art::kMinGainReadout, art::kReadoutWidth, art::kReadoutHeight), kMinGain_db, ""},
    {34, Box(art::kMaxGainReadout, art::kReadoutWidth, art::kReadoutHeight), kMaxGain_db, ""},
    {35, Box(art::kRightGlass, art::kGlassWidth, art::kGlassHeight), -1, ""},
    {36, Box(art::kRightGlass, art::kGlassWidth, art::kGlassHeight), -1, ""},
    {37, Box(art::kIdleLed, kLed, kLed), -1, "Lights if processor is idle"},
    {38, Box(art::kRideLed, kLed, kLed), -1, "Lights if processor is riding"},
    // The preset bar: its menu area starts left of the drawn name box, and ends with the next button.
    {39,
     IRect{226, float(art::kNextPreset.y), float(art::kNextPreset.x + 24), float(art::kNextPreset.y + 24)},
     -1, "Preset menu", Ferrolun2::kPresetMenuTag},
    {40, Box(art::kPluginMenu, 24, 24), -1, "Plugin info and options", Ferrolun2::kInfoMenuTag},
    {41, Box(art::kUpdateIcon, 12, 24), -1, "Click to check for updates"},
};

using EditorLayout = EditorFixture;

// Each row is checked against the control at its index, so a control moved in the layout fails
// here with the row's index in the trace.
TEST_F(EditorLayout, EveryControlStandsWhereTheArtworkHasIt)
{
  ASSERT_EQ(g->ControlCount(), static_cast<int>(kRows.size()));
  for (const Row& row : kRows)
  {
    SCOPED_TRACE(row.index);
    const IControl* c = At(row.index);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetRect(), row.bounds);
    EXPECT_EQ(c->GetParamIdx(), row.param);
    EXPECT_EQ(c->GetTag(), row.tag);
    // The preset menu rewrites its tooltip with the preset's name.
    if (std::string(row.tooltip) != "Preset menu")
    {
      EXPECT_EQ(c->GetTooltip(), row.tooltip);
    }
  }
  // The preset menu must be of the preset menu class for its three inner areas to be checked: the
  // drawn name box and the previous and next buttons, both 24 by 24.
  const auto* presets = dynamic_cast<IBPresetMenuKV*>(g->ControlByTag(Ferrolun2::kPresetMenuTag));
  ASSERT_NE(presets, nullptr);
  EXPECT_EQ(presets->mNameArea,
            (IRect{float(art::kPresetNameLeftTop.x), float(art::kPresetNameLeftTop.y),
                   float(art::kPresetNameRightBottom.x), float(art::kPresetNameRightBottom.y)}));
  EXPECT_EQ(presets->mPrevRect, Box(art::kPreviousPreset, 24, 24));
  EXPECT_EQ(presets->mNextRect, Box(art::kNextPreset, 24, 24));
  EXPECT_NE(dynamic_cast<IBInfoMenuKV*>(g->ControlByTag(Ferrolun2::kInfoMenuTag)), nullptr);
  // The corner resizer is a square of the resizer size at the bottom right: its top left is the
  // panel size less that size on each axis.
  const double resizerAt = art::kResizerSize;
  EXPECT_EQ(g->GetCornerResizer()->GetRect(),
            Box({art::kPanelWidth - resizerAt, art::kPanelHeight - resizerAt}, resizerAt, resizerAt));
  // 626 by 504 is the editor's size in its own units; the scale test below expects the same width
  // at a draw scale of 2.
  EXPECT_EQ(g->Width(), 626);
  EXPECT_EQ(g->Height(), 504);
}

// The plug-in keeps the indices of the controls it updates itself; each must equal the index of
// that control's row above, so reordering the layout means moving these members too. A failure
// prints the pair's position in this list.
TEST_F(EditorLayout, TheMembersNameTheControlsOtherCodeFeeds)
{
  const Ferrolun2& p = *plugin;
  const std::vector<std::pair<int, int>> members = {
      {p.mReleaseKnobIndex, 10}, {p.mAutoReleaseSwitchIndex, 11},
      {p.mLowCutKnobIndex, 21},  {p.mHighCutKnobIndex, 22},
      {p.mNoiseNeedleIndex, 26}, {p.mPeakNeedleIndex, 27},
      {p.mLevelNeedleIndex, 28}, {p.mLeftGlassIndex, 29},
      {p.mClipLedIndex, 31},     {p.mGainNeedleIndex, 32},
      {p.mRightGlassIndex, 35},  {p.mRightGlassInactiveIndex, 36},
      {p.mIdleLedIndex, 37},     {p.mRideLedIndex, 38}};
  for (size_t i = 0; i < members.size(); ++i) EXPECT_EQ(members[i].first, members[i].second) << i;
  EXPECT_TRUE(p.mLayoutDone);
}

// Laying out the same context again must replace the controls, not add a second set: the count
// stays the same.
TEST_F(EditorLayout, ASecondLayoutOfTheSameContextLeavesOneSetOfControls)
{
  const int count = g->ControlCount();
  plugin->LayoutFunction(g);
  EXPECT_EQ(g->ControlCount(), count);
}

// The scale is set and announced before the editor exists, so the editor must take it from the
// parameter when it opens; only the draw scale changes, not the width.
TEST(EditorScale, TheEditorOpensAtTheCurrentGUIScale)
{
  PluginPtr plugin = MakePlugin();
  plugin->GetParam(kGUIScale)->Set(2.0);
  plugin->OnParamChange(kGUIScale, iplug::kSourceUI, -1);
  iplug::igraphics::IGraphics* g = plugin->OpenEditor();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetDrawScale(), 2.f);
  EXPECT_EQ(g->Width(), 626);
  plugin->CloseEditor();
}

// Rows 24 and 30 both stand at the meter mode switch and are bound to the same parameter; a click
// there sets the parameter, and both controls must show the new value.
TEST_F(EditorLayout, ClickingTheMeterSwitchTogglesTheMeterModeAndBothSwitchesFollow)
{
  ASSERT_EQ(plugin->GetParam(kVUMeterMode)->Value(), 0.0);
  Click(278, 156);
  EXPECT_EQ(plugin->GetParam(kVUMeterMode)->Value(), 1.0);
  EXPECT_EQ(At(24)->GetValue(), 1.0) << "the drawn switch under the glass";
  EXPECT_EQ(At(30)->GetValue(), 1.0);
}

// --- control states that follow the settings

void Set(Ferrolun2& plugin, int param, double value)
{
  // Sets the value and announces it as the host would, on the calling thread; the tests below use
  // this for every setting.
  plugin.GetParam(param)->Set(value);
  plugin.OnParamChange(param, iplug::kSourceHost, -1);
}

// A pre-filter mode and which of the low cut knob, the high cut knob and the release controls stay
// usable in it.
struct PreFilterCase
{
  int mode;
  bool lowCut, highCut, release;
};

class EditorPreFilterState : public EditorFixture, public ::testing::WithParamInterface<PreFilterCase>
{
};

TEST_P(EditorPreFilterState, GreysTheControlsTheModeDoesNotUse)
{
  const PreFilterCase& c = GetParam();
  Set(*plugin, kPreFilter, c.mode);
  EXPECT_EQ(At(plugin->mLowCutKnobIndex)->IsInactive(), !c.lowCut);
  EXPECT_EQ(At(plugin->mHighCutKnobIndex)->IsInactive(), !c.highCut);
  EXPECT_EQ(At(plugin->mReleaseKnobIndex)->IsInactive(), !c.release);
  EXPECT_EQ(At(plugin->mAutoReleaseSwitchIndex)->IsInactive(), !c.release);
}

// Mode 1 leaves only the low cut knob, mode 2 only the high cut knob, mode 3 both; modes 0, 4, 5
// and 9 grey both cut knobs, and mode 6 greys the release knob and the auto release switch as
// well.
INSTANTIATE_TEST_SUITE_P(
    Modes, EditorPreFilterState,
    ::testing::Values(PreFilterCase{0, false, false, true}, PreFilterCase{1, true, false, true},
                      PreFilterCase{2, false, true, true}, PreFilterCase{3, true, true, true},
                      PreFilterCase{4, false, false, true}, PreFilterCase{5, false, false, true},
                      PreFilterCase{6, false, false, false}, PreFilterCase{9, false, false, true}));

using EditorState = EditorFixture;

// The greying must follow the mode now set, not the mode before: leaving mode 6 for mode 1 gives
// the release controls back.
TEST_F(EditorState, BassThenLowCutGivesTheReleaseControlsBackAndKeepsHighCutGrey)
{
  Set(*plugin, kPreFilter, 6);
  Set(*plugin, kPreFilter, 1);
  EXPECT_FALSE(At(plugin->mReleaseKnobIndex)->IsInactive());
  EXPECT_FALSE(At(plugin->mAutoReleaseSwitchIndex)->IsInactive());
  EXPECT_FALSE(At(plugin->mLowCutKnobIndex)->IsInactive());
  EXPECT_TRUE(At(plugin->mHighCutKnobIndex)->IsInactive());
}

// Power off swaps the right meter's glass, control 35 hidden and 36 shown; meter mode 1 hides the
// noise needle, and mode 0 shows it again.
TEST_F(EditorState, PowerSwapsTheGlassOfTheRightMeterAndMeterModeTheNoiseNeedle)
{
  EXPECT_FALSE(At(plugin->mRightGlassIndex)->IsHidden());
  EXPECT_TRUE(At(plugin->mRightGlassInactiveIndex)->IsHidden());
  Set(*plugin, kPower, 0);
  EXPECT_TRUE(At(plugin->mRightGlassIndex)->IsHidden());
  EXPECT_FALSE(At(plugin->mRightGlassInactiveIndex)->IsHidden());

  EXPECT_FALSE(At(plugin->mNoiseNeedleIndex)->IsHidden());
  Set(*plugin, kVUMeterMode, 1);
  EXPECT_TRUE(At(plugin->mNoiseNeedleIndex)->IsHidden());
  Set(*plugin, kVUMeterMode, 0);
  EXPECT_FALSE(At(plugin->mNoiseNeedleIndex)->IsHidden());
}

// Tooltips follow the parameter whether the change was announced by the host and then the UI, or
// by the UI alone.
TEST_F(EditorState, TooltipsFollowTheParameter)
{
  Set(*plugin, kTooltips, 0);
  plugin->OnParamChange(kTooltips, iplug::kSourceUI, -1);
  EXPECT_FALSE(g->TooltipsEnabled());
  plugin->GetParam(kTooltips)->Set(1);
  plugin->OnParamChange(kTooltips, iplug::kSourceUI, -1);
  EXPECT_TRUE(g->TooltipsEnabled());
}

// The join finishes the change before anything is checked; the controls change only when the
// periodic update runs on the editor's thread.
TEST_F(EditorState, AChangeFromAnotherThreadReachesTheControlsAtTheNextTick)
{
  std::thread([&] { Set(*plugin, kPower, 0); }).join();
  EXPECT_FALSE(At(plugin->mRightGlassIndex)->IsHidden()) << "not touched off the editor's thread";
  plugin->OnPeriodicUpdate();
  EXPECT_TRUE(At(plugin->mRightGlassIndex)->IsHidden());
}

TEST_F(EditorState, AHostValueSetOnAnotherThreadIsShownAtTheNextTick)
{
  const double before = At(9)->GetValue();
  std::thread([&] { Set(*plugin, kAttack_ms, 500.0); }).join();
  EXPECT_EQ(At(9)->GetValue(), before) << "not touched off the editor's thread";
  plugin->OnPeriodicUpdate();
  // A knob shows the parameter's normalized value, not the 500 ms itself.
  EXPECT_DOUBLE_EQ(At(9)->GetValue(), plugin->GetParam(kAttack_ms)->GetNormalized());
}

// Settings made while no editor is open are applied by the layout when the editor opens.
TEST(EditorStateClosed, ChangesBeforeTheEditorOpensAreShownWhenItOpens)
{
  PluginPtr plugin = MakePlugin();
  Set(*plugin, kPreFilter, 6);
  Set(*plugin, kPower, 0);
  iplug::igraphics::IGraphics* g = plugin->OpenEditor();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->ControlAt(plugin->mReleaseKnobIndex)->IsInactive());
  EXPECT_TRUE(g->ControlAt(plugin->mRightGlassIndex)->IsHidden());
  plugin->CloseEditor();
}

// --- needles and lights

TEST(MeterScaleLookup, MapsDecibelsThroughThePoints)
{
  // A scale with no points gives 0; with one point it gives that point's position below and above
  // it, so lookups are held at the ends.
  MeterScale empty;
  EXPECT_EQ(empty.Lookup(0.0), 0.0);
  MeterScale one;
  one.AddPoint(-3.0, 0.4);
  EXPECT_EQ(one.Lookup(-50.0), 0.4);
  EXPECT_EQ(one.Lookup(10.0), 0.4);

  PluginPtr plugin = MakePlugin();
  const MeterScale& vu = plugin->mMeterScale;
  EXPECT_EQ(vu.NumPoints(), 13);
  const double inf = std::numeric_limits<double>::infinity();
  // 0 dB stands at 0.8; -20 dB and anything lower, down to silence, at 0; +3 dB and anything
  // higher at 1.0. The tolerance of 1e-12 asks for these exact positions.
  const std::vector<std::pair<double, double>> cases = {
      {0.0, 0.8}, {-4.5, 0.46}, {-20.0, 0.0},  {-30.0, 0.0},   {-inf, 0.0},
      {3.0, 1.0}, {9.0, 1.0},   {-10.0, 0.11}, {-15.0, 0.055}, {2.5, 0.965}};
  for (const auto& [db, position] : cases) EXPECT_NEAR(vu.Lookup(db), position, 1e-12) << db;
}

// The settings of a case, the engine values it publishes (levels and gain in dB, idle and clip as
// given) and the control values expected from them.
struct MeterCase
{
  const char* what;
  double power, meterMode, target, noise, minGain, maxGain;
  double inLevel, inPeak, outLevel, outPeak, gain, idle, clip;
  // Expected control values: level, hold, noise needles, gain needle, clip, idle, ride LEDs.
  double level, hold, noiseNeedle, gainNeedle, clipLed, idleLed, rideLed;
};

class EditorMeters : public EditorFixture, public ::testing::WithParamInterface<MeterCase>
{
protected:
  // Levels and gain are stored as linear amplitudes, 10 to the power of dB / 20: -20 dB is stored
  // as 0.1, and silence (-infinity) as 0.
  void Publish(const MeterCase& c)
  {
    GainRider& r = plugin->mRider;
    const auto lin = [](double db) { return std::pow(10.0, db / 20.0); };
    r.mInputLevel_db.StoreLinear(lin(c.inLevel));
    r.mInputPeak_db.StoreLinear(lin(c.inPeak));
    r.mOutputLevel_db.StoreLinear(lin(c.outLevel));
    r.mOutputPeak_db.StoreLinear(lin(c.outPeak));
    r.mGain_db.StoreLinear(lin(c.gain));
    r.mIdleIndicator.store(c.idle);
    r.mClipIndicator.store(c.clip);
  }
};

TEST_P(EditorMeters, NeedlesAndLightsFollowTheEngine)
{
  const MeterCase& c = GetParam();
  Set(*plugin, kPower, c.power);
  Set(*plugin, kVUMeterMode, c.meterMode);
  Set(*plugin, kTargetLevel_db, c.target);
  Set(*plugin, kNoiseLevel_db, c.noise);
  Set(*plugin, kLinkMinMax, 0);
  Set(*plugin, kMinGain_db, c.minGain);
  Set(*plugin, kMaxGain_db, c.maxGain);
  Publish(c);
  // The meters are updated only when they are due; the update must clear the flag, as the last
  // check asks.
  plugin->mMetersDue = true;
  plugin->OnPeriodicUpdate();

  const Ferrolun2& p = *plugin;
  EXPECT_NEAR(At(p.mLevelNeedleIndex)->GetValue(), c.level, 1e-9);
  EXPECT_NEAR(At(p.mPeakNeedleIndex)->GetValue(), c.hold, 1e-9);
  EXPECT_NEAR(At(p.mNoiseNeedleIndex)->GetValue(), c.noiseNeedle, 1e-9);
  EXPECT_NEAR(At(p.mGainNeedleIndex)->GetValue(), c.gainNeedle, 1e-9);
  EXPECT_NEAR(At(p.mClipLedIndex)->GetValue(), c.clipLed, 1e-9);
  EXPECT_NEAR(At(p.mIdleLedIndex)->GetValue(), c.idleLed, 1e-9);
  EXPECT_NEAR(At(p.mRideLedIndex)->GetValue(), c.rideLed, 1e-9);
  EXPECT_FALSE(plugin->mMetersDue);
}

// Silence in dB, which Publish stores as a linear 0.
const double kSilence = -std::numeric_limits<double>::infinity();

// The expected needles fit the VU scale at level minus target: in "at target" the input -18
// against target -18 is 0 dB, position 0.8, and the peak -15 is +3 dB, position 1.0. The gain
// needle fits 0.5 + gain / (2 × the larger limit): -3 dB within -3 and +12 gives 0.375. Power off
// puts the gain needle and both process lights at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorMeters,
    ::testing::Values(
        // power, mode, target, noise, min, max | in, inPeak, out, outPeak, gain, idle, clip | expected
        MeterCase{"at target", 1,    0,   -18, -30, -6,  6,   -18, -15,  -20, -10,
                  0,           0.25, 0.5, 0.8, 1.0, 0.0, 0.5, 0.5, 0.25, 0.75},
        MeterCase{"silent input, noise -10",
                  1,
                  0,
                  -18,
                  -10,
                  -6,
                  6,
                  kSilence,
                  -144,
                  -20,
                  -10,
                  6,
                  0,
                  0,
                  0.0,
                  0.0,
                  0.11,
                  1.0,
                  0.0,
                  0.0,
                  1.0},
        MeterCase{"out mode", 1, 1, -18, -30, -6,  6,   -18, -18, -18, -38,
                  -8,         1, 0, 0.8, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0},
        MeterCase{"limits -3 +12", 1,   0,   -18, -30, -3, 12, -18, -18, -18, -18, -3, 0, 1, 0.8, 0.8, 0.0,
                  0.375,           1.0, 0.0, 1.0},
        MeterCase{"limits at 0", 1,   0,   -18, -30, 0,   0,  -18, -18, -18, -18, 0, 0, 0,
                  0.8,           0.8, 0.0, 0.0, 0.0, 0.0, 1.0},
        MeterCase{"power off", 0,    0, -18, -30, -6,  6,   -18, -18, -18, -18,
                  6,           0.25, 1, 0.8, 0.8, 0.0, 0.0, 1.0, 0.0, 0.0}),
    [](const auto& test)
    {
      // Test names may hold only letters, digits and underscores, so every other character becomes
      // one: "limits -3 +12" becomes "limits__3__12".
      std::string name = test.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// The first update shows the engine's values and the tick handles it; the second update publishes
// the same values and must leave the level needle and the clip light untouched.
TEST_F(EditorLayout, AMeterValueThatDidNotChangeIsNotRedrawn)
{
  plugin->mMetersDue = true;
  plugin->OnPeriodicUpdate();
  Tick();
  plugin->mMetersDue = true;
  plugin->OnPeriodicUpdate();
  EXPECT_FALSE(At(plugin->mLevelNeedleIndex)->IsDirty());
  EXPECT_FALSE(At(plugin->mClipLedIndex)->IsDirty());
}

} // namespace
} // namespace ferrolun2::test
