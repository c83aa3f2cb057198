#include "plugin/shape_linear_custom.h"

#include <algorithm>

void ShapeLinearCustom::AddPoint(double value, double normalized)
{
  mPoints.emplace_back(value, normalized);
  if (mPoints.size() == 1)
  {
    mMinValue = mMaxValue = value;
    mMinNormalized = mMaxNormalized = normalized;
    return;
  }
  mMinValue = std::min(mMinValue, value);
  mMinNormalized = std::min(mMinNormalized, normalized);
  mMaxValue = std::max(mMaxValue, value);
  mMaxNormalized = std::max(mMaxNormalized, normalized);
}

namespace
{

// The shared look-up: from column `from` to column `to` of the points. Each segment is evaluated in
// the form (to[d+1] - slope * from[d+1]) + slope * a, which fixes the last bit of every result.
template <typename From, typename To>
double Interpolate(const std::vector<std::pair<double, double>>& points, double x, double lo, double hi,
                   From from, To to)
{
  const double a = x < lo ? lo : std::min(x, hi);
  if (points.empty()) return 0.0;
  if (points.size() == 1) return to(points[0]);
  // The last segment whose start lies at or below a; the first when none does.
  size_t d = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i)
    if (from(points[i]) <= a) d = i;
  const auto& p0 = points[d];
  const auto& p1 = points[d + 1];
  const double slope = (to(p1) - to(p0)) / (from(p1) - from(p0));
  return (to(p1) - slope * from(p1)) + slope * a;
}

double Value(const std::pair<double, double>& p)
{
  return p.first;
}
double Normalized(const std::pair<double, double>& p)
{
  return p.second;
}

} // namespace

double ShapeLinearCustom::InterpolateNormalized(double value) const
{
  return Interpolate(mPoints, value, mMinValue, mMaxValue, Value, Normalized);
}

double ShapeLinearCustom::InterpolateValue(double normalized) const
{
  return Interpolate(mPoints, normalized, mMinNormalized, mMaxNormalized, Normalized, Value);
}
