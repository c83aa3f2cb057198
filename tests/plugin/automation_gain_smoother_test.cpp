#include "dsp/automation_gain_smoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

/** A smoother at 48 kHz that has settled at 0 dB. */
AutomationGainSmoother SettledAtZero()
{
  AutomationGainSmoother s;
  s.Reset(48000.0);
  for (int i = 0; i < 5000; ++i) s.Process(0.0);
  return s;
}

TEST(AutomationGainSmoother, AJumpIsSmoothedUntilItIsWithinTheThreshold)
{
  AutomationGainSmoother s = SettledAtZero();
  ASSERT_EQ(s.Process(0.0), 0.0);
  std::vector<double> out;
  for (int i = 0; i < 700; ++i) out.push_back(s.Process(-12.0));
  EXPECT_NEAR(out[239], -5.4, 0.1);
  EXPECT_NEAR(out[479], -11.1, 0.1);
  // Once within the threshold the input passes as it is (through the smoother's own constant).
  const double passed = 8.685889638065037 * std::log(std::exp(-12.0 * 0.1151292546497));
  EXPECT_NEAR(passed, -12.0, 1e-12);
  size_t firstPassed = 0;
  while (firstPassed < out.size() && out[firstPassed] != passed) ++firstPassed;
  EXPECT_NEAR(double(firstPassed), 592.0, 3.0);
  for (size_t i = firstPassed; i < out.size(); ++i) ASSERT_EQ(out[i], passed) << i;
}

TEST(AutomationGainSmoother, StartsAtItsFirstInputAfterAResetAndSmoothsJumpsFromThere)
{
  const double passed = 8.685889638065037 * std::log(std::exp(-9.0 * 0.1151292546497));
  AutomationGainSmoother s;
  for (const double fs : {48000.0, 44100.0})
  {
    // Also after a run at another value: a reset forgets it.
    s.Reset(fs);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(s.Process(-9.0), passed) << fs << " frame " << i;
    for (int i = 0; i < 3000; ++i) s.Process(4.0);
  }
  // A jump right after the start is smoothed as after a long run at the start value.
  s.Reset(48000.0);
  ASSERT_EQ(s.Process(0.0), 0.0);
  std::vector<double> out;
  for (int i = 0; i < 480; ++i) out.push_back(s.Process(-12.0));
  EXPECT_NEAR(out[239], -5.4, 0.1);
  EXPECT_NEAR(out[479], -11.1, 0.1);
}

TEST(AutomationGainSmoother, SmallChangesPassUnsmoothed)
{
  AutomationGainSmoother s = SettledAtZero();
  // 0.05 dB is a linear change of about 0.006, below the 0.01 threshold.
  EXPECT_DOUBLE_EQ(s.Process(0.05), 8.685889638065037 * std::log(std::exp(0.05 * 0.1151292546497)));
}

TEST(AutomationGainSmoother, VeryLowRatesKeepARingOfOneSlot)
{
  AutomationGainSmoother s;
  s.Reset(100.0);
  EXPECT_EQ(s.N, 1);
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(std::isfinite(s.Process(-6.0)));
}

} // namespace
