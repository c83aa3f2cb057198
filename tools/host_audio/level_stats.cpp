/*
 * Turns rendered sample blocks into decibel level figures. LevelMeter accumulates the peak, the
 * overall mean square and the mean square of fixed-length windows as blocks arrive. summarize
 * converts one meter into peak, RMS and 10th and 90th percentile window levels. rideGain compares
 * an input meter's windows with an output meter's windows pair by pair. Both summaries rely on the
 * dB helpers and percentile.
 */
#include "host_audio/level_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host_audio
{

double powerToDb(double meanSquare)
{
  // Zero, negative and NaN all fail the test and give -inf; a mean square of 0.01 gives -20 dB.
  return meanSquare > 0.0 ? 10.0 * std::log10(meanSquare) : -std::numeric_limits<double>::infinity();
}

double amplitudeToDb(double amplitude)
{
  // Squaring makes the sign irrelevant: amplitude 0.5 becomes 0.25, about -6.02 dB.
  return powerToDb(amplitude * amplitude);
}

double percentile(std::vector<double> values, double fraction)
{
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  std::sort(values.begin(), values.end());
  // Fraction 0.10 over the sorted values {1, 2, 3, 4} gives position 0.3, so lower 0, upper 1,
  // weight 0.3 and result 1.3.
  const double position = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(values.size() - 1);
  const auto lower = static_cast<std::size_t>(std::floor(position));
  const auto upper = std::min(lower + 1, values.size() - 1);
  const double weight = position - static_cast<double>(lower);
  // Returning here avoids -inf + w·(x - -inf) and inf - inf, which would give NaN. Because the
  // values are sorted, an infinite lower neighbour also covers a -inf upper one.
  if (weight == 0.0 || values[lower] == values[upper] || std::isinf(values[lower])) return values[lower];
  return values[lower] + weight * (values[upper] - values[lower]);
}

// At 48000 Hz and 0.4 s a window is 19200 frames; a product that rounds to zero still gives one
// frame.
LevelMeter::LevelMeter(double sampleRate, double windowSeconds)
    : windowFrames_(
          std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(sampleRate * windowSeconds))))
{
}

void LevelMeter::add(std::span<const float* const> channels, std::size_t frames)
{
  // With no channels the frames are not counted in frames_ either.
  if (channels.empty()) return;
  const double perChannel = 1.0 / static_cast<double>(channels.size());
  for (std::size_t i = 0; i < frames; ++i)
  {
    double power = 0.0;
    for (const float* channel : channels)
    {
      const double x = channel[i];
      power += x * x;
      peak_ = std::max(peak_, std::abs(x));
    }
    power *= perChannel;
    sum_ += power;
    windowSum_ += power;
    // A partly filled window carries over into the next add call; frames after the last whole
    // window never reach windows_.
    if (++windowFill_ == windowFrames_)
    {
      windows_.push_back(windowSum_ / static_cast<double>(windowFrames_));
      windowSum_ = 0.0;
      windowFill_ = 0;
    }
  }
  frames_ += static_cast<std::int64_t>(frames);
}

double LevelMeter::meanSquare() const
{
  return frames_ > 0 ? sum_ / static_cast<double>(frames_) : 0.0;
}

LevelSummary summarize(const LevelMeter& meter)
{
  LevelSummary summary;
  summary.peakDb = amplitudeToDb(meter.peak());
  summary.rmsDb = powerToDb(meter.meanSquare());
  if (!meter.windowMeanSquares().empty())
  {
    std::vector<double> levels;
    for (const double window : meter.windowMeanSquares()) levels.push_back(powerToDb(window));
    summary.quietDb = percentile(levels, 0.10);
    summary.loudDb = percentile(levels, 0.90);
  }
  return summary;
}

RideGain rideGain(std::span<const double> inputWindows, std::span<const double> outputWindows, double floorDb)
{
  std::vector<double> gains;
  // Windows beyond the shorter of the two sequences are ignored.
  const auto count = std::min(inputWindows.size(), outputWindows.size());
  for (std::size_t i = 0; i < count; ++i)
  {
    const double input = powerToDb(inputWindows[i]);
    // Silent input windows (-inf) always fall below the floor; an input at -20 dB with output at
    // -30 dB adds a gain of -10 dB.
    if (input <= floorDb) continue;
    gains.push_back(powerToDb(outputWindows[i]) - input);
  }
  RideGain ride;
  ride.windows = gains.size();
  if (gains.empty()) return ride;
  ride.minDb = *std::min_element(gains.begin(), gains.end());
  ride.maxDb = *std::max_element(gains.begin(), gains.end());
  ride.medianDb = percentile(gains, 0.5);
  return ride;
}

} // namespace host_audio
