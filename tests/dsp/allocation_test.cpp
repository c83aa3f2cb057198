// Counts every call of the global allocation functions in this test binary, and can make the
// non-throwing array form fail, to show that processing never allocates and that a ring that
// cannot be had leaves a usable engine.

#include "dsp/gain_rider.h"
#include "rider_harness.h"
#include "test_signal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

namespace
{
// The replacement functions below have no other way to reach the test than through statics.
std::atomic<long> gAllocations{0};
std::atomic<bool> gRefuseNothrowArrays{false};

void* Allocate(std::size_t n)
{
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n == 0 ? 1 : n);
}
} // namespace

void* operator new(std::size_t n)
{
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
  return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
  if (gRefuseNothrowArrays.load(std::memory_order_relaxed)) return nullptr;
  return Allocate(n);
}
void operator delete(void* p) noexcept
{
  std::free(p);
}
void operator delete[](void* p) noexcept
{
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
  std::free(p);
}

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

  const long beforeReset = gAllocations.load();
  ResetAndConfigure(*rider, s, fs);
  EXPECT_EQ(gAllocations.load() - beforeReset, 6); // the six look-ahead rings

  const long before = gAllocations.load();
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
  EXPECT_EQ(gAllocations.load(), before);
}

TEST(Allocation, WithoutRingsTheEngineRunsWithoutLookAhead)
{
  GainRider rider;
  RideSettings s;
  s.lookAhead = 1;
  gRefuseNothrowArrays = true;
  ResetAndConfigure(rider, s, 48000.0);
  gRefuseNothrowArrays = false;

  EXPECT_EQ(rider.mLookAheadCapacity, 0);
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
