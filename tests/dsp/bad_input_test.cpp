// Samples that are not usable numbers (NaN, infinities, finite values beyond any audio up to the
// largest double) must not break the engine: no filter, detector or follower state may become
// non-finite, and after a burst of them it rides on as if they had been silence, in every pre-filter
// mode, with Filter Focus off and on.
#include "dsp/gain_rider.h"
#include "rider_harness.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <tuple>

namespace
{
constexpr double kRate = 16000.0;
constexpr double kTwoPi = 6.283185307179586;
constexpr int kBurst = 64;

struct BadSample
{
  const char* name;
  double value;
  bool alternating; // the sign flips from sample to sample
};

constexpr BadSample kBadSamples[] = {
    {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
    {"PlusInf", std::numeric_limits<double>::infinity(), false},
    {"MinusInf", -std::numeric_limits<double>::infinity(), false},
    {"LargestFloat", FLT_MAX, false}, // the most a 32-bit host can send
    {"Huge", 1e308, false},
    {"LargestDouble", -DBL_MAX, false},
    {"HugeAlternating", 1e308, true},
    {"JustBeyondTheLargestSample", 1.0000001 * GainRider::kLargestSample, true},
};

bool Finite(std::initializer_list<double> values)
{
  for (const double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Every state a sample reaches, and every value the engine publishes.
::testing::AssertionResult AllFinite(const GainRider& r)
{
  for (const Biquad* b : {&r.mHighPassL, &r.mHighPassR, &r.mLowPassL, &r.mLowPassR})
    if (!Finite({b->x1, b->x2, b->y1, b->y2})) return ::testing::AssertionFailure() << "pre-filter state";
  for (const LevelDetector* d :
       {&r.mKeyDetectorFast, &r.mMainDetectorFast, &r.mKeyDetectorSlow, &r.mOutputDetectorSlow})
    if (!Finite({d->y1, d->y2})) return ::testing::AssertionFailure() << "detector state";
  for (const EnvelopeFollower* f : {&r.mTransientFast, &r.mTransientSlow, &r.mGainFollower, &r.mIdleFollower})
    if (!Finite({f->value})) return ::testing::AssertionFailure() << "follower state";
  if (!Finite({r.mInputPeakEnvelope.value, r.mOutputPeakEnvelope.value, r.mClipEnvelope.value}))
    return ::testing::AssertionFailure() << "peak state";
  if (!Finite({r.mInputLevel_db.load(), r.mInputPeak_db.load(), r.mOutputLevel_db.load(),
               r.mOutputPeak_db.load(), r.mGain_db.load(), r.mIdleIndicator.load(), r.mClipIndicator.load()}))
    return ::testing::AssertionFailure() << "meter";
  // Also at 32-bit precision, as a host in 32-bit processing receives the output.
  if (!Finite({r.mOutL, r.mOutR, double(float(r.mOutL)), double(float(r.mOutR))}))
    return ::testing::AssertionFailure() << "output";
  return ::testing::AssertionSuccess();
}

using Case = std::tuple<int, int, BadSample>; // pre-filter mode, Filter Focus, bad sample

class BadInput : public ::testing::TestWithParam<Case>
{
};

TEST_P(BadInput, ABurstLeavesEveryStateFiniteAndTheRideAsBefore)
{
  const auto& [mode, focus, bad] = GetParam();
  RideSettings s;
  s.preFilter = mode;
  s.filterFocus = focus;
  GainRider hit;  // gets the burst
  GainRider kept; // the same signal without it
  ResetAndConfigure(hit, s, kRate);
  ResetAndConfigure(kept, s, kRate);

  const auto total = static_cast<int>(7.0 * kRate);
  const auto badAt = static_cast<int>(1.0 * kRate);
  for (int i = 0; i < total; ++i)
  {
    const double x = 0.05 * std::sin(kTwoPi * 700.0 * i / kRate); // about -26 dB: the rider rides
    const bool inBurst = i >= badAt && i < badAt + kBurst;
    const double b = bad.alternating && i % 2 ? -bad.value : bad.value;
    Feed(hit, s, inBurst ? b : x, inBurst ? b : x);
    Feed(kept, s, x, x);
    ASSERT_TRUE(AllFinite(hit)) << "sample " << i;
  }
  // Six seconds later the meters and the ride are what they would have been without the burst.
  EXPECT_NEAR(hit.mInputLevel_db.load(), kept.mInputLevel_db.load(), 0.01);
  EXPECT_NEAR(hit.mGain_db.load(), kept.mGain_db.load(), 0.01);
  EXPECT_NEAR(hit.mOutputLevel_db.load(), kept.mOutputLevel_db.load(), 0.01);
  EXPECT_NEAR(hit.mOutL, kept.mOutL, 1e-6);
  EXPECT_NEAR(hit.mOutR, kept.mOutR, 1e-6);
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
  const int mode = std::get<0>(info.param);
  const int focus = std::get<1>(info.param);
  return "Mode" + std::to_string(mode) + (focus ? "Focus" : "") + std::get<2>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, BadInput,
                         ::testing::Combine(::testing::Range(0, 7), ::testing::Values(0, 1),
                                            ::testing::ValuesIn(kBadSamples)),
                         CaseName);

TEST(BadInput, OnTheSideChainKeyAloneTheRideGoesOnAsBefore)
{
  RideSettings s;
  s.preFilter = GainRider::kPreFilterVocal;
  s.sideChainMode = GainRider::kSideChainFix;
  GainRider hit, kept;
  ResetAndConfigure(hit, s, kRate);
  ResetAndConfigure(kept, s, kRate);
  for (int i = 0; i < static_cast<int>(6.0 * kRate); ++i)
  {
    const double x = 0.05 * std::sin(kTwoPi * 700.0 * i / kRate);
    const double key = i >= 16000 && i < 16000 + kBurst ? 1e308 : 2.0 * x;
    Feed(hit, s, x, x, key, key);
    Feed(kept, s, x, x, 2.0 * x, 2.0 * x);
    ASSERT_TRUE(AllFinite(hit)) << "sample " << i;
  }
  EXPECT_NEAR(hit.mGain_db.load(), kept.mGain_db.load(), 0.01);
  EXPECT_NEAR(hit.mOutL, kept.mOutL, 1e-6);
}

// Samples up to the largest one taken as audio are ridden, not silenced; at that size, held or
// flipping sign every sample, every state stays finite, and the output fits a 32-bit sample.
TEST(BadInput, TheLargestAcceptedSamplesKeepEveryStateFinite)
{
  for (int mode = 0; mode <= GainRider::kPreFilterBass; ++mode)
    for (const int focus : {0, 1})
      for (const bool alternating : {false, true})
      {
        RideSettings s;
        s.preFilter = mode;
        s.filterFocus = focus;
        s.maxGain_db = s.idleGain_db = s.outputGain_db = 24.0;
        GainRider rider;
        ResetAndConfigure(rider, s, kRate);
        for (int i = 0; i < static_cast<int>(kRate); ++i)
        {
          const double x = alternating && i % 2 ? -GainRider::kLargestSample : GainRider::kLargestSample;
          Feed(rider, s, x, x);
          ASSERT_TRUE(AllFinite(rider)) << "mode " << mode << " focus " << focus << " sample " << i;
        }
        EXPECT_GT(rider.mOutputLevel_db.load(), 150.0) << "ridden, not silenced";
      }
}

TEST(NonFiniteSample, LeavesTheEngineAsSilence)
{
  RideSettings s;
  GainRider rider;
  ResetAndConfigure(rider, s, kRate);
  for (int i = 0; i < 100; ++i) Feed(rider, s, 0.1, 0.1);
  Feed(rider, s, std::numeric_limits<double>::quiet_NaN(), 0.1);
  EXPECT_EQ(rider.mOutL, 0.0);
  EXPECT_GT(rider.mOutR, 0.0);
}
} // namespace
