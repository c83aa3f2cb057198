// A built-in signal with the level movement of speech: loud and quiet passages of
// syllable-like bursts of a harmonic tone.
#pragma once

#include <cstddef>
#include <vector>

namespace host_audio
{

struct Passage
{
  std::size_t start = 0;
  std::size_t length = 0;
  double rmsDb = 0.0; // the passage's RMS level in dBFS
};

struct TestSignal
{
  double sampleRate = 0.0;
  std::vector<float> samples; // mono
  std::vector<Passage> passages;
};

constexpr double kLoudPassageDb = -12.0;
constexpr double kQuietPassageDb = -30.0;

// Passages of 2 to 4 s alternate between kLoudPassageDb and kQuietPassageDb, starting
// loud. The result is the same on every call.
TestSignal makeVoiceLikeSignal(double sampleRate = 48000.0, double seconds = 20.0);

} // namespace host_audio
