#include "dsp/delay_ring.h"
#include "dsp/envelopes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST(LevelDetector, SteadySineReadsJustAboveItsAmplitude)
{
  // 3 pi / 4 times the second stage, which settles at 2.01 / 3.01 of the rectified mean 2 / pi.
  LevelDetector d;
  d.Setup(0.01, 0.0, 48000.0);
  for (int i = 0; i < 48000; ++i)
  {
    const double s = 0.5 * std::sin(6.283185307179586 * 1000.0 * i / 48000.0);
    d.Process(s, s);
  }
  EXPECT_NEAR(d.Linear() / 0.5, 2.356194490192345 * (2.01 / 3.01) * (2.0 / 3.141592653589793), 2e-3);
}

TEST(LevelDetector, ReferenceLevelScalesTheReading)
{
  LevelDetector d;
  d.Setup(0.27, 6.0, 48000.0);
  EXPECT_NEAR(d.scale, 0.5011872336272722, 1e-15);
  d.Setup(0.27, 150.0, 48000.0); // at or below -144 dB the scale is 0
  EXPECT_EQ(d.scale, 0.0);
}

TEST(PeakEnvelope, HoldsThenReleasesInTheSameCall)
{
  PeakEnvelope p;
  p.attack = 0.0;
  p.release = 0.5;
  p.holdLength = 3;
  EXPECT_EQ(p.Process(-0.8), 0.8); // instant attack on |x|
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.Process(0.1), 0.8) << i;
  EXPECT_EQ(p.Process(0.1), (0.8 - 0.1) * 0.5 + 0.1); // hold exceeded: releases at once
  EXPECT_EQ(p.state, PeakEnvelope::kReleasing);
  EXPECT_EQ(p.Process(0.9), 0.9); // a new peak restarts the hold
  EXPECT_EQ(p.state, PeakEnvelope::kHolding);
}

TEST(PeakEnvelope, DropsToZeroBelowTheFloor)
{
  PeakEnvelope p;
  p.release = 0.1;
  p.Process(1.5e-7);                        // hold length 0: releases on the next quiet sample
  EXPECT_DOUBLE_EQ(p.Process(0.0), 1.5e-8); // still above the floor
  EXPECT_EQ(p.Process(0.0), 0.0);           // 1.5e-9 is below it
}

TEST(EnvelopeFollower, RisesAndFallsWithItsOwnCoefficients)
{
  EnvelopeFollower f;
  f.rise = 0.5;
  f.fall = 0.25;
  EXPECT_EQ(f.Process(1.0), 0.5);
  EXPECT_EQ(f.Process(0.0), 0.125);
}

TEST(DelayRing, DelaysByItsLengthAndKeepsContentsWhenSwitched)
{
  DelayRing r;
  ASSERT_TRUE(r.Allocate(3));
  EXPECT_EQ(r.capacity, 3);
  double out[6];
  for (int i = 0; i < 6; ++i) out[i] = r.Process(i + 1.0);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[2], 0.0);
  EXPECT_EQ(out[3], 1.0);
  EXPECT_EQ(out[5], 3.0);
  r.SetLength(0);
  EXPECT_EQ(r.Process(42.0), 42.0); // pass-through, contents untouched
  r.SetLength(3);
  EXPECT_EQ(r.Process(7.0), 4.0);
}

TEST(DelayRing, EmptyRequestStillGivesOneSample)
{
  DelayRing r;
  ASSERT_TRUE(r.Allocate(0));
  EXPECT_EQ(r.capacity, 1);
  EXPECT_EQ(r.Process(5.0), 0.0);
  EXPECT_EQ(r.Process(6.0), 5.0);
  r.SetLength(10); // never beyond the capacity
  EXPECT_EQ(r.length, 1);
}
} // namespace
