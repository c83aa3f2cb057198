/*
 * Tests ShapeLinearCustom, a piecewise-linear map between values and a 0..1 position, built from
 * points added in order with AddPoint. TargetLevelShape builds a four-point curve from -72 to 0,
 * and the parameterized tables probe it in both directions, including clamping beyond either end.
 * The exact-equality tests pin the last bit of results at and between points, which depends on how
 * each segment is evaluated and on which segment owns a shared point. The remaining tests cover
 * empty and single-point shapes and check that Clone copies the point list, so later edits on
 * either side stay separate.
 */
#include "plugin/shape_linear_custom.h"

#include <gtest/gtest.h>

namespace
{

// Points go in ascending value order. The segments -72..-36 and -36..-24 each span 1/6 of the
// travel, so the top segment -24..0 takes the remaining 2/3.
ShapeLinearCustom TargetLevelShape()
{
  ShapeLinearCustom shape;
  shape.AddPoint(-72.0, 0.0);
  shape.AddPoint(-36.0, 1.0 / 6.0);
  shape.AddPoint(-24.0, 1.0 / 3.0);
  shape.AddPoint(0.0, 1.0);
  return shape;
}

struct Mapping
{
  double in;
  double out;
};

class ValueToPosition : public ::testing::TestWithParam<Mapping>
{
};

TEST_P(ValueToPosition, InterpolatesBetweenThePointsAndClamps)
{
  // The 1e-5 tolerance covers rounded table entries such as 0.10185 for -50, which is 22/36 of the
  // first segment's 1/6: 0.6111 × 0.16667 ≈ 0.101852.
  EXPECT_NEAR(TargetLevelShape().InterpolateNormalized(GetParam().in), GetParam().out, 1e-5);
}

// Values below -72 and above 0 clamp to positions 0 and 1.
INSTANTIATE_TEST_SUITE_P(TargetLevel, ValueToPosition,
                         ::testing::Values(Mapping{-80.0, 0.0}, Mapping{-72.0, 0.0}, Mapping{-50.0, 0.10185},
                                           Mapping{-36.0, 1.0 / 6.0}, Mapping{-30.0, 0.25},
                                           Mapping{-24.0, 1.0 / 3.0}, Mapping{-18.0, 0.5},
                                           Mapping{-6.0, 0.83333}, Mapping{0.0, 1.0}, Mapping{5.0, 1.0}));

class PositionToValue : public ::testing::TestWithParam<Mapping>
{
};

TEST_P(PositionToValue, InterpolatesBetweenThePointsAndClamps)
{
  EXPECT_NEAR(TargetLevelShape().InterpolateValue(GetParam().in), GetParam().out, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(TargetLevel, PositionToValue,
                         ::testing::Values(Mapping{-0.5, -72.0}, Mapping{0.0, -72.0}, Mapping{0.1, -50.4},
                                           Mapping{0.25, -30.0}, Mapping{0.5, -18.0}, Mapping{0.75, -9.0},
                                           Mapping{1.0, 0.0}, Mapping{1.5, 0.0}));

TEST(ShapeLinearCustom, EvaluatesEachSegmentInItsFixedForm)
{
  // The form (v1 - s * n1) + s * a fixes the last bit: the middle of the travel is not exactly -18.
  EXPECT_EQ(TargetLevelShape().InterpolateValue(0.5), -17.999999999999996);
}

// A point lies on the segment that starts there, the last point on the segment that ends there. Only
// the last bit tells the segments apart: on -72..-36, -36 gives 0.16666666666666666, and on -36..-24,
// -24 gives 0.3333333333333333.
TEST(ShapeLinearCustom, APointStartsTheSegmentAboveIt)
{
  const ShapeLinearCustom shape = TargetLevelShape();
  const Mapping toPosition[] = {{-36.0, 0.16666666666666663}, {-24.0, 0.33333333333333326}, {0.0, 1.0}};
  for (const Mapping& m : toPosition) EXPECT_EQ(shape.InterpolateNormalized(m.in), m.out) << m.in;
  EXPECT_EQ(shape.InterpolateValue(1.0 / 3.0), -23.999999999999996) << "not -24 of the segment below";
}

// With no points, both directions give 0. With one point, every value maps to that point's
// position and every position maps to its value.
TEST(ShapeLinearCustom, EmptyAndSinglePointShapes)
{
  ShapeLinearCustom shape;
  EXPECT_EQ(shape.InterpolateNormalized(-10.0), 0.0);
  EXPECT_EQ(shape.InterpolateValue(0.7), 0.0);
  shape.AddPoint(-6.0, 0.4);
  EXPECT_EQ(shape.InterpolateNormalized(-50.0), 0.4);
  EXPECT_EQ(shape.InterpolateNormalized(20.0), 0.4);
  EXPECT_EQ(shape.InterpolateValue(0.0), -6.0);
  EXPECT_EQ(shape.InterpolateValue(1.0), -6.0);
}

TEST(ShapeLinearCustom, ACloneIsIndependent)
{
  ShapeLinearCustom original;
  original.AddPoint(0.0, 0.0);
  original.AddPoint(10.0, 1.0);
  const auto clone = original.Clone();
  original.AddPoint(20.0, 2.0);
  const iplug::IParam unused;
  // 20 lies beyond the clone's last point and clamps to its position 1, whereas the original, with
  // its third point, would give 2.
  EXPECT_EQ(clone->NormalizedFromValue(20.0, unused), 1.0) << "the clone kept its own two points";
  auto& cloned = static_cast<ShapeLinearCustom&>(*clone);
  cloned.AddPoint(30.0, 1.5);
  EXPECT_EQ(original.mPoints.size(), 3u);
  // 15 is halfway along the original's 10..20 segment, so the result 1.5 shows that the point
  // added to the clone did not reach the original.
  EXPECT_EQ(original.InterpolateNormalized(15.0), 1.5);
}

} // namespace
