// Host automation through the built bundle: sample-accurate changes, the side-chain key modes, the
// look-ahead's latency and the Read mode of the gain automation.
#include "vst3_session.h"

#include "dsp/gain_rider.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace ferrolun2::test
{
namespace
{

constexpr double kRate = 48000.0;

/** Level steps of a 330 Hz tone in both channels, so that the rider keeps working. */
Signal Programme(int frames, double gain = 1.0)
{
  Signal s = Silence(2, frames);
  for (int i = 0; i < frames; ++i)
  {
    const double level = gain * ((i / 6000) % 2 ? 0.03 : 0.3);
    for (int c = 0; c < 2; ++c)
      s[size_t(c)][size_t(i)] = level * std::sin(6.283185307179586 * (330.0 + 50.0 * c) * i / kRate);
  }
  return s;
}

/** A change of the engine's frame settings at a frame. */
struct SettingsAt
{
  int frame;
  GainRider::Settings settings;
};

/** The engine alone with the plug-in's defaults, with settings changing at the given frames. */
Signal RideDirectly(const Signal& main, const Signal* key, GainRider::Settings settings,
                    const std::vector<SettingsAt>& changes = {})
{
  GainRider rider;
  rider.Reset(kRate);
  rider.Configure(0, 300.0, 3400.0, 0, 100.0, 2000.0, kRate);
  Signal out = Silence(2, int(main[0].size()));
  size_t next = 0;
  for (size_t i = 0; i < main[0].size(); ++i)
  {
    while (next < changes.size() && changes[next].frame == int(i)) settings = changes[next++].settings;
    const double kL = key ? (*key)[0][i] : main[0][i];
    const double kR = key ? (*key)[1][i] : main[1][i];
    rider.ProcessSample(main[0][i], main[1][i], kL, kR, settings, 0.0);
    out[0][i] = rider.mOutL;
    out[1][i] = rider.mOutR;
  }
  return out;
}

class Vst3Automation : public Vst3Fixture
{
protected:
  vst3host::HostContext host{"Cubase"};
};

TEST_F(Vst3Automation, ATargetLevelRampIsFollowedInsideTheBlock)
{
  Vst3Session session(*module, host);
  session.Start(kRate, 1024, false);
  const Signal in = Programme(24000);
  // A ramp in steps that fall inside the host's 1024-frame blocks, not on their edges.
  std::vector<Change> changes;
  std::vector<SettingsAt> expected;
  GainRider::Settings s;
  for (int k = 0; k < 20; ++k)
  {
    const int frame = 700 + k * 1111;
    const double n = 0.8 - 0.02 * k;
    changes.push_back({frame, 8, n});
    s.target_db = session.Plain(8, n);
    s.threshold_db = s.target_db - 30.0;
    expected.push_back({frame, s});
  }
  const Signal out = session.Run(in, {}, 1024, changes);
  const Signal reference = RideDirectly(in, nullptr, GainRider::Settings{}, expected);
  for (size_t c = 0; c < 2; ++c)
    for (size_t i = 0; i < out[c].size(); ++i) ASSERT_EQ(out[c][i], reference[c][i]) << c << ' ' << i;

  // And the ramp made a difference from its first sample on, not a block later.
  const Signal unchanged = RideDirectly(in, nullptr, GainRider::Settings{});
  EXPECT_EQ(out[0][699], unchanged[0][699]);
  bool differs = false;
  for (size_t i = 700; i < 1024 && !differs; ++i) differs = out[0][i] != unchanged[0][i];
  EXPECT_TRUE(differs);
}

struct KeyCase
{
  const char* name;
  double mode; // normalised Side Chain Mode
  int engineMode;
};

class Vst3SideChain : public Vst3Automation, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(Vst3SideChain, KeysFromTheSideChainBus)
{
  Vst3Session session(*module, host);
  session.Start(kRate, 512, true);
  const Signal main = Programme(24000, 0.5);
  const Signal side = Programme(24000, 1.6);
  ASSERT_EQ(session.instance().setParamNormalized(22, GetParam().mode), kResultOk);
  const Signal out = session.Run(main, side, 512);
  GainRider::Settings s;
  s.sideChainMode = GetParam().engineMode;
  const Signal reference = RideDirectly(main, &side, s);
  for (size_t c = 0; c < 2; ++c)
    for (size_t i = 0; i < out[c].size(); ++i) ASSERT_EQ(out[c][i], reference[c][i]) << c << ' ' << i;
  // Keyed on the main input itself the ride would differ.
  EXPECT_NE(out[0][20000], RideDirectly(main, nullptr, GainRider::Settings{})[0][20000]);
}

INSTANTIATE_TEST_SUITE_P(Modes, Vst3SideChain,
                         ::testing::Values(KeyCase{"Follow", 0.5, GainRider::kSideChainFollow},
                                           KeyCase{"Fix", 1.0, GainRider::kSideChainFix}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Vst3Automation, PreDelayReportsItsLatencyAndDelaysTheAudioByExactlyThat)
{
  Vst3Session session(*module, host);
  session.Start(kRate, 256, false);
  vst3host::Instance& instance = session.instance();
  ASSERT_EQ(instance.setParamNormalized(3, 0.0), kResultOk); // power off: unity gain
  ASSERT_EQ(instance.setParamNormalized(16, 1.0), kResultOk);
  // This host is told at the periodic update; the restart then reaches it on a call on its thread.
  bool restarted = false;
  for (int i = 0; i < 400 && !restarted; ++i)
  {
    (void)instance.paramNormalized(16);
    for (const auto& r : instance.componentHandler().restarts())
      restarted |= (r.flags & kLatencyChanged) != 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(restarted);
  ASSERT_EQ(instance.latencySamples(), 480u);

  // Silence until the gain has settled at unity, then one click.
  Signal in = Silence(2, 48000 + 2048);
  in[0][48000] = in[1][48000] = 0.5;
  const Signal out = session.Run(in, {}, 256);
  for (size_t i = 47000; i < out[0].size(); ++i)
  {
    const double expected = i == 48000 + 480 ? 0.5 : 0.0;
    ASSERT_NEAR(out[0][i], expected, 1e-9) << i;
  }
}

TEST_F(Vst3Automation, ReadModeFollowsTheAutomatedGain)
{
  Vst3Session session(*module, host);
  session.Start(kRate, 512, false);
  ASSERT_EQ(session.instance().setParamNormalized(21, 1.0), kResultOk); // Read
  // Quick times, so that each level is reached within the test; Read mode runs no automatic release.
  ASSERT_EQ(session.instance().setParamNormalized(5, session.Normalized(5, 10.0)), kResultOk);
  ASSERT_EQ(session.instance().setParamNormalized(6, session.Normalized(6, 50.0)), kResultOk);
  // A steady tone; the host draws "Out:Gain" from -12 dB to +6 dB and back to -3 dB.
  const Signal in = Sine(2, 48000, 0.25, 1000.0, kRate);
  const std::vector<Change> curve{{0, 2, session.Normalized(2, -12.0)},
                                  {12000, 2, session.Normalized(2, 6.0)},
                                  {30000, 2, session.Normalized(2, -3.0)}};
  const Signal out = session.Run(in, {}, 512, curve);
  const double inDb = PeakDb(in[0], 0, 4800);
  // Each level holds once the gain has followed.
  EXPECT_NEAR(PeakDb(out[0], 10000, 12000) - inDb, -12.0, 0.2);
  EXPECT_NEAR(PeakDb(out[0], 28000, 30000) - inDb, 6.0, 0.2);
  EXPECT_NEAR(PeakDb(out[0], 46000, 48000) - inDb, -3.0, 0.2);
}

} // namespace
} // namespace ferrolun2::test
