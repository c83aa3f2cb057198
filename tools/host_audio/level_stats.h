// Level statistics of a rendered signal: peak, RMS, windowed levels and the ride gain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace host_audio
{

// 10·log10 of a mean square (or 20·log10 of an amplitude); -inf for 0.
double powerToDb(double meanSquare);
double amplitudeToDb(double amplitude);

// Linear interpolation between closest ranks (fraction 0..1); NaN for no values. Where a
// neighbour is -inf the result is the lower neighbour.
double percentile(std::vector<double> values, double fraction);

// Accumulates peak, overall mean square and the mean square of consecutive windows
// (whole windows only; each frame's power is the mean over its channels).
class LevelMeter
{
public:
  explicit LevelMeter(double sampleRate, double windowSeconds = 0.4);

  void add(std::span<const float* const> channels, std::size_t frames);

  std::int64_t frames() const { return frames_; }
  double peak() const { return peak_; }
  double meanSquare() const;
  const std::vector<double>& windowMeanSquares() const { return windows_; }

private:
  const std::size_t windowFrames_;
  std::int64_t frames_ = 0;
  double peak_ = 0.0;
  double sum_ = 0.0;
  double windowSum_ = 0.0;
  std::size_t windowFill_ = 0;
  std::vector<double> windows_;
};

struct LevelSummary
{
  double peakDb = 0.0;
  double rmsDb = 0.0;
  // 10th and 90th percentile of the window levels: the quiet and the loud parts.
  std::optional<double> quietDb;
  std::optional<double> loudDb;
};
LevelSummary summarize(const LevelMeter& meter);

struct RideGain
{
  std::size_t windows = 0; // windows whose input was above the floor
  std::optional<double> minDb;
  std::optional<double> medianDb;
  std::optional<double> maxDb;
};
// Output/input level ratio of each pair of windows whose input is above floorDb.
RideGain rideGain(std::span<const double> inputWindows, std::span<const double> outputWindows,
                  double floorDb = -60.0);

} // namespace host_audio
