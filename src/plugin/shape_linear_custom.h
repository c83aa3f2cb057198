#pragma once

#include "framework/core/iparam.h"

#include <memory>
#include <utility>
#include <vector>

/**
 * A parameter shape that maps value and normalized position through a table of points, linearly
 * between them. Points are added in ascending order of both coordinates; the look-ups rely on it.
 * The mapping depends on the points only, not on the parameter's range.
 */
struct ShapeLinearCustom : iplug::IParam::Shape
{
  void AddPoint(double value, double normalized);
  double InterpolateNormalized(double value) const;
  double InterpolateValue(double normalized) const;

  std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapeLinearCustom>(*this); }
  int DisplayKind() const override { return 0; }
  double ValueFromNormalized(double normalized, const iplug::IParam&) const override
  {
    return InterpolateValue(normalized);
  }
  double NormalizedFromValue(double value, const iplug::IParam&) const override
  {
    return InterpolateNormalized(value);
  }

  std::vector<std::pair<double, double>> mPoints; // (value, normalized)
  double mMinValue = 0.0;
  double mMinNormalized = 0.0;
  double mMaxValue = 0.0;
  double mMaxNormalized = 0.0;
};
