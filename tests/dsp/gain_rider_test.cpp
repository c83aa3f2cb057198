#include "dsp/gain_rider.h"
#include "reference_rider.h"
#include "rider_harness.h"
#include "test_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double kTwoPi = 6.283185307179586;

// DC amplitude whose settled detector reading is the given level.
double DcForLevel(double db)
{
  return std::pow(10.0, db / 20.0) / (LevelDetector::kCalibration / (1.0 + LevelDetector::kFeedback));
}

// Release time (ms) that a ride-gain rise coefficient stands for.
double ReleaseMs(double riseCoefficient, double fs)
{
  return -1000.0 / (fs * std::log10(riseCoefficient));
}

class Rider : public ::testing::Test
{
protected:
  void Start() { ResetAndConfigure(rider, s, fs); }
  void RunDc(double seconds, double main, double key)
  {
    for (int i = 0; i < static_cast<int>(seconds * fs); ++i) Feed(rider, s, main, main, key, key);
  }
  void RunDc(double seconds, double level) { RunDc(seconds, level, level); }

  GainRider rider;
  RideSettings s;
  double fs = 48000.0;
};

TEST_F(Rider, SteadyFullScaleSineReadsAbout14MillidB)
{
  // At 44.1 kHz a 1 kHz sine is sampled at ever-changing phases, so its rectified mean is 2 / pi.
  fs = 44100.0;
  Start();
  for (int i = 0; i < 3 * 44100; ++i)
  {
    const double x = std::sin(kTwoPi * 1000.0 * i / fs);
    Feed(rider, s, x, x);
  }
  EXPECT_NEAR(rider.mInputLevel_db.load(), 0.0145, 0.001);
}

TEST_F(Rider, SilentKeyIdlesNineTenthsOfTheWayInOneSecond)
{
  s.idleGain_db = -12.0;
  Start();
  RunDc(0.5, 0.0);
  EXPECT_NEAR(rider.mIdleIndicator.load(), 1.0 - std::pow(10.0, -0.5), 1e-9);
  RunDc(0.5, 0.0);
  EXPECT_NEAR(rider.mIdleIndicator.load(), 0.9, 1e-9);
  EXPECT_NEAR(rider.mGain_db.load(), -12.0, 1e-6);
}

// The release time the automatic release chooses, read from the rise coefficient it leaves: Read
// mode keeps the coefficients and a higher automation gain makes the ride gain rise with them.
struct ReleaseCase
{
  const char* name;
  double release_ms;
  double key_db; // -inf: silence
  int autoRelease;
  double expected_ms;
};

class AutoRelease : public Rider, public ::testing::WithParamInterface<ReleaseCase>
{
};

