#pragma once

#include <cmath>
#include <cstdint>

// One-pole follower with separate coefficients for a rising and a falling input.
struct EnvelopeFollower
{
  double rise = 0.0;
  double fall = 0.0;
  double value = 0.0;

  double Process(double x)
  {
    const double c = x > value ? rise : fall;
    value = (value - x) * c + x;
    return value;
  }
};

// Two-stage rectified-mean level detector, calibrated so that a sine reads close to its amplitude.
struct LevelDetector
{
  static constexpr double kCalibration = 2.356194490192345; // 3 pi / 4
  static constexpr double kFeedback = 0.49751243781094534;  // 1 / 2.01
  static constexpr double kOffset = 1e-15;                  // keeps the stages off subnormals

  double y1 = 0.0;
  double y2 = 0.0;
  double g = 0.0;
  double scale = 0.0;

  void Setup(double T, double ref_db, double fs)
  {
    g = (1.0 - std::exp(-6.283185307179586 / (T * fs))) * 0.5;
    scale = -ref_db > -144.0 ? std::exp(-ref_db * 0.11512925464970228) : 0.0;
    y1 = 0.0;
    y2 = 0.0;
  }

  void Process(double a, double b)
  {
    const double x = (std::fabs(a) + std::fabs(b)) * 0.5 + kOffset;
    const double u = y1 + g * (x - y2 * kFeedback - y1);
    y1 = u > 0.0 ? u : 0.0;
    // The second stage follows the unclamped first stage.
    const double v = y2 + g * (u - y2);
    y2 = v > 0.0 ? v : 0.0;
  }

  double Linear() const { return kCalibration * y2 * scale; }
};

// Peak follower with a hold time: a new peak holds for holdLength samples, then the value decays
// toward the input with the release coefficient.
struct PeakEnvelope
{
  enum State : std::int32_t
  {
    kIdle = 0,
    kHolding = 1,
    kReleasing = 4,
  };
  static constexpr double kFloor = 1e-8;

  double attack = 0.0;
  double release = 0.0;
  std::int32_t holdLength = 0;
  std::int32_t holdCounter = 0;
  double value = 0.0;
  std::int32_t state = kIdle;

  double Process(double x)
  {
    const double v = std::fabs(x);
    if (v > value)
    {
      value = (value - v) * attack + v;
      holdCounter = 0;
      state = kHolding;
    }
    else if (state == kHolding)
    {
      ++holdCounter;
      if (holdCounter > holdLength)
      {
        state = kReleasing;
        value = (value - v) * release + v;
      }
    }
    else if (state == kReleasing)
    {
      value = (value - v) * release + v;
    }
    if (value < kFloor) value = 0.0;
    return value;
  }
};
