// The block forms of the frame counter and the automation-gain smoother give what the same number
// of single frames gives.
#include "dsp/automation_gain_smoother.h"
#include "dsp/interval_counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One parameter set: the period and rate passed to Setup on both counters, then the frame counts
// handed to Advance in turn, blocks of 0 frames included.
struct CounterCase
{
  double ms;
  double fs;
  std::vector<int> blocks;
};

class IntervalCounterAdvance : public ::testing::TestWithParam<CounterCase>
{
};

TEST_P(IntervalCounterAdvance, SaysWhatTicksSayAndKeepsTheCount)
{
  const CounterCase& c = GetParam();
  IntervalCounter ticked, advanced;
  ticked.Setup(c.ms, c.fs);
  advanced.Setup(c.ms, c.fs);
  for (const int n : c.blocks)
  {
    bool any = false;
    // Tick is called before the || so every frame of the block ticks even after one has fired;
    // with any first, short-circuiting would skip the remaining ticks.
    for (int i = 0; i < n; ++i) any = ticked.Tick() || any;
    EXPECT_EQ(advanced.Advance(n), any) << "block of " << n;
    EXPECT_EQ(advanced.counter, ticked.counter) << "block of " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalCounterAdvance,
    ::testing::Values(CounterCase{25.0, 48000.0, {1, 1198, 1, 1, 0, 1200, 4096, 3, 2399}},
                      CounterCase{50.0, 44100.0, {2204, 1, 2205, 6615, 7}},
                      CounterCase{25.0, 40.0, {1, 0, 5, 1}}, // a period of one frame
                      CounterCase{25.0, 20.0, {1, 0, 3}}));  // a period of no frames

TEST(AutomationGainSmootherBlock, GivesWhatSingleFramesGiveThroughJumpsAndRests)
{
  AutomationGainSmoother single, block;
  single.Reset(48000.0);
  block.Reset(48000.0);
  const double inputs[] = {0.0, -12.0, -12.0, 6.0, 6.0, 6.0, 0.0};
  // Sized for the largest block below, 700 frames.
  std::vector<double> out(700);
  for (const double x : inputs)
  {
    // Each input is held for 1 + 5 + 300 + 700 = 1006 frames over four calls, so every jump lands
    // at a block start and then rests across blocks of mixed sizes.
    for (const int n : {1, 5, 300, 700})
    {
      block.ProcessBlock(x, out.data(), n);
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(out[std::size_t(i)], single.Process(x)) << x << " " << n << " " << i;
      // The internal state must match too, so the next call of either form starts from the same
      // place.
      ASSERT_EQ(block.smoothed, single.smoothed);
      ASSERT_EQ(block.last, single.last);
      ASSERT_EQ(block.position, single.position);
    }
  }
}
} // namespace
