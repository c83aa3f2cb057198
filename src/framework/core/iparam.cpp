/*
 * Implements parameter definition, value constraining, and conversion between a value, its 0..1
 * position and its display text. Both Define methods reset name, range, step, flags and display
 * texts, and then store the default through Set, so it is constrained too. Each conversion passes
 * through Constrain, which replaces NaN with the default, snaps stepped values to the step and
 * clamps to [min, max]. NormalizeValue and FromNormalized map through the parameter's current
 * Shape.
 */
#include "framework/core/iparam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace iplug
{

double IParam::ShapeLinear::ValueFromNormalized(double normalized, const IParam& param) const
{
  return param.GetMin() + normalized * (param.GetMax() - param.GetMin());
}

double IParam::ShapeLinear::NormalizedFromValue(double value, const IParam& param) const
{
  return (value - param.GetMin()) / (param.GetMax() - param.GetMin());
}

double IParam::ShapePowCurve::ValueFromNormalized(double normalized, const IParam& param) const
{
  return param.GetMin() + std::pow(normalized, mExponent) * (param.GetMax() - param.GetMin());
}

double IParam::ShapePowCurve::NormalizedFromValue(double value, const IParam& param) const
{
  // The inverse of the curve: exponent 2 on range 0..100 maps value 25 to (0.25)^0.5 = 0.5.
  return std::pow((value - param.GetMin()) / (param.GetMax() - param.GetMin()), 1.0 / mExponent);
}

namespace
{

int PrecisionOfStep(double step)
{
  int decimals = 0;
  double scaled = std::fabs(step);
  // Scales by 10 until the step is whole, at most 6 times: 0.25 becomes 2.5, then 25, giving 2
  // decimals.
  while (decimals < 6 && std::fabs(scaled - std::round(scaled)) > 1e-9)
  {
    scaled *= 10.0;
    ++decimals;
  }
  return decimals;
}

} // namespace

IParam::IParam() : mShape(std::make_unique<ShapeLinear>()) {}

void IParam::DefineContinuous(const char* name, double defaultVal, double minVal, double maxVal, double step,
                              const char* label, int flags, const char* group, const Shape& shape)
{
  mType = kTypeDouble;
  mName = name ? name : "";
  mLabel = label ? label : "";
  mGroup = group ? group : "";
  mMin = minVal;
  // With a positive step the range is never empty: min 0, max 0, step 0.1 gives max 0.1.
  mMax = std::max(maxVal, minVal + step);
  mStep = step;
  mFlags = flags;
  mDisplayPrecision = PrecisionOfStep(step);
  mShape = shape.Clone();
  // Called after the range is set, so the shape sees the final min and max.
  mShape->AttachToParam(*this);
  mDisplayTexts.clear();
  mDefault = defaultVal;
  Set(defaultVal);
}

void IParam::DefineList(const char* name, int defaultVal, int nEntries, const char* label, int flags,
                        const char* group)
{
  mType = kTypeEnum;
  mName = name ? name : "";
  mLabel = label ? label : "";
  mGroup = group ? group : "";
  mMin = 0.0;
  // Three entries give 0..2 with step 1; zero or fewer entries give 0..0, which NormalizeValue
  // maps to 0.
  mMax = std::max(0, nEntries - 1);
  mStep = 1.0;
  mFlags = flags | kFlagStepped;
  mDisplayPrecision = 0;
  mShape = std::make_unique<ShapeLinear>();
  mDisplayTexts.clear();
  mDefault = defaultVal;
  Set(defaultVal);
}

void IParam::AddDisplayText(double value, const char* text)
{
  mDisplayTexts.emplace_back(value, std::string(text ? text : "").substr(0, 31));
}

int IParam::GetStepCount() const
{
  if (!GetStepped() || mStep <= 0.0) return 0;
  return static_cast<int>(std::lround((mMax - mMin) / mStep));
}

double IParam::Constrain(double value) const
{
  if (std::isnan(value)) value = mDefault;
  // Snapping comes before clamping: min 0, step 0.5, value 1.3 rounds 2.6 to 3 steps, giving 1.5.
  if (GetStepped() && mStep > 0.0) value = mMin + std::round((value - mMin) / mStep) * mStep;
  return std::clamp(value, mMin, mMax);
}

double IParam::NormalizeValue(double value) const
{
  // An empty range would divide by zero inside the shape.
  if (mMax <= mMin) return 0.0;
  return std::clamp(mShape->NormalizedFromValue(Constrain(value), *this), 0.0, 1.0);
}

double IParam::FromNormalized(double normalized) const
{
  if (std::isnan(normalized)) normalized = 0.0;
  return Constrain(mShape->ValueFromNormalized(std::clamp(normalized, 0.0, 1.0), *this));
}

std::string IParam::GetDisplay(double value) const
{
  for (const auto& [entryValue, text] : mDisplayTexts)
    if (entryValue == value) return text;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", mDisplayPrecision, value);
  return buffer;
}

bool IParam::StringToValue(const char* text, double& value) const
{
  if (!text) return false;
  for (const auto& [entryValue, entryText] : mDisplayTexts)
  {
    if (entryText == text)
    {
      value = entryValue;
      return true;
    }
  }
  char* end = nullptr;
  const double parsed = std::strtod(text, &end);
  if (end == text || !std::isfinite(parsed)) return false;
  // What may follow the number: blanks and the parameter's label, as a host shows them together.
  std::string_view rest(end);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  // With label "dB", "3.5 dB" and "3.5dB" are accepted but "3.5 Hz" is refused; with an empty
  // label only blanks may follow.
  if (!rest.empty() && rest != mLabel) return false;
  value = Constrain(parsed);
  return true;
}

} // namespace iplug
