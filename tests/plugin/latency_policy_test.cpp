/*
 * Checks how the plug-in reports its look-ahead latency to the host, and when a requested latency
 * is applied. setupProcessing reports it for any named host, an unidentified host is told only
 * once it is known, and a pending request is applied either at the next audio block or at the
 * periodic update, depending on the host name. The file also checks that setupProcessing keeps the
 * engine running when neither the rate nor the block size changes. Finally, the periodic update
 * copies the rider's gain into the automation parameter only in Write mode.
 */
#include "plugin_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace Steinberg;

namespace ferrolun2::test
{
namespace
{

void SetUpProcessing(Ferrolun2& plugin, double fs, int32 block = 512)
{
  Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample64, block, fs};
  // On failure, ASSERT_EQ inside a void helper returns only from the helper, and the calling test
  // goes on.
  ASSERT_EQ(plugin.setupProcessing(setup), kResultOk);
}

void ProcessSilence(Ferrolun2& plugin, int frames)
{
  // The vectors of Block are value-initialised, so the block is silence on all four inputs.
  Block block(frames);
  plugin.ProcessAudioBlock(block.inPtrs.data(), block.outPtrs.data(), frames);
}

/** A plug-in with the look-ahead on, identified by the given host name. */
PluginPtr WithLookAhead(const char* hostName)
{
  PluginPtr plugin = MakePlugin();
  if (hostName) plugin->SetHost(hostName);
  // Setting the mirror directly skips the latency step of OnParamChange, so the test sees only
  // what setupProcessing and later calls report.
  plugin->mPreDelay = 1;
  return plugin;
}

TEST(LatencyPolicy, AResetReportsTheLookAheadOfTheNewRateToEveryIdentifiedHost)
{
  // The last name matches none of the others and still gets the latency at reset. The figures are
  // a hundredth of the rate: 48000 gives 480 samples and 44100 gives 441.
  for (const char* host : {"ProTools", "Cubase", "Logic", "Ardour", "FL Studio fruity", "Someone's DAW"})
  {
    const auto plugin = WithLookAhead(host);
    SetUpProcessing(*plugin, 48000.0);
    EXPECT_EQ(plugin->GetLatency(), 480) << host;
    EXPECT_EQ(plugin->getLatencySamples(), 480u) << host;
    SetUpProcessing(*plugin, 44100.0);
    EXPECT_EQ(plugin->GetLatency(), 441) << host;
  }
}

TEST(LatencyPolicy, AnUnidentifiedHostIsToldOnlyOnceItIsKnown)
{
  const auto plugin = WithLookAhead(nullptr);
  ASSERT_EQ(plugin->GetHost(), -1);
  SetUpProcessing(*plugin, 48000.0);
  // The request is recorded at reset although nothing is reported, and neither the periodic update
  // nor an audio block reports it while the host is unknown.
  EXPECT_EQ(plugin->mRequestedLatency, 480);
  plugin->OnPeriodicUpdate();
  ProcessSilence(*plugin, 64);
  EXPECT_EQ(plugin->GetLatency(), 0);

  // Once the name is known, the next periodic update reports the request that has been held since
  // the reset.
  plugin->SetHost("Cubase");
  plugin->OnPeriodicUpdate();
  EXPECT_EQ(plugin->GetLatency(), 480);
}

// One row per host name, saying where that host has a pending latency applied.
struct PendingCase
{
  const char* host;
  bool byBlock;    // the audio entry applies it
  bool byPeriodic; // the periodic update applies it
};

void PrintTo(const PendingCase& c, std::ostream* os)
{
  *os << c.host;
}

class PendingLatency : public ::testing::TestWithParam<PendingCase>
{
};

TEST_P(PendingLatency, IsAppliedWhereTheHostAcceptsIt)
{
  const PendingCase& c = GetParam();
  const auto plugin = WithLookAhead(c.host);
  SetUpProcessing(*plugin, 48000.0);
  ASSERT_EQ(plugin->GetLatency(), 480);

  // A request that the reset did not apply, as a parameter change leaves it.
  plugin->mRequestedLatency = 0;
  ProcessSilence(*plugin, 32);
  // For a host that applies it at the block, the zero request takes effect here; the others keep
  // 480.
  EXPECT_EQ(plugin->GetLatency(), c.byBlock ? 0 : 480);
  plugin->mRequestedLatency = 240;
  plugin->OnPeriodicUpdate();
  // Trace of the first row: the block has already applied 0 and the periodic update ignores 240,
  // so 0 remains. Every other row reports 240 here.
  EXPECT_EQ(plugin->GetLatency(), c.byPeriodic ? 240 : (c.byBlock ? 0 : 480));
  // Nothing is dropped: the request stays until its place comes.
  ProcessSilence(*plugin, 32);
  // A block followed by a periodic update reaches every host's place, so all rows end at 240.
  plugin->OnPeriodicUpdate();
  EXPECT_EQ(plugin->GetLatency(), 240);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, PendingLatency,
    ::testing::Values(PendingCase{"ProTools", true, false}, PendingCase{"Cubase", false, true},
                      PendingCase{"Logic", false, true}, PendingCase{"Ableton Live", false, true},
                      PendingCase{"Ardour", false, true}, PendingCase{"Unknown", false, true}));

TEST(ProcessingReset, SameRateAndBlockSizeKeepTheEngineRunning)
{
  const auto plugin = MakePlugin();
  plugin->SetHost("Ardour");
  SetUpProcessing(*plugin, 48000.0, 256);
  Block block(256);
  // Only the first two inputs carry a constant 0.1, and 40 blocks of 256 frames give the gain
  // follower time to rise above zero.
  for (int i = 0; i < 256; ++i) block.in[0][size_t(i)] = block.in[1][size_t(i)] = 0.1;
  for (int b = 0; b < 40; ++b) plugin->ProcessAudioBlock(block.inPtrs.data(), block.outPtrs.data(), 256);
  const double gain = plugin->mRider.mGainFollower.value;
  ASSERT_GT(gain, 0.0);

  SetUpProcessing(*plugin, 48000.0, 256);
  // Exact equality: a reset with the same rate and block size leaves the follower's state
  // untouched.
  EXPECT_EQ(plugin->mRider.mGainFollower.value, gain);
  SetUpProcessing(*plugin, 48000.0, 512);
  EXPECT_EQ(plugin->mRider.mGainFollower.value, 0.0) << "a new block size resets the engine";
  EXPECT_EQ(plugin->mBlockSize, 512);
}

TEST(PeriodicUpdate, WritesTheRideGainOnlyInWriteMode)
{
  const auto plugin = MakePlugin();
  SetUpProcessing(*plugin, 48000.0, 480);
  // A quiet tone: the rider lifts it toward its maximum of +6 dB.
  Block block(480);
  // 200 blocks of 480 frames at 48 kHz make two seconds of a tone peaking at 0.02, enough for the
  // ride to pass +3 dB.
  for (int i = 0; i < 480; ++i) block.in[0][size_t(i)] = block.in[1][size_t(i)] = 0.02 * std::sin(0.06 * i);
  for (int b = 0; b < 200; ++b) plugin->ProcessAudioBlock(block.inPtrs.data(), block.outPtrs.data(), 480);
  const double ride = plugin->mRider.mGain_db.load();
  ASSERT_GT(ride, 3.0);

  plugin->mAutomationWriteDue = true;
  plugin->OnPeriodicUpdate();
  EXPECT_TRUE(plugin->mAutomationWriteDue) << "Off keeps the flag for later";
  // Value 2 is Read and 1 is Write; OnParamChange is called after Set, as the framework does it.
  plugin->GetParam(kGainAutomationMode)->Set(2.0);
  plugin->OnParamChange(kGainAutomationMode, iplug::kSourceHost, -1);
  plugin->OnPeriodicUpdate();
  EXPECT_TRUE(plugin->mAutomationWriteDue) << "so does Read";
  // Read mode does not write the ride into the parameter either.
  EXPECT_EQ(plugin->GetParam(kAutomationGain_db)->Value(), 0.0);

  plugin->GetParam(kGainAutomationMode)->Set(1.0);
  plugin->OnParamChange(kGainAutomationMode, iplug::kSourceHost, -1);
  plugin->OnPeriodicUpdate();
  EXPECT_FALSE(plugin->mAutomationWriteDue);
  // Write mode clears the flag and copies the ride into the mirror exactly, while the host
  // parameter matches it only to within 1e-9.
  EXPECT_EQ(plugin->mAutomationGain_db.Get(), ride);
  EXPECT_NEAR(plugin->GetParam(kAutomationGain_db)->Value(), ride, 1e-9) << "\"Out:Gain\" carries the ride";
}

} // namespace
} // namespace ferrolun2::test
