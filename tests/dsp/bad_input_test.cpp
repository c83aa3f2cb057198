// One sample that is not a usable number (NaN, an infinity, or a huge finite value) must not break
// the engine: it rides on afterwards as if the sample had been silence, in every pre-filter mode.
#include "dsp/gain_rider.h"
#include "rider_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>

namespace
{
constexpr double kRate = 16000.0;
constexpr double kTwoPi = 6.283185307179586;

struct BadSample
{
  const char* name;
  double value;
};

constexpr BadSample kBadSamples[] = {
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"PlusInf", std::numeric_limits<double>::infinity()},
    {"MinusInf", -std::numeric_limits<double>::infinity()},
    {"Huge", 1e38},
};

using Case = std::tuple<int, int, BadSample>; // pre-filter mode, Filter Focus, bad sample

class BadInput : public ::testing::TestWithParam<Case>
{
};

bool MetersFinite(const GainRider& r)
{
  return std::isfinite(r.mInputLevel_db.load()) && std::isfinite(r.mInputPeak_db.load()) &&
         std::isfinite(r.mOutputLevel_db.load()) && std::isfinite(r.mOutputPeak_db.load()) &&
         std::isfinite(r.mGain_db.load()) && std::isfinite(r.mIdleIndicator.load()) &&
         std::isfinite(r.mClipIndicator.load());
}

TEST_P(BadInput, RidesOnAsBeforeWithinTheDetectorsTime)
{
  const auto& [mode, focus, bad] = GetParam();
  RideSettings s;
  s.preFilter = mode;
  s.filterFocus = focus;
  GainRider hit;  // gets the bad sample
  GainRider kept; // the same signal without it
  ResetAndConfigure(hit, s, kRate);
  ResetAndConfigure(kept, s, kRate);

  const auto total = static_cast<int>(12.0 * kRate);
  const auto badAt = static_cast<int>(2.0 * kRate);
  for (int i = 0; i < total; ++i)
  {
    const double x = 0.05 * std::sin(kTwoPi * 700.0 * i / kRate); // about -26 dB: the rider rides
    Feed(hit, s, i == badAt ? bad.value : x, x, i == badAt ? bad.value : x, x);
    Feed(kept, s, x, x);
    ASSERT_TRUE(std::isfinite(hit.mOutL) && std::isfinite(hit.mOutR)) << "sample " << i;
    ASSERT_TRUE(MetersFinite(hit)) << "sample " << i;
  }
  // Ten seconds later the detectors read what they would have read without the sample.
  EXPECT_NEAR(hit.mInputLevel_db.load(), kept.mInputLevel_db.load(), 0.01);
  if (mode == GainRider::kPreFilterBass && std::isfinite(bad.value))
  {
    // "Bass" releases only on transients, and a huge finite sample is one: the gain it rose to
    // stays, within the limits, instead of following the undisturbed run.
    EXPECT_GE(hit.mGain_db.load(), s.minGain_db - 1e-9);
    EXPECT_LE(hit.mGain_db.load(), s.maxGain_db + 1e-9);
    return;
  }
  // The ride itself is back to what it would have been.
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
