// What a parameter change or a command does to the mirrors, the linked parameters and the engine.
#include "plugin_fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

using iplug::ParamSource;
using namespace Steinberg;

namespace ferrolun2::test
{
namespace
{

/** A change as the framework makes it: the parameter takes the value, then the plug-in hears of it. */
void Change(Ferrolun2& plugin, int index, double value, ParamSource source = iplug::kSourceHost)
{
  // The value is set before OnParamChange runs, so the plug-in reads the new value from the
  // parameter, as it does under the framework. The source defaults to the host.
  plugin.GetParam(index)->Set(value);
  plugin.OnParamChange(index, source, -1);
}

// Commands share OnParamChange with the parameters: the command's id stands as the index, the
// editor is the source, and no parameter value is set.
void Command(Ferrolun2& plugin, int command)
{
  plugin.OnParamChange(command, iplug::kSourceUI, -1);
}

// One row holds the parameter, the source of the change, the new value, and whether the mirror is
// expected to take it.
struct SourceCase
{
  int param;
  ParamSource source;
  double value;
  bool applied;
};

class SourceFilter : public ::testing::TestWithParam<SourceCase>
{
};

TEST_P(SourceFilter, DecidesWhetherTheMirrorFollows)
{
  const auto plugin = MakePlugin();
  const SourceCase& c = GetParam();
  const double before = plugin->MirrorValue(c.param);
  Change(*plugin, c.param, c.value, c.source);
  // A refused change still leaves the new value in the parameter itself, since Change calls Set
  // first; only the mirror keeps its earlier value.
  EXPECT_EQ(plugin->MirrorValue(c.param), c.applied ? c.value : before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SourceFilter,
    ::testing::Values(
        // Host automation of the editor-only parameters is ignored; the editor and a state apply them.
        SourceCase{kGUIScale, iplug::kSourceHost, 2.0, false},
        SourceCase{kGUIScale, iplug::kSourceUI, 2.0, true},
        SourceCase{kTooltips, iplug::kSourceHost, 0.0, false},
        SourceCase{kTooltips, iplug::kSourceUI, 0.0, true},
        SourceCase{kOnlineUpdateCheck, iplug::kSourceHost, 0.0, false},
        SourceCase{kOnlineUpdateCheck, iplug::kSourcePreset, 0.0, true},
        SourceCase{kOnlineUpdateCheck, iplug::kSourceReset, 0.0, true},
        // Everything else follows the host; no parameter follows the sources above the editor's.
        SourceCase{kTargetLevel_db, iplug::kSourceHost, -30.0, true},
        SourceCase{kTargetLevel_db, iplug::kSourceEditorDelegate, -30.0, false},
        SourceCase{kAttack_ms, iplug::kSourceRecompile, 50.0, false},
        SourceCase{kAttack_ms, iplug::kSourceUnknown, 50.0, false}));

TEST(ParamChange, LinkedPairsFollowEachOtherOnlyWithTheEditorOpen)
{
  const auto plugin = MakePlugin();
  Change(*plugin, kLinkAR, 1.0);
  Change(*plugin, kAttack_ms, 300.0);
  // The default release is 2000 ms, and with no editor open the link moves neither the mirror nor
  // the parameter.
  EXPECT_EQ(plugin->mRelease_ms, 2000.0) << "editor closed: release stays";
  EXPECT_EQ(plugin->GetParam(kRelease_ms)->Value(), 2000.0);

  OpenBareEditor(*plugin);
  // The partner takes the value through its normalised form, so it may differ in the last bits.
  Change(*plugin, kAttack_ms, 400.0);
  EXPECT_DOUBLE_EQ(plugin->mRelease_ms, 400.0);
  // The partner is set through its parameter and its mirror is then read back from it, so both
  // agree exactly even where the value is off in the last bits.
  EXPECT_EQ(plugin->mRelease_ms, plugin->GetParam(kRelease_ms)->Value())
      << "the mirror follows its parameter";
  Change(*plugin, kRelease_ms, 700.0);
  EXPECT_DOUBLE_EQ(plugin->mAttack_ms, 700.0);

  Change(*plugin, kLinkAR, 0.0);
  Change(*plugin, kAttack_ms, 10.0);
  Change(*plugin, kLinkAR, 1.0); // switching on copies attack to release, never the other way
  // With the link switched on again, release takes attack's 10 ms, and attack itself is unchanged.
  EXPECT_EQ(plugin->mRelease_ms, 10.0);
  EXPECT_DOUBLE_EQ(plugin->GetParam(kRelease_ms)->Value(), 10.0);
  EXPECT_EQ(plugin->mAttack_ms, 10.0);
}

// The range set while the link is off, and the range expected once the link is switched on.
struct MinMaxCase
{
  double min, max;
  double expectedMin, expectedMax;
};

class LinkMinMax : public ::testing::TestWithParam<MinMaxCase>
{
};

TEST_P(LinkMinMax, SwitchingOnMirrorsTheRange)
{
  const auto plugin = MakePlugin();
  const MinMaxCase& c = GetParam();
  // The link starts on, as the test below relies on, so it is switched off before the range is
  // set. The editor is opened only afterwards, so that setting min and max does not already move
  // the partner.
  Change(*plugin, kLinkMinMax, 0.0);
  Change(*plugin, kMinGain_db, c.min);
  Change(*plugin, kMaxGain_db, c.max);
  OpenBareEditor(*plugin);
  Change(*plugin, kLinkMinMax, 1.0);
  EXPECT_EQ(plugin->mMinGain_db, c.expectedMin);
  EXPECT_EQ(plugin->mMaxGain_db, c.expectedMax);
  EXPECT_EQ(plugin->GetParam(kMinGain_db)->Value(), c.expectedMin);
  EXPECT_EQ(plugin->GetParam(kMaxGain_db)->Value(), c.expectedMax);
}

// The rows show the minimum leading when it is zero or below: −3 gives −3 and 3, and 0 gives 0 and
// 0. A positive minimum gives way to the maximum: 2 and 9 give −9 and 9.
INSTANTIATE_TEST_SUITE_P(Cases, LinkMinMax,
                         ::testing::Values(MinMaxCase{-3.0, 9.0, -3.0, 3.0}, MinMaxCase{2.0, 9.0, -9.0, 9.0},
                                           MinMaxCase{0.0, 5.0, 0.0, 0.0}));

TEST(ParamChange, MinAndMaxMoveTogetherWhileLinkedAndOpen)
{
  const auto plugin = MakePlugin();
  Change(*plugin, kMinGain_db, -9.0);
  // With the editor closed, the default maximum of 6 dB stays even though the link is on by
  // default.
  EXPECT_EQ(plugin->mMaxGain_db, 6.0) << "editor closed";
  OpenBareEditor(*plugin);
  Change(*plugin, kMinGain_db, -4.5);
  // Each side takes the negated value of the other: −4.5 sets the maximum to 4.5, and 12 sets the
  // minimum to −12.
  EXPECT_EQ(plugin->mMaxGain_db, 4.5);
  Change(*plugin, kMaxGain_db, 12.0);
  EXPECT_EQ(plugin->mMinGain_db, -12.0);
}

TEST(ParamChange, SwitchingTheAutomationModeClearsOnlyTheMirror)
{
  const auto plugin = MakePlugin();
  Change(*plugin, kAutomationGain_db, -7.5);
  EXPECT_EQ(plugin->mAutomationGain_db, -7.5);
  Change(*plugin, kGainAutomationMode, 2.0);
  EXPECT_EQ(plugin->mGainAutomationMode, 2);
  // The mode switch resets only the mirror, to 0 dB; the host parameter keeps −7.5.
  EXPECT_EQ(plugin->mAutomationGain_db, 0.0);
  EXPECT_EQ(plugin->GetParam(kAutomationGain_db)->Value(), -7.5);
}

// A Fixed GUI Scale menu entry and the scale it stands for.
struct ScaleCase
{
  int entry;
  double scale;
};

class FixedGUIScale : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P(FixedGUIScale, SetsTheScaleOfTheEntry)
{
  const auto plugin = MakePlugin();
  // mMenuParams[0] is the Fixed GUI Scale menu parameter. The command reads the entry from it, so
  // it is set first.
  plugin->mMenuParams[0]->Set(GetParam().entry);
  Command(*plugin, kCmdFixedGUIScale);
  EXPECT_EQ(plugin->mGUIScale, GetParam().scale);
  EXPECT_EQ(plugin->GetParam(kGUIScale)->Value(), GetParam().scale);
  EXPECT_TRUE(plugin->mRescalePending);
}

// The scale grows by 0.25 per entry from 0.5: entry 9 gives 0.5 + 9 × 0.25 = 2.75, and entry 10
// gives 3.0.
INSTANTIATE_TEST_SUITE_P(Entries, FixedGUIScale,
                         ::testing::Values(ScaleCase{0, 0.5}, ScaleCase{1, 0.75}, ScaleCase{2, 1.0},
                                           ScaleCase{9, 2.75}, ScaleCase{10, 3.0}));

TEST(ParamChange, GUIScaleCommandsAlwaysAskForARescale)
{
  const auto plugin = MakePlugin();
  ASSERT_EQ(plugin->mGUIScale, 1.0);
  Command(*plugin, kCmdResetGUIScale);
  // Exchange(false) reads and clears the flag in one step, so each later check sees only the next
  // request.
  EXPECT_TRUE(plugin->mRescalePending.Exchange(false)) << "even when the scale is 1.0 already";
  Command(*plugin, kCmdSetMinGUIScale);
  EXPECT_EQ(plugin->mGUIScale, 0.5);
  EXPECT_TRUE(plugin->mRescalePending.Exchange(false));

  // An editor change to the scale the plug-in already has asks for no rescale, while a new scale
  // does.
  Change(*plugin, kGUIScale, 0.5, iplug::kSourceUI);
  EXPECT_FALSE(plugin->mRescalePending) << "the scale it has already";
  Change(*plugin, kGUIScale, 1.5, iplug::kSourceUI);
  EXPECT_TRUE(plugin->mRescalePending);
}

TEST(ParamChange, EditorCommandsWaitForAnOpenEditor)
{
  const auto plugin = MakePlugin();
  Command(*plugin, kCmdShowAbout);
  Command(*plugin, kCmdCheckForUpdate);
  // With no editor open, these commands leave their flags down.
  EXPECT_FALSE(plugin->mAboutPending);
  EXPECT_FALSE(plugin->mUpdateCheckPending);
  OpenBareEditor(*plugin);
  Command(*plugin, kCmdShowAbout);
  Command(*plugin, kCmdCheckForUpdate);
  EXPECT_TRUE(plugin->mAboutPending);
  EXPECT_TRUE(plugin->mUpdateCheckPending);
}

TEST(ParamChange, IndicesWithoutACaseRunOnlyTheLatencyStep)
{
  const auto plugin = MakePlugin();
  plugin->SetHost("Logic Pro");
  plugin->mPreDelay = 1; // as if the look-ahead was switched on without its latency step
  // 24 is the first index past the 24 host parameters. Each index leaves every mirror at its
  // default, apart from kPreDelay set to 1 above, and still runs the latency step.
  for (const int index : {24, 27, 32, 99})
  {
    plugin->OnParamChange(index, iplug::kSourceUI, -1);
    for (int i = 0; i < kParamCount; ++i)
      EXPECT_EQ(plugin->MirrorValue(i), i == kPreDelay ? 1.0 : ParamInfoAt(i).defaultValue);
    // With kPreDelay on, the latency step requests the rider's full look-ahead capacity.
    EXPECT_EQ(plugin->mRequestedLatency, plugin->mRider.LookAheadCapacity());
    EXPECT_EQ(plugin->GetLatency(), plugin->mRider.LookAheadCapacity()) << "host 21 takes it at once";
  }
}

// A host name, and whether that host has its latency reported as soon as the parameter changes.
struct LatencyCase
{
  const char* host;
  bool atOnce;
};

class LatencyStep : public ::testing::TestWithParam<LatencyCase>
{
};

TEST_P(LatencyStep, SwitchingPreDelayReportsWhereTheHostTakesIt)
{
  const auto plugin = MakePlugin();
  plugin->SetHost(GetParam().host);
  Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample64, 256, 48000.0};
  ASSERT_EQ(plugin->setupProcessing(setup), kResultOk);
  Change(*plugin, kPreDelay, 1.0);
  // At 48 kHz the look-ahead is 480 samples, and it is requested whatever the host.
  EXPECT_EQ(plugin->mRequestedLatency, 480);
  // Hosts that do not take it at once keep reporting 0 until a later block or periodic update
  // applies the request.
  EXPECT_EQ(plugin->GetLatency(), GetParam().atOnce ? 480 : 0);
  Change(*plugin, kTargetLevel_db, -20.0); // any other change leaves the latency alone
  EXPECT_EQ(plugin->mRequestedLatency, 480);
  Change(*plugin, kPreDelay, 0.0);
  // Switching it off requests 0, and the reported latency is 0 in every row.
  EXPECT_EQ(plugin->mRequestedLatency, 0);
  EXPECT_EQ(plugin->GetLatency(), 0);
}

INSTANTIATE_TEST_SUITE_P(Hosts, LatencyStep,
                         ::testing::Values(LatencyCase{"Logic Pro X", true},
                                           LatencyCase{"Fruity Loops", true},
                                           LatencyCase{"Studio One by PreSonus", true},
                                           LatencyCase{"Waveform", true}, LatencyCase{"SADiE", true},
                                           LatencyCase{"GarageBand", true}, LatencyCase{"Cubase", false},
                                           LatencyCase{"Ableton Live", false}, LatencyCase{"ProTools", false},
                                           LatencyCase{"Ardour", false}));

/** A host's component handler that records the edits it is told of. */
class HostEdits final : public Vst::IComponentHandler
{
public:
  // queryInterface offers nothing beyond the handler itself and clears the out pointer.
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override
  {
    *obj = nullptr;
    return kNoInterface;
  }
  // The reference counts are fixed, because the handler lives on the test's stack and is never
  // deleted through release.
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  tresult PLUGIN_API beginEdit(Vst::ParamID) override { return kResultOk; }
  tresult PLUGIN_API performEdit(Vst::ParamID id, Vst::ParamValue value) override
  {
    // performEdit carries the normalised value, so the record pairs each parameter index with a
    // normalised value.
    edits.emplace_back(int(id), value);
    return kResultOk;
  }
  tresult PLUGIN_API endEdit(Vst::ParamID) override { return kResultOk; }
  tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }

