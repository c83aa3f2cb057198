#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// Deterministic programme-like stereo material: a few partials plus noise under a syllable-rate
// envelope that sweeps from near silence to just over full scale, with gaps of true silence, so
// that a run passes through idle, riding (clamped and free), clipping and the meter holds.
struct StereoSignal
{
  std::vector<double> left;
  std::vector<double> right;
};

inline StereoSignal MakeProgramme(double fs, double seconds, std::uint32_t seed, double level_db = 0.0)
{
  const auto n = static_cast<std::size_t>(fs * seconds);
  StereoSignal s;
  s.left.resize(n);
  s.right.resize(n);
  std::uint32_t state = seed;
  const auto noise = [&state]
  {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  };
  const double twoPi = 6.283185307179586;
  const double scale = std::pow(10.0, level_db / 20.0);
  for (std::size_t i = 0; i < n; ++i)
  {
    const double t = static_cast<double>(i) / fs;
    // Envelope in dB: slow sweep -66..+3 dB with a 4 Hz syllable ripple; 150 ms gaps every 1.3 s.
    const double sweep = -66.0 + 69.0 * (0.5 - 0.5 * std::cos(twoPi * t / 2.9));
    const double syllable = 9.0 * std::sin(twoPi * 4.1 * t);
    const double env = std::fmod(t, 1.3) < 0.15 ? 0.0 : std::pow(10.0, (sweep + syllable - 6.0) / 20.0);
    const double tone = 0.5 * std::sin(twoPi * 180.0 * t) + 0.3 * std::sin(twoPi * 910.0 * t + 0.3) +
                        0.2 * std::sin(twoPi * 4700.0 * t + 1.1);
    const double common = noise();
    s.left[i] = scale * env * (tone + 0.3 * common + 0.1 * noise());
    s.right[i] = scale * env * (0.8 * tone + 0.3 * common + 0.1 * noise());
  }
  return s;
}