TEST_P(AutoRelease, ChoosesTheReleaseTimeFromTheKeyLevel)
{
  const ReleaseCase& c = GetParam();
  s.release_ms = c.release_ms;
  s.autoRelease = c.autoRelease;
  s.minGain_db = s.maxGain_db = 6.0;
  Start();
  RunDc(0.5, std::isinf(c.key_db) ? 0.0 : DcForLevel(c.key_db));
  s.automationMode = GainRider::kAutomationRead;
  s.automationGain_db = 12.0;
  RunDc(1.0 / fs, 0.0);
  EXPECT_NEAR(ReleaseMs(rider.mGainFollower.rise, fs), c.expected_ms, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoRelease,
                         ::testing::Values(ReleaseCase{"Minus33", 2000.0, -33.0, 1, 1005.0},
                                           ReleaseCase{"AtTarget", 2000.0, -18.0, 1, 10.0},
                                           ReleaseCase{"AboveTarget", 2000.0, -6.0, 1, 10.0},
                                           ReleaseCase{"ShortReleaseSlopeFrom11", 5.0, -33.0, 1, 10.5},
                                           ReleaseCase{"Idle", 2000.0, -60.0, 1, 10.0},
                                           ReleaseCase{"Silence", 2000.0, -INFINITY, 1, 10.0},
                                           ReleaseCase{"Off", 2000.0, -33.0, 0, 2000.0}),
                         [](const auto& p) { return p.param.name; });

TEST_F(Rider, AutoReleaseIsTenMillisecondsWithPowerOff)
{
  // Ridden down to -6 dB first, so that switching power off makes the gain rise to unity.
  s.minGain_db = s.maxGain_db = -6.0;
  Start();
  RunDc(0.2, DcForLevel(-33.0));
  s.power = 0;
  RunDc(0.2, DcForLevel(-33.0));
  EXPECT_NEAR(ReleaseMs(rider.mGainFollower.rise, fs), 10.0, 0.01);
  EXPECT_NEAR(rider.mGain_db.load(), 0.0, 1e-6);
  EXPECT_GT(rider.mIdleIndicator.load(), 0.15);
}

TEST_F(Rider, LookAheadDelaysAudioExactly441SamplesAndTheGainLeads)
{
  fs = 44100.0;
  s.lookAhead = 1;
  Start();
  ASSERT_EQ(rider.mLookAheadLength.load(), 441);

  const int step = 22050, total = 30000;
  std::vector<double> in(total), out(total), gain(total);
  for (int i = 0; i < total; ++i)
  {
    in[i] = i < step ? 0.0 : 0.25 * std::sin(kTwoPi * 440.0 * i / fs) + 0.3;
    Feed(rider, s, in[i], in[i]);
    out[i] = rider.mOutL;
    gain[i] = rider.mGainFollower.value;
  }
  for (int i = 0; i < total; ++i) ASSERT_EQ(out[i], gain[i] * (i >= 441 ? in[i - 441] : 0.0)) << i;
  EXPECT_EQ(out[step + 440], 0.0);
  EXPECT_NE(out[step + 441], 0.0);
  // The gain moves within 50 samples of the step and has fallen well before the audio comes.
  EXPECT_NE(gain[step + 50], gain[step - 1]);
  EXPECT_LT(gain[step + 441], gain[step - 1] - 0.05);
}

TEST_F(Rider, LookAheadOffReportsNoLatency)
{
  s.lookAhead = 0;
  Start();
  EXPECT_EQ(rider.mLookAheadLength.load(), 0);
  Feed(rider, s, 0.5, 0.5);
  EXPECT_EQ(rider.mOutL, rider.mGainFollower.value * 0.5);
}

struct SideChainCase
{
  const char* name;
  int mode;
  double expected_db;
};

class SideChain : public Rider, public ::testing::WithParamInterface<SideChainCase>
{
};

TEST_P(SideChain, RidesTowardTheModesGain)
{
  // Main at -30 dB, key 6 dB louder, target -20 dB.
  s.sideChainMode = GetParam().mode;
  s.target_db = -20.0;
  s.minGain_db = -24.0;
  s.maxGain_db = 24.0;
  s.release_ms = 200.0;
  Start();
  RunDc(3.0, DcForLevel(-30.0), DcForLevel(-24.0));
  EXPECT_NEAR(rider.mGain_db.load(), GetParam().expected_db, 0.01);
  EXPECT_EQ(rider.mOutL, rider.mGainFollower.value * DcForLevel(-30.0)); // the main pair is ridden
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SideChain,
    ::testing::Values(SideChainCase{"OffKeysOnMain", GainRider::kSideChainOff, 10.0},
                      SideChainCase{"FollowMatchesKeyToMain", GainRider::kSideChainFollow, 6.0},
                      SideChainCase{"FixKeysOnSideChain", GainRider::kSideChainFix, 4.0}),
    [](const auto& p) { return p.param.name; });

struct LimitCase
{
  double min_db, max_db, key_db, expected_db;
};

class GainLimits : public Rider, public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P(GainLimits, KeepTheGainBetweenMinimumAndMaximum)
{
  const LimitCase& c = GetParam();
  s.minGain_db = c.min_db;
  s.maxGain_db = c.max_db;
  s.release_ms = 200.0;
  Start();
  RunDc(3.0, DcForLevel(c.key_db));
  EXPECT_NEAR(rider.mGain_db.load(), c.expected_db, 0.01);
}

// Target -18 dB: the wanted gain is -18 minus the key level.
INSTANTIATE_TEST_SUITE_P(Cases, GainLimits,
                         ::testing::Values(LimitCase{-6.0, 6.0, -20.0, 2.0}, LimitCase{-6.0, 6.0, -30.0, 6.0},
                                           LimitCase{-6.0, 6.0, -5.0, -6.0},
                                           // Minimum above maximum: below the minimum gives the
                                           // minimum, anything else the smaller of maximum and wish.
                                           LimitCase{3.0, -3.0, -16.0, 3.0}, LimitCase{3.0, -3.0, -18.0, 3.0},
                                           LimitCase{3.0, -3.0, -26.0, -3.0}));

TEST_F(Rider, ClipIndicatorHoldsThreeSecondsThenFallsTenfoldPer10ms)
{
  s.power = 0; // unity gain
  Start();
  RunDc(0.2, 0.0);
  Feed(rider, s, 2.0, 0.0);
  EXPECT_EQ(rider.mClipIndicator.load(), 1.0);
  const int hold = 3 * 48000;
  for (int i = 0; i < hold; ++i)
  {
    Feed(rider, s, 0.0, 0.0);
    ASSERT_EQ(rider.mClipIndicator.load(), 1.0) << i;
  }
  Feed(rider, s, 0.0, 0.0);
  EXPECT_EQ(rider.mClipIndicator.load(), std::pow(10.0, -1.0 / 480.0));
  RunDc(479.0 / fs, 0.0);
  EXPECT_NEAR(rider.mClipIndicator.load(), 0.1, 1e-12);
  RunDc(0.08, 0.0); // below 1e-8 after 90 ms
  EXPECT_EQ(rider.mClipIndicator.load(), 0.0);
}

TEST_F(Rider, InputPeakHoldsTwoSecondsThenFalls20dBPerTenthOfASecond)
{
  Start();
  // A burst, then silence; the slow detector overshoots a little during the burst.
  std::vector<double> peak;
  for (int i = 0; i < 4 * 48000; ++i)
  {
    const double x = i < 48000 ? 0.5 : 0.0;
    Feed(rider, s, x, x);
    peak.push_back(rider.mInputPeak_db.load());
  }
  std::size_t top = 0; // the last new peak of the burst
  for (std::size_t i = 1; i < 60000; ++i)
    if (peak[i] > peak[i - 1]) top = i;
  std::size_t held = 0;
  while (peak[top + 1 + held] == peak[top]) ++held;
  EXPECT_EQ(held, 2u * 48000u);
  const std::size_t releaseStart = top + 1 + held;
  EXPECT_NEAR(peak[releaseStart + 4799], peak[top] - 20.0, 0.01);
  EXPECT_EQ(peak.back(), -144.0);
}

// After a reset, also one for another sample rate, the ride gain starts where the gain computer
// puts it at the first frame, not at silence.
struct StartCase
{
  const char* name;
  int power;
  int automationMode;
  double firstSample;
  double expected_db;
};

class RideStart : public Rider, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(RideStart, AtTheGainTheFirstFrameAsksFor)
{
  const StartCase& c = GetParam();
  s.power = c.power;
  s.automationMode = c.automationMode;
  s.idleGain_db = -12.0;
  s.automationGain_db = -9.0;
  for (const double rate : {48000.0, 44100.0})
  {
    fs = rate;
    Start();
    Feed(rider, s, c.firstSample, c.firstSample);
    EXPECT_NEAR(rider.mGain_db.load(), c.expected_db, 1e-12) << rate;
    // Somewhere else before the next reset.
    s.automationGain_db = 3.0;
    RunDc(0.5, DcForLevel(-6.0));
    s.automationGain_db = -9.0;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RideStart,
    ::testing::Values(StartCase{"IdleOnSilence", 1, GainRider::kAutomationOff, 0.0, -12.0},
                      // The detectors are still empty at the first frame, whatever it holds.
                      StartCase{"IdleOnALoudStart", 1, GainRider::kAutomationWrite, 0.7, -12.0},
                      StartCase{"UnityWithPowerOff", 0, GainRider::kAutomationOff, 0.7, 0.0},
                      StartCase{"ReadTheAutomatedGain", 1, GainRider::kAutomationRead, 0.7, -9.0},
                      StartCase{"ReadWithPowerOffUnity", 0, GainRider::kAutomationRead, 0.7, 0.0}),
    [](const auto& p) { return p.param.name; });

TEST_F(Rider, BassModeOnASteadyToneStartsFromTheIdleGain)
{
  // A 1 kHz tone at -30 dBFS asks for +6 dB, but "Bass" rises only on transients: from the idle gain
  // the onset lifts it a little, the forced release time a little more.
  s.preFilter = GainRider::kPreFilterBass;
  s.idleGain_db = -3.0;
  Start();
  reference::Rider plain;
  ResetAndConfigure(plain, s, fs);
  const double amplitude = std::pow(10.0, -30.0 / 20.0);
  for (int i = 0; i < static_cast<int>(10.0 * fs); ++i)
  {
    const double x = amplitude * std::sin(kTwoPi * 1000.0 * i / fs);
    Feed(rider, s, x, x);
    Feed(plain, s, x, x);
    if (i == 0)
    {
      EXPECT_NEAR(rider.mGain_db.load(), -3.0, 1e-12);
    }
    if (i == static_cast<int>(0.5 * fs))
    {
      EXPECT_NEAR(rider.mGain_db.load(), -2.77, 0.01);
    }
    // Moved only as the literal per-sample algorithm moves it.
    ASSERT_NEAR(rider.mGainFollower.value, plain.gain.value, 1e-12 * plain.gain.value) << i;
  }
  EXPECT_NEAR(rider.mGain_db.load(), -2.45, 0.01);
}

TEST_F(Rider, BassModeReleasesOnlyOnTransients)
{
  s.preFilter = GainRider::kPreFilterBass;
  s.release_ms = 300.0;
  Start();
  EXPECT_EQ(rider.mRelease_ms, 999999.0);
  const double quiet = 0.02, loud = 0.5;
  auto run = [&](double seconds, double amplitude)
  {
    for (int i = 0; i < static_cast<int>(seconds * fs); ++i)
    {
      const double x = amplitude * std::sin(kTwoPi * 100.0 * i / fs);
      Feed(rider, s, x, x);
    }
  };
  run(1.0, quiet);
  // Steady input: the release is the forced one, automatic release notwithstanding.
  EXPECT_NEAR(ReleaseMs(rider.mGainFollower.rise, fs), 999999.0, 1.0);
  run(0.002, loud); // onset: the slow envelope lags far behind the fast one
  EXPECT_NEAR(ReleaseMs(rider.mGainFollower.rise, fs), 10.0 * s.attack_ms, 1e-6);
  run(1.0, loud);
  run(0.3, quiet); // quieter again, but no transient: the gap to the +6 dB wish closes only
  const double before = rider.mGainFollower.value; // with the forced release time
  run(1.0, quiet);
  EXPECT_NEAR((2.0 - rider.mGainFollower.value) / (2.0 - before), std::pow(10.0, -1.0 / 999.999), 1e-3);

  rider.SetAttackRelease(s.attack_ms, 300.0, GainRider::kPreFilterVocal, fs);
  EXPECT_EQ(rider.mRelease_ms, 300.0);
}

TEST_F(Rider, FilterFocusWithoutPreFilterOrWithSideChainChangesNothing)
{
  for (const int sideChain :
       {GainRider::kSideChainOff, GainRider::kSideChainFollow, GainRider::kSideChainFix})
  {
    RideSettings plain;
    plain.sideChainMode = sideChain;
    plain.preFilter =
        sideChain == GainRider::kSideChainOff ? GainRider::kPreFilterOff : GainRider::kPreFilterVocal;
    RideSettings focus = plain;
    focus.filterFocus = 1;
    GainRider a, b;
    ResetAndConfigure(a, plain, fs);
    ResetAndConfigure(b, focus, fs);
    const StereoSignal main = MakeProgramme(fs, 1.0, 3u), key = MakeProgramme(fs, 1.0, 4u);
    for (std::size_t i = 0; i < main.left.size(); ++i)
    {
      Feed(a, plain, main.left[i], main.right[i], key.left[i], key.right[i]);
      Feed(b, focus, main.left[i], main.right[i], key.left[i], key.right[i]);
      ASSERT_EQ(a.mOutL, b.mOutL) << sideChain << " " << i;
      ASSERT_EQ(a.mOutR, b.mOutR) << sideChain << " " << i;
    }
  }
}

TEST_F(Rider, FilterFocusRidesOnlyThePreFilterBand)
{
  // A 25 Hz tone lies below the "Vocal" band: the key idles at -12 dB, yet with Filter Focus the
  // tone itself passes at unity.
  s.preFilter = GainRider::kPreFilterVocal;
  s.idleGain_db = -12.0;
  for (const int focus : {0, 1})
  {
    s.filterFocus = focus;
    Start();
    double in = 0.0, out = 0.0;
    for (int i = 0; i < 2 * 48000; ++i)
    {
      const double x = 0.25 * std::sin(kTwoPi * 25.0 * i / fs);
      Feed(rider, s, x, x);
      if (i >= 48000)
      {
        in += x * x;
        out += rider.mOutL * rider.mOutL;
      }
    }
    const double ratio_db = 10.0 * std::log10(out / in);
    EXPECT_NEAR(ratio_db, focus ? 0.0 : -12.0, 0.2) << "focus " << focus;
  }
}

struct ModeCase
{
  const char* name;
  int automationMode;
  int power;
  double key; // DC on the key
  double expected_gain_db;
  double expected_idle;
};

class PowerAndAutomation : public Rider, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(PowerAndAutomation, SetTheGainAndTheIdleLight)
{
  const ModeCase& c = GetParam();
  s.automationMode = c.automationMode;
  s.power = c.power;
  s.automationGain_db = -7.5;
  s.outputGain_db = 3.0;
  s.release_ms = 200.0;
  Start();
  RunDc(4.0, c.key);
  EXPECT_NEAR(rider.mGain_db.load(), c.expected_gain_db, 0.01);
  EXPECT_NEAR(rider.mIdleIndicator.load(), c.expected_idle, 0.01);
  EXPECT_EQ(rider.mOutL, rider.mGainFollower.value * c.key * std::exp(3.0 * kNeperPerDb));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PowerAndAutomation,
    ::testing::Values(ModeCase{"OffPowerOff", GainRider::kAutomationOff, 0, 0.5, 0.0, 1.0},
                      ModeCase{"WritePowerOff", GainRider::kAutomationWrite, 0, 0.5, 0.0, 1.0},
                      ModeCase{"WriteRides", GainRider::kAutomationWrite, 1, 0.5, -6.0, 0.0},
                      ModeCase{"ReadFollowsAutomation", GainRider::kAutomationRead, 1, 0.5, -7.5, 0.0},
                      ModeCase{"ReadIgnoresSilentKey", GainRider::kAutomationRead, 1, 0.0, -7.5, 0.0},
                      ModeCase{"ReadPowerOffIsUnity", GainRider::kAutomationRead, 0, 0.5, 0.0, 1.0}),
    [](const auto& p) { return p.param.name; });

TEST_F(Rider, ConfigureClearsDetectorsButKeepsTheRideGain)
{
  Start();
  RunDc(2.0, DcForLevel(-24.0));
  const double gain = rider.mGainFollower.value;
  rider.Configure(s.preFilter, s.lowCut_hz, s.highCut_hz, 1, s.attack_ms, s.release_ms, fs);
  EXPECT_EQ(rider.mGainFollower.value, gain);
  EXPECT_EQ(rider.mKeyDetectorFast.y2, 0.0);
  EXPECT_EQ(rider.mLookAheadLength.load(), 480);
}

// Rates and cut-offs that the plain formulas cannot take must still give a usable engine.
struct RateCase
{
  const char* name;
  double fs;
  int preFilter;
  double lowCut_hz, highCut_hz;
  int expected_latency;
};

class UnusualSettings : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(UnusualSettings, KeepTheOutputFinite)
{
  const RateCase& c = GetParam();
  RideSettings s;
  s.preFilter = c.preFilter;
  s.lowCut_hz = c.lowCut_hz;
  s.highCut_hz = c.highCut_hz;
  s.lookAhead = 1;
  s.filterFocus = 1;
  GainRider rider;
  ResetAndConfigure(rider, s, c.fs);
  EXPECT_EQ(rider.mLookAheadLength.load(), c.expected_latency);
  const StereoSignal in = MakeProgramme(48000.0, 2.0, 8u);
  for (std::size_t i = 0; i < in.left.size(); ++i)
  {
    Feed(rider, s, in.left[i], in.right[i]);
    ASSERT_TRUE(std::isfinite(rider.mOutL) && std::isfinite(rider.mOutR)) << i;
  }
  EXPECT_FALSE(std::isnan(rider.mInputLevel_db.load()));
  EXPECT_FALSE(std::isnan(rider.mGain_db.load()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusualSettings,
    ::testing::Values(
        RateCase{"ZeroRate", 0.0, GainRider::kPreFilterVocal, 0, 0, 480},
        RateCase{"NaNRate", std::numeric_limits<double>::quiet_NaN(), GainRider::kPreFilterVocal, 0, 0, 480},
        RateCase{"NegativeRate", -44100.0, GainRider::kPreFilterBass, 0, 0, 480},
        RateCase{"OneHertz", 1.0, GainRider::kPreFilterVocal, 0, 0, 0},
        RateCase{"FiftyHertz", 50.0, GainRider::kPreFilterSpeech, 0, 0, 0},
        RateCase{"OneFiftyHertz", 150.0, GainRider::kPreFilterBass, 0, 0, 1},
        RateCase{"VocalAt16k", 16000.0, GainRider::kPreFilterVocal, 0, 0, 160},
        RateCase{"CutsAboveNyquist", 48000.0, GainRider::kPreFilterLowCutHighCut, 30000.0, 24000.0, 480},
        RateCase{"CutsNotPositive", 48000.0, GainRider::kPreFilterLowCutHighCut, -5.0, 0.0, 480}),
    [](const auto& p) { return p.param.name; });

TEST(PreFilter, LimitsOnlyCutOffsAtOrAboveHalfTheRate)
{
  GainRider rider;
  Biquad expected;
  rider.SetFilter(GainRider::kPreFilterSpeech, 10.0, 20.0, 48000.0);
  BiquadDesign(expected, kBiquadLowPass, 3400.0, 0.0, 0.7, 48000.0);
  EXPECT_EQ(rider.mLowPassR.nb0, expected.nb0); // ordinary frequencies are designed as given
  BiquadDesign(expected, kBiquadHighPass, 300.0, 0.0, 0.7, 48000.0);
  EXPECT_EQ(rider.mHighPassL.na1, expected.na1);

  rider.SetFilter(GainRider::kPreFilterVocal, 0.0, 0.0, 16000.0); // 10.2 kHz lies beyond 8 kHz
  EXPECT_GT(rider.mLowPassL.a2, 0.0);                             // alpha stays below 1: stable
  EXPECT_LT(rider.mLowPassL.a2, rider.mLowPassL.a0);

  const Biquad before = rider.mLowPassL;
  rider.SetFilter(GainRider::kPreFilterOff + 8, 100.0, 200.0, 48000.0); // unused modes design nothing
  EXPECT_EQ(rider.mLowPassL.nb0, before.nb0);
}
} // namespace
