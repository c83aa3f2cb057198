// Counts the engine's allocations, and makes the non-throwing array form fail, to show that
// processing never allocates and that a ring that cannot be had leaves a usable engine.

#include "counting_allocator.h"
#include "dsp/gain_rider.h"
#include "rider_harness.h"
#include "test_signal.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
TEST(Allocation, ProcessingAndReconfiguringNeverAllocate)
{
  const double fs = 48000.0;
  const StereoSignal main = MakeProgramme(fs, 2.0, 11u);
  const StereoSignal key = MakeProgramme(fs, 2.0, 12u);
  auto rider = std::make_unique<GainRider>();
  RideSettings s;
  s.lookAhead = 1;

  const test_support::CountAllocationsHere counting;
  const long beforeReset = test_support::Allocations();
  ResetAndConfigure(*rider, s, fs);
  EXPECT_EQ(test_support::Allocations() - beforeReset, 6); // the six look-ahead rings

  const long before = test_support::Allocations();
  for (const int mode : {0, 3, 5, 6})
  {
    s.preFilter = mode;
    s.sideChainMode = mode % 3;
    s.filterFocus = mode == 5;
    s.automationMode = mode == 3 ? GainRider::kAutomationRead : GainRider::kAutomationWrite;
    rider->SetFilter(mode, 200.0, 5000.0, fs);
    rider->SetAttackRelease(50.0, 700.0, mode, fs);
    rider->Configure(mode, 200.0, 5000.0, mode != 6, 50.0, 700.0, fs);
    for (std::size_t i = 0; i < main.left.size(); ++i)
      Feed(*rider, s, main.left[i], main.right[i], key.left[i], key.right[i]);
  }
  EXPECT_EQ(test_support::Allocations(), before);
}

TEST(Allocation, ResetWithMemoryMadeBeforehandAllocatesNothing)
{
  GainRider rider;
  rider.Reset(44100.0);
  LookAheadMemory memory = LookAheadMemory::Make(96000.0); // where allocation is allowed
  EXPECT_EQ(memory.Capacity(), 960);
  {
    const test_support::CountAllocationsHere counting;
    const long before = test_support::Allocations();
    rider.Reset(96000.0, memory); // where it is not: only a swap
    rider.Configure(0, 300.0, 3400.0, 1, 100.0, 2000.0, 96000.0);
    EXPECT_EQ(test_support::Allocations(), before);
  }
  EXPECT_EQ(rider.mLookAheadLength.load(), 960);
  EXPECT_EQ(memory.Capacity(), 441); // the replaced rings come back to be freed by the caller
}

TEST(Allocation, WithoutRingsTheEngineRunsWithoutLookAhead)
{
  GainRider rider;
  RideSettings s;
  s.lookAhead = 1;
  test_support::RefuseNothrowArrays(true);
  ResetAndConfigure(rider, s, 48000.0);
  test_support::RefuseNothrowArrays(false);

  EXPECT_EQ(rider.LookAheadCapacity(), 0);
  EXPECT_EQ(rider.mLookAheadLength.load(), 0); // no latency is reported that is not there
  const StereoSignal in = MakeProgramme(48000.0, 1.0, 2u);
  for (std::size_t i = 0; i < in.left.size(); ++i)
  {
    Feed(rider, s, in.left[i], in.right[i]);
    ASSERT_EQ(rider.mOutL, rider.mGainFollower.value * in.left[i]) << i; // undelayed
  }

  ResetAndConfigure(rider, s, 48000.0); // memory back: look-ahead back
  EXPECT_EQ(rider.mLookAheadLength.load(), 480);
}
} // namespace
