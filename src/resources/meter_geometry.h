#pragma once

#include <array>
#include <cmath>
#include <numbers>

namespace ferrolun2::art
{

/**
 * The needle meters: each needle frame turns about a pivot near the bottom of the meter window, so the
 * meter face on the background and the needle frames share this geometry (needle-frame units).
 */
// A quarter unit right of the middle puts a vertical needle on a pixel column instead of between two.
inline constexpr double kPivotX = 94.25;
inline constexpr double kPivotY = 109;
inline constexpr double kHalfSweepDegrees = 46;
inline constexpr int kNeedleFrames = 51;
inline constexpr double kScaleRadius = 80;  // the scale arc
inline constexpr double kNeedleLength = 90; // pivot to tip
/** The face's dark lower band (pivot cover, read-outs, In/Out switch) starts here. */
inline constexpr double kFaceBandTop = 88;

/** Needle angle from vertical (radians, clockwise) for a position 0..1 of the meter. */
inline double NeedleAngle(double position)
{
  return (2 * position - 1) * kHalfSweepDegrees * std::numbers::pi / 180;
}

/** Position 0..1 shown by needle frame `index` (0-based). */
inline double FramePosition(int index)
{
  return static_cast<double>(index) / (kNeedleFrames - 1);
}

/** The level meter's scale: dB relative to the target level and the needle position it reads. */
struct ScalePoint
{
  double db;
  double position;
};
inline constexpr std::array<ScalePoint, 13> kVuScale{{{-20, 0},
                                                      {-10, 0.11},
                                                      {-7, 0.25},
                                                      {-6, 0.33},
                                                      {-5, 0.42},
                                                      {-4, 0.5},
                                                      {-3, 0.58},
                                                      {-2, 0.66},
                                                      {-1, 0.73},
                                                      {0, 0.8},
                                                      {1, 0.87},
                                                      {2, 0.93},
                                                      {3, 1}}};

} // namespace ferrolun2::art
