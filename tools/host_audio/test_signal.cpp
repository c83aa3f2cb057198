#include "host_audio/test_signal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace host_audio
{
namespace
{
// Small deterministic generator, so that the signal is the same on every machine.
class Random
{
public:
  explicit Random(std::uint32_t seed) : state_(seed) {}
  double uniform(double low, double high)
  {
    state_ = state_ * 1664525u + 1013904223u;
    return low + (high - low) * (static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24));
  }

private:
  std::uint32_t state_;
};

constexpr int kHarmonics = 24;
constexpr double kFundamental = 130.0;
constexpr std::size_t kTableSize = 4096;

double amplitude(int harmonic)
{
  return std::pow(static_cast<double>(harmonic), -0.75);
}

// One period of the harmonic tone, its spectrum falling with frequency like a voice's.
// Schroeder's phases for this spectrum keep the crest factor low, so that loud passages
// have headroom.
std::vector<double> toneTable(int harmonics)
{
  double power = 0.0;
  for (int k = 1; k <= harmonics; ++k) power += amplitude(k) * amplitude(k);
  std::vector<double> phases(static_cast<std::size_t>(harmonics) + 1, 0.0);
  for (int k = 2; k <= harmonics; ++k)
  {
    double sum = 0.0;
    for (int l = 1; l < k; ++l) sum += (k - l) * amplitude(l) * amplitude(l) / power;
    phases[static_cast<std::size_t>(k)] = -2.0 * std::numbers::pi * sum;
  }
  std::vector<double> table(kTableSize + 1);
  for (std::size_t i = 0; i <= kTableSize; ++i)
  {
    const double phase = 2.0 * std::numbers::pi * static_cast<double>(i) / kTableSize;
    double value = 0.0;
    for (int k = 1; k <= harmonics; ++k)
      value += amplitude(k) * std::sin(k * phase + phases[static_cast<std::size_t>(k)]);
    table[i] = value;
  }
  return table;
}

// Syllables of 120-300 ms that rise and fall over their outer fifths, separated by
// 30-90 ms of low level.
std::vector<double> syllableEnvelope(std::size_t frames, double sampleRate, Random& random)
{
  std::vector<double> envelope(frames, 0.08);
  std::size_t at = 0;
  while (at < frames)
  {
    const auto gap = static_cast<std::size_t>(random.uniform(0.03, 0.09) * sampleRate);
    const auto syllable = static_cast<std::size_t>(random.uniform(0.12, 0.30) * sampleRate);
    const double height = random.uniform(0.8, 1.0);
    const double edge = static_cast<double>(syllable) / 5.0;
    at += gap;
    for (std::size_t i = 0; i < syllable && at + i < frames; ++i)
    {
      const double fromEdge = std::min(static_cast<double>(i), static_cast<double>(syllable - i)) / edge;
      const double shape = fromEdge >= 1.0 ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * fromEdge);
      envelope[at + i] = std::max(envelope[at + i], height * shape);
    }
    at += syllable;
  }
  return envelope;
}
} // namespace

TestSignal makeVoiceLikeSignal(double sampleRate, double seconds)
{
  TestSignal signal;
  signal.sampleRate = sampleRate;
  const auto total = static_cast<std::size_t>(std::lround(sampleRate * seconds));
  signal.samples.resize(total);

  Random random(0x5EED1u);
  // Keep every harmonic of the highest pitch below Nyquist.
  const int harmonics =
      std::clamp(static_cast<int>(0.45 * sampleRate / (kFundamental * 1.08)), 1, kHarmonics);
  const auto table = toneTable(harmonics);
  // A pitch that drifts slowly, as intonation does.
  double phase = 0.0;
  for (std::size_t i = 0; i < total; ++i)
  {
    const double t = static_cast<double>(i) / sampleRate;
    const double pitch = kFundamental * (1.0 + 0.08 * std::sin(2.0 * std::numbers::pi * 0.7 * t));
    const double position = phase * kTableSize;
    const auto index = static_cast<std::size_t>(position);
    const double fraction = position - static_cast<double>(index);
    signal.samples[i] = static_cast<float>(table[index] + fraction * (table[index + 1] - table[index]));
    phase += pitch / sampleRate;
    phase -= std::floor(phase);
  }

  const auto envelope = syllableEnvelope(total, sampleRate, random);
  std::size_t start = 0;
  bool loud = true;
  while (start < total)
  {
    const auto remaining = total - start;
    const auto twoSeconds = static_cast<std::size_t>(2.0 * sampleRate);
    auto length = std::min(remaining, static_cast<std::size_t>(random.uniform(2.0, 4.0) * sampleRate));
    // Never leave a stub shorter than 2 s for the last passage.
    if (remaining - length < twoSeconds)
      length = remaining <= 2 * twoSeconds ? remaining : remaining - twoSeconds;
    const double target = loud ? kLoudPassageDb : kQuietPassageDb;
    double sum = 0.0;
    for (std::size_t i = start; i < start + length; ++i)
    {
      const double shaped = signal.samples[i] * envelope[i];
      sum += shaped * shaped;
    }
    const double rms = std::sqrt(sum / static_cast<double>(length));
    const double gain = rms > 0.0 ? std::pow(10.0, target / 20.0) / rms : 0.0;
    for (std::size_t i = start; i < start + length; ++i)
      signal.samples[i] = static_cast<float>(signal.samples[i] * envelope[i] * gain);
    signal.passages.push_back({start, length, target});
    start += length;
    loud = !loud;
  }
  return signal;
}

} // namespace host_audio
