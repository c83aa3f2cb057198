/*
 * Tests the plug-in's ride driver. A parameter table checks which input and output buffers
 * RouteChannels picks for each channel count and side-chain setting. The other tests feed
 * ProcessRideBlock blocks of chosen lengths and check when the meter and automation flags rise.
 * Each test builds a fresh plug-in with MakePlugin and a Block whose inPtrs and outPtrs supply the
 * channel pointers. The timing tests set mSampleRate and call ResetDsp first, because the expected
 * periods follow from the rate, and a change to mGainAutomationMode is followed by
 * MarkEngineChanged with kEngineFrameSettings and then ApplyEngineChanges.
 */
#include "plugin_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ferrolun2::test
{
namespace
{

// One row of the routing table: the channel counts and side-chain switch passed to RouteChannels,
// and the buffer index that each of the six returned pointers must equal.
struct RouteCase
{
  int nIn;
  int nOut;
  bool sideChain;
  // Input channel indices (0-based) of mainL, mainR, keyL, keyR; output indices of outL, outR.
  int mainL, mainR, keyL, keyR, outL, outR;
};

// Lets gtest name a failing row by its channel layout instead of printing the struct's raw bytes.
void PrintTo(const RouteCase& c, std::ostream* os)
{
  *os << c.nIn << " in " << c.nOut << " out" << (c.sideChain ? " side-chain" : "");
}

class Routing : public ::testing::TestWithParam<RouteCase>
{
};

TEST_P(Routing, PicksMainKeyAndOutputChannels)
{
  const auto plugin = MakePlugin();
  const RouteCase& c = GetParam();
  // One frame is enough, since only pointer identity is compared and never sample data.
  Block block(1);
  // These are out-parameters written by RouteChannels; each must end up pointing at one of the
  // block's own buffers.
  double *mainL, *mainR, *keyL, *keyR, *outL, *outR;
  plugin->RouteChannels(block.inPtrs.data(), mainL, mainR, keyL, keyR, c.nIn, block.outPtrs.data(), outL,
                        outR, c.nOut, c.sideChain);
  // Each pointer is compared with the indexed buffer; for example, row {4, 2, true} expects keyL
  // at inPtrs[2] and keyR at inPtrs[3].
  EXPECT_EQ(mainL, block.inPtrs[size_t(c.mainL)]);
  EXPECT_EQ(mainR, block.inPtrs[size_t(c.mainR)]);
  EXPECT_EQ(keyL, block.inPtrs[size_t(c.keyL)]);
  EXPECT_EQ(keyR, block.inPtrs[size_t(c.keyR)]);
  EXPECT_EQ(outL, block.outPtrs[size_t(c.outL)]);
  EXPECT_EQ(outR, block.outPtrs[size_t(c.outR)]);
}

// Edge rows: {2, 2, true}, {0, 2, true} and {4, 1, true} fall back to keying on the main pair, {3,
// 2, true} keys both sides on input 2, and {1, 2, false} keeps outR on output 1 while every input
// pointer is input 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Routing,
    ::testing::Values(
        // Side-chain off: the key is the main pair; extra inputs are ignored.
        RouteCase{1, 1, false, 0, 0, 0, 0, 0, 0}, RouteCase{2, 1, false, 0, 0, 0, 0, 0, 0},
        RouteCase{3, 1, false, 0, 0, 0, 0, 0, 0}, RouteCase{2, 2, false, 0, 1, 0, 1, 0, 1},
        RouteCase{4, 2, false, 0, 1, 0, 1, 0, 1}, RouteCase{1, 2, false, 0, 0, 0, 0, 0, 1},
        // Side-chain on: mono plug-ins key on inputs 2 (and 3), stereo ones on 3 and 4.
        RouteCase{1, 1, true, 0, 0, 0, 0, 0, 0}, RouteCase{2, 1, true, 0, 0, 1, 1, 0, 0},
        RouteCase{2, 2, true, 0, 1, 0, 1, 0, 1}, RouteCase{3, 1, true, 0, 0, 1, 2, 0, 0},
        RouteCase{3, 2, true, 0, 1, 2, 2, 0, 1}, RouteCase{4, 2, true, 0, 1, 2, 3, 0, 1},
        RouteCase{4, 1, true, 0, 1, 0, 1, 0, 0}, RouteCase{0, 2, true, 0, 1, 0, 1, 0, 1}));

// At 48 kHz the meter period is 1200 frames and the automation period 2400, as the reset test pins
// down. Over 4800 one-frame blocks the meter flag rises four times and the automation flag twice.
TEST(RideDriver, RaisesMeterAndAutomationFlagsOnTimeAcrossBlocks)
{
  const auto plugin = MakePlugin();
  plugin->mSampleRate = 48000.0;
  plugin->ResetDsp();
  // Write mode has to be on for the automation flag to rise, and the new mode reaches the engine
  // only after the marked change is applied.
  plugin->mGainAutomationMode = 1;
  plugin->MarkEngineChanged(kEngineFrameSettings);
  plugin->ApplyEngineChanges();
  Block block(1);
  std::vector<int> meterFrames, automationFrames;
  // One frame per block: the counters must carry over every block boundary.
  for (int frames = 1; frames <= 4800; ++frames)
  {
    plugin->ProcessRideBlock(block.inPtrs.data(), block.outPtrs.data(), 1, 2, 2);
    // Exchange(false) reads and clears the flag in one step, so each rise is recorded once, at the
    // frame that raised it.
    if (plugin->mMetersDue.Exchange(false)) meterFrames.push_back(frames);
    if (plugin->mAutomationWriteDue.Exchange(false)) automationFrames.push_back(frames);
  }
  EXPECT_EQ(meterFrames, (std::vector<int>{1200, 2400, 3600, 4800}));
  EXPECT_EQ(automationFrames, (std::vector<int>{2400, 4800}));
}

// The automation counter runs while write mode is off. After 2000 frames and then 399 more (2399
// in all) no flag has risen, and the 2400th frame since the reset raises it, not a frame counted
// from the mode change.
TEST(RideDriver, AutomationFlagWaitsForWriteModeWhileTheCounterRuns)
{
  const auto plugin = MakePlugin();
  plugin->mSampleRate = 48000.0;
  plugin->ResetDsp();
  Block block(1000);
  plugin->ProcessRideBlock(block.inPtrs.data(), block.outPtrs.data(), 1000, 2, 2);
  plugin->ProcessRideBlock(block.inPtrs.data(), block.outPtrs.data(), 1000, 2, 2);
  EXPECT_FALSE(plugin->mAutomationWriteDue);
  plugin->mGainAutomationMode = 1;
  plugin->MarkEngineChanged(kEngineFrameSettings);
  plugin->ApplyEngineChanges();
  plugin->ProcessRideBlock(block.inPtrs.data(), block.outPtrs.data(), 399, 2, 2);
  EXPECT_FALSE(plugin->mAutomationWriteDue);
  plugin->ProcessRideBlock(block.inPtrs.data(), block.outPtrs.data(), 1, 2, 2);
  EXPECT_TRUE(plugin->mAutomationWriteDue) << "the 2400th frame since the reset";
}

// Zero and negative lengths must leave the output untouched and the meter counter at 0; any
// processing would overwrite the 7.0 marker.
TEST(RideDriver, EmptyBlocksOnlyRoute)
{
  const auto plugin = MakePlugin();
  Block block(1);
  block.out[0][0] = 7.0;
  plugin->ProcessRideBlock(block.inPtrs.data(), block.outPtrs.data(), 0, 2, 2);
  plugin->ProcessRideBlock(block.inPtrs.data(), block.outPtrs.data(), -5, 2, 2);
  EXPECT_EQ(block.out[0][0], 7.0);
  EXPECT_EQ(plugin->mMeterTimer.counter, 0);
}

// The expected periods equal fs / 40, fs / 20 and fs / 200 rounded down. For example, 44100 gives
// 1102.5 and 220.5, which become 1102 and 220.
TEST(RideDriver, ResetSetsTheTimingAndTheLatencyOfTheRate)
{
  struct Case
  {
    double fs;
    int meter, automation, smoother;
  };
  const auto plugin = MakePlugin();
  for (const Case c :
       {Case{44100.0, 1102, 2205, 220}, Case{48000.0, 1200, 2400, 240}, Case{96000.0, 2400, 4800, 480}})
  {
    plugin->mSampleRate = c.fs;
    plugin->mPreDelay = 1;
    plugin->ResetDsp();
    EXPECT_EQ(plugin->mMeterTimer.periodSamples, c.meter);
    EXPECT_EQ(plugin->mAutomationTimer.periodSamples, c.automation);
    EXPECT_EQ(plugin->mAutomationGainSmoother.N, c.smoother);
    // With pre-delay on, the latency is 10 ms of samples, for example 441 at 44.1 kHz.
    EXPECT_EQ(plugin->mLatency, static_cast<int>(c.fs * 0.01));
  }
  // Turning pre-delay off and resetting again must bring the latency back to zero.
  plugin->mPreDelay = 0;
  plugin->ResetDsp();
  EXPECT_EQ(plugin->mLatency, 0);
}

} // namespace
} // namespace ferrolun2::test
