/*
 * Exercises IParam's continuous and list definitions. It covers clamping, the power-curve mapping
 * between values and normalized positions, display precision, the snapping of list values,
 * inverted ranges and NaN input.
 */
#include "framework/core/iparam.h"

#include <gtest/gtest.h>

#include <cmath>

using iplug::IParam;

namespace
{

TEST(IParam, ContinuousValuesAreClampedAndShapedButNotSnapped)
{
  IParam p;
  p.DefineContinuous("Attack ms", 100.0, 1.0, 5000.0, 1.0, "ms", 0, "Processing", IParam::ShapePowCurve(2.0));
  EXPECT_EQ(p.Type(), IParam::kTypeDouble);
  EXPECT_EQ(p.Value(), 100.0);
  // With a power curve of 2, the normalized position is the square root of the linear fraction
  // (100 - 1) / (5000 - 1).
  EXPECT_NEAR(p.GetNormalized(), std::sqrt(99.0 / 4999.0), 1e-12);
  EXPECT_NEAR(p.FromNormalized(std::sqrt(99.0 / 4999.0)), 100.0, 1e-9);
  // Values outside 1 to 5000 are clamped. An in-range value such as 12.34 keeps its fraction,
  // because a continuous parameter is not snapped to its step.
  p.Set(7000.0);
  EXPECT_EQ(p.Value(), 5000.0);
  p.Set(-3.0);
  EXPECT_EQ(p.Value(), 1.0);
  p.Set(12.34);
  EXPECT_EQ(p.Value(), 12.34);
  EXPECT_EQ(p.GetStepCount(), 0);
  // A step of 1 gives no decimal places, so 12.34 shows as 12.
  EXPECT_EQ(p.GetDisplay(12.34), "12");
}

TEST(IParam, PowerCurveOfFourMapsHalfwayToTheQuarticPoint)
{
  IParam p;
  p.DefineContinuous("LowCut Hz", 300.0, 10.0, 22000.0, 1.0, "Hz", 0, "", IParam::ShapePowCurve(4.0));
  EXPECT_NEAR(p.GetNormalized(), std::pow(290.0 / 21990.0, 0.25), 1e-12);
  // Halfway maps back through the fourth power: 10 + 21990 * 0.5^4 = 10 + 1374.375 = 1384.375.
  EXPECT_NEAR(p.FromNormalized(0.5), 1384.375, 1e-9);
}

TEST(IParam, DisplayPrecisionFollowsTheStep)
{
  struct Case
  {
    double step;
    double value;
    const char* text;
  };
  for (const Case c : {Case{0.01, 1.234, "1.23"}, Case{0.1, -18.04, "-18.0"}, Case{1.0, 2000.4, "2000"}})
  {
    IParam p;
    p.DefineContinuous("x", 0.0, -100.0, 3000.0, c.step);
    // The number of decimal places follows the step: 0.01 gives two, 0.1 gives one and 1 gives
    // none.
    EXPECT_EQ(p.GetDisplay(c.value), c.text) << c.step;
  }
}

TEST(IParam, MaximumBelowMinimumIsRaisedByOneStep)
{
  IParam p;
  p.DefineContinuous("x", 5.0, 5.0, 1.0, 0.5);
  // The maximum of 1 is below the minimum of 5, so the range becomes 5 to 5 + 0.5.
  EXPECT_EQ(p.GetMax(), 5.5);
}

TEST(IParam, ListsSnapToEntriesAndShowTheirTexts)
{
  IParam p;
  p.DefineList("Side Chain Mode", 0, 3, "", IParam::kFlagStepped, "SideChain");
  for (const char* text : {"Off", "Follow", "Fix"}) p.AddDisplayText(p.NDisplayTexts(), text);
  EXPECT_EQ(p.Type(), IParam::kTypeEnum);
  EXPECT_TRUE(p.GetStepped());
  // Three entries leave two steps between them.
  EXPECT_EQ(p.GetStepCount(), 2);
  // 0.74 * 2 steps = 1.48, which rounds to entry 1. Below, 0.76 gives 1.52, which rounds to entry
  // 2.
  p.SetNormalized(0.74);
  EXPECT_EQ(p.Value(), 1.0);
  EXPECT_EQ(p.GetDisplay(), "Follow");
  p.SetNormalized(0.76);
  EXPECT_EQ(p.Value(), 2.0);
  double v = 0.0;
  ASSERT_TRUE(p.StringToValue("Fix", v));
  EXPECT_EQ(v, 2.0);
  // A number is taken too and snapped to the nearest entry, so 0.9 becomes 1.
  ASSERT_TRUE(p.StringToValue("0.9", v));
  EXPECT_EQ(v, 1.0);
  EXPECT_FALSE(p.StringToValue("Loud", v));
}

TEST(IParam, CannotAutomateFlagIsReported)
{
  IParam p;
  p.DefineContinuous("GUI Scale", 1.0, 0.5, 3.0, 0.01, "", IParam::kFlagCannotAutomate, "GUI");
  EXPECT_FALSE(p.GetCanAutomate());
  IParam q;
  q.DefineContinuous("Out:Gain", 0.0, -24.0, 24.0, 0.01, "dB");
  EXPECT_TRUE(q.GetCanAutomate());
}

TEST(IParam, NanNeverBecomesTheValue)
{
  IParam p;
  p.DefineContinuous("x", 2.0, 0.0, 10.0, 0.1);
  p.Set(std::nan(""));
  EXPECT_EQ(p.Value(), 2.0);
  // A NaN passed to Set is ignored, but a NaN normalized value lands on the minimum.
  p.SetNormalized(std::nan(""));
  EXPECT_EQ(p.Value(), 0.0);
}

} // namespace
