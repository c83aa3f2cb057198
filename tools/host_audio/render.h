// The render loop the project's hosts share: input from a WAV file or the built-in test signal,
// through a plug-in block by block, latency compensated into a float WAV file, with level statistics.
#pragma once

#include "host_audio/audio_file.h"
#include "host_audio/level_stats.h"
#include "host_audio/render_error.h"
#include "host_audio/test_signal.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host_audio
{

/** Where the input frames come from: a file, or the test signal copied to every channel. */
class Source
{
public:
  /** A mono or stereo file; throws RenderError naming it as `what` when it cannot be used. */
  Source(const std::string& path, const std::string& what);
  /** The built-in test signal on `channels` channels. */
  explicit Source(int channels);

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::int64_t frames() const { return frames_; }
  const std::string& description() const { return description_; }

  // Fills `frames` frames; after the end (or for a short file) the rest is silence.
  // Returns the frames that came from the source.
  std::size_t read(std::span<float* const> channels, std::size_t frames);

private:
  std::unique_ptr<AudioFileReader> reader_;
  TestSignal signal_;
  std::size_t position_ = 0;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::int64_t frames_ = 0;
  std::string description_;
};

/** The plug-in side of a render, as one host drives its format. Errors are thrown as RenderError. */
class RenderTarget
{
public:
  virtual ~RenderTarget() = default;
  /** Channel buffers of at least the block size the render runs with. */
  virtual std::span<float* const> mainInputs() = 0;
  /** The side-chain's channels when a key is fed, else empty. */
  virtual std::span<float* const> keyInputs() = 0;
  virtual std::span<float* const> outputs() = 0;
  /** Runs the plug-in over `frames` frames of the buffers; the flags say which inputs are silent. */
  virtual void process(std::size_t frames, bool mainSilent, bool keySilent) = 0;
  /** The host's UI side between blocks: its timer, and what the plug-in asked of it. */
  virtual void idle() = 0;
  /** The latency the plug-in reports now, in samples. */
  virtual std::int64_t latency() = 0;
};

// The windows of the level statistics.
inline constexpr double kStatisticsWindowSeconds = 0.4;

struct RenderResult
{
  RenderResult(double sampleRate, double windowSeconds)
      : inputMeter(sampleRate, windowSeconds), outputMeter(sampleRate, windowSeconds)
  {
  }

  std::int64_t frames = 0;
  std::int64_t latency = 0;
  std::optional<std::int64_t> laterLatency; // a different latency reported during the render
  LevelMeter inputMeter;
  LevelMeter outputMeter;
};

/**
 * Feeds `input` (and `key`, when given) through the target in blocks of `blockSize` frames and writes
 * the output, its first `latency` frames dropped, to a 32-bit float WAV file at `outputPath`.
 */
RenderResult render(Source& input, Source* key, RenderTarget& target, int blockSize,
                    const std::string& outputPath);

std::string channelsName(int channels);

} // namespace host_audio