  std::vector<std::pair<int, double>> edits;
};

// The equal value reaches neither the host nor the controls; another one reaches both. The host is
// told on the way out of its next call on the UI thread.
TEST(ParamChange, SetParamIfChangedLeavesAnEqualValueAlone)
{
  HostEdits host;
  const auto plugin = MakePlugin();
  // setComponentHandler stands for any host call on the UI thread; the plug-in passes its queued
  // edits to the host as such a call returns.
  const auto hostCall = [&] { plugin->setComponentHandler(&host); };
  iplug::igraphics::IGraphics* const g = plugin->OpenEditor();
  ASSERT_NE(g, nullptr);
  iplug::igraphics::IControl* knob = nullptr;
  // Finds the control bound to kRelease_ms, and the loop stops at the first match.
  for (int i = 0; i < g->ControlCount() && !knob; ++i)
    if (g->ControlAt(i)->GetParamIdx() == kRelease_ms) knob = g->ControlAt(i);
  ASSERT_NE(knob, nullptr);
  // The first host call flushes whatever opening the editor queued, and the record is then cleared
  // so that only the calls below count.
  hostCall();
  host.edits.clear();
  knob->PutValue(0.125); // a value the parameter does not have, as in the middle of a drag

  // 2000 ms is release's current value, its default, so this call is an equal value and changes
  // nothing.
  plugin->SetParamIfChanged(kRelease_ms, 2000.0);
  hostCall();
  EXPECT_TRUE(host.edits.empty()) << "the host is not told";
  EXPECT_EQ(knob->GetValue(), 0.125) << "the control is not touched";

  plugin->SetParamIfChanged(kRelease_ms, 1234.0);
  hostCall();
  const double normalized = plugin->GetParam(kRelease_ms)->GetNormalized();
  EXPECT_DOUBLE_EQ(plugin->GetParam(kRelease_ms)->Value(), 1234.0);
  // Exactly one edit reaches the host, with the normalised value, and the control shows the same
  // normalised value.
  EXPECT_EQ(host.edits, (std::vector<std::pair<int, double>>{{kRelease_ms, normalized}}));
  EXPECT_EQ(knob->GetValue(), normalized);
  EXPECT_EQ(plugin->mRelease_ms, 2000.0) << "the caller updates the mirror";

  plugin->SetParamIfChanged(kRelease_ms, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(plugin->GetParam(kRelease_ms)->Value(), 2000.0) << "a NaN is set, as the default";
  plugin->CloseEditor();
  // The handler is detached before the host object on the stack goes out of scope.
  plugin->setComponentHandler(nullptr);
}

TEST(EngineHandOver, ChangesReachTheEngineAtTheNextBlockAsOneWhole)
{
  const auto plugin = MakePlugin();
  Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample64, 64, 48000.0};
  ASSERT_EQ(plugin->setupProcessing(setup), kResultOk);
  Block block(64);
  const auto process = [&] { plugin->ProcessAudioBlock(block.inPtrs.data(), block.outPtrs.data(), 64); };
  process();
  // The coefficient of the left low-pass after one block with the default pre-filter, kept as the
  // reference for a filter not yet designed.
  const double passingCoefficient = plugin->mRider.mLowPassL.nb0;

  {
    // A span of changes, as a state restore makes one.
    const iplug::ParamChangeGate::Write span(plugin->ParamChanges());
    Change(*plugin, kPreFilter, 5.0);
    Change(*plugin, kAttack_ms, 20.0);
    process();
    EXPECT_EQ(plugin->mRider.mLowPassL.nb0, passingCoefficient) << "half a change is never processed";
    EXPECT_EQ(plugin->mSettings.frame.preFilterMode, 0);
    Change(*plugin, kTargetLevel_db, -30.0);
  }
  // The first block after the span ends takes all three changes together.
  process();
  EXPECT_EQ(plugin->mSettings.frame.preFilterMode, 5);
  EXPECT_EQ(plugin->mSettings.frame.target_db, -30.0);
  EXPECT_EQ(plugin->mRider.mAttack_ms, 20.0);
  EXPECT_NE(plugin->mRider.mLowPassL.nb0, passingCoefficient) << "the Vocal band is designed";
  // Release was not part of the span and keeps its default of 2000 ms.
  EXPECT_EQ(plugin->mRider.mRelease_ms, 2000.0);

  Change(*plugin, kPreDelay, 1.0);
  // The parameter change only hands over the request; the look-ahead length changes on the next
  // block, to 480 samples at 48 kHz.
  EXPECT_EQ(plugin->mRider.mLookAheadLength.load(), 0) << "the engine is only touched by the audio side";
  process();
  EXPECT_EQ(plugin->mRider.mLookAheadLength.load(), 480);
}

} // namespace
} // namespace ferrolun2::test
