/*
 * Drives one render. Source supplies input frames from a file or from the built-in test signal.
 * render pulls those frames in blocks into a RenderTarget's buffers and runs the plug-in. It drops
 * the first latency frames of output and writes the rest to a WAV writer, metering both input and
 * output. Between blocks the target's idle side runs at roughly a host timer's rate, and Progress
 * prints a throttled percentage to stderr. The target's buffers are fetched once and reused for
 * every block.
 */
#include "host_audio/render.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <unistd.h>

namespace host_audio
{

namespace
{
constexpr double kTestSignalRate = 48000.0;
constexpr double kTestSignalSeconds = 20.0;
// The UI timer of a host runs about this often; it is pumped between blocks of audio time.
constexpr double kTimerSeconds = 0.02;
// Files longer than this show progress even when stderr is not a terminal.
constexpr double kLongFileSeconds = 60.0;

class Progress
{
public:
  // Progress is shown only for a non-empty input, which also keeps update from dividing by zero,
  // and only on a terminal or for files over a minute.
  Progress(std::int64_t totalFrames, double sampleRate)
      : total_(totalFrames), terminal_(isatty(STDERR_FILENO) == 1),
        enabled_(totalFrames > 0 &&
                 (terminal_ || static_cast<double>(totalFrames) / sampleRate > kLongFileSeconds))
  {
  }

  void update(std::int64_t done)
  {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    // A terminal line is redrawn a few times a second; a log gets a line every few seconds.
    const auto interval = terminal_ ? std::chrono::milliseconds(250) : std::chrono::milliseconds(5000);
    // The first update always prints; later ones wait for the interval and also for a change of
    // percent.
    if (shown_ && now - last_ < interval) return;
    const auto percent = static_cast<int>(100 * std::min(done, total_) / total_);
    if (shown_ && percent == lastPercent_) return;
    last_ = now;
    lastPercent_ = percent;
    shown_ = true;
    // On a terminal the carriage return redraws one line; a log gets a new line per update.
    std::cerr << (terminal_ ? "\rrendering " : "rendering ") << percent << '%' << (terminal_ ? "" : "\n")
              << std::flush;
  }

  void finish()
  {
    if (enabled_ && shown_)
      std::cerr << (terminal_ ? "\rrendering 100%\n" : "rendering 100%\n") << std::flush;
  }

private:
  const std::int64_t total_;
  const bool terminal_;
  const bool enabled_;
  bool shown_ = false;
  int lastPercent_ = -1;
  std::chrono::steady_clock::time_point last_;
};

} // namespace

Source::Source(const std::string& path, const std::string& what)
{
  std::string error;
  reader_ = AudioFileReader::open(path, error);
  if (!reader_) throw RenderError("cannot open " + what + ": " + error);
  const auto& format = reader_->format();
  if (format.channels != 1 && format.channels != 2)
    throw RenderError(what + " " + path + " has " + std::to_string(format.channels) +
                      " channels; only mono and stereo are supported");
  sampleRate_ = format.sampleRate;
  channels_ = format.channels;
  frames_ = format.frames;
  description_ = path;
  // A truncated file is rendered with the frames it holds, after a warning.
  if (format.announcedFrames > format.frames)
    std::cerr << "warning: " << what << ' ' << path << " is cut short: its header announces "
              << format.announcedFrames << " frames, it holds " << format.frames << "; rendering those\n";
}

// The test signal is made at 48000 Hz, its length fixes frames_, and read copies the same samples
// to every channel.
Source::Source(int channels)
    : signal_(makeVoiceLikeSignal(kTestSignalRate, kTestSignalSeconds)),
      sampleRate_(static_cast<int>(kTestSignalRate)), channels_(channels),
      frames_(static_cast<std::int64_t>(signal_.samples.size())), description_("the built-in test signal")
{
}

std::size_t Source::read(std::span<float* const> channels, std::size_t frames)
{
  std::size_t got = 0;
  if (reader_)
  {
    got = reader_->read(channels, frames);
    if (reader_->failed()) throw RenderError("cannot read " + description_);
  }
  else
  {
    // The inner min keeps the unsigned subtraction from wrapping once position_ reaches the end,
    // so got becomes zero.
    got = std::min(frames, signal_.samples.size() - std::min(signal_.samples.size(), position_));
    for (auto* channel : channels)
      std::copy_n(signal_.samples.begin() + static_cast<std::ptrdiff_t>(position_), got, channel);
    position_ += got;
  }
  // Zeroing the tail means the buffers always hold `frames` valid frames, even after a short read.
  for (auto* channel : channels) std::fill(channel + got, channel + frames, 0.0f);
  return got;
}

RenderResult render(Source& input, Source* key, RenderTarget& target, int blockSize,
                    const std::string& outputPath)
{
  const auto rate = input.sampleRate();
  RenderResult result(rate, kStatisticsWindowSeconds);

  // Let UI-side work that follows activation (such as a latency report) happen first.
  target.idle();
  // idle has already run so that a latency reported after activation is seen; this value fixes the
  // alignment for the whole render.
  const auto latency = target.latency();
  result.latency = latency;

  std::string error;
  const auto writer = WavWriter::create(outputPath, rate, input.channels(), error);
  if (!writer) throw RenderError("cannot write " + outputPath + ": " + error);

  const auto mainInput = target.mainInputs();
  const auto keyInput = target.keyInputs();
  const auto output = target.outputs();
  const std::vector<const float*> inputPointers(mainInput.begin(), mainInput.end());
  std::vector<const float*> outputPointers(output.begin(), output.end());

  Progress progress(input.frames(), rate);
  // At 48000 Hz with blocks of 512 this is round(1.875) = 2, so idle runs every second block; with
  // blocks of 4096 it rounds to 0 and the max makes it every block.
  const auto timerEvery = std::max<std::int64_t>(1, std::llround(kTimerSeconds * rate / blockSize));
  const std::int64_t total = input.frames();
  std::int64_t fed = 0;      // input frames given to the plug-in
  std::int64_t produced = 0; // output frames the plug-in made
  std::int64_t written = 0;  // output frames written, after the first `latency` ones
  std::int64_t blocks = 0;
  // An input of zero frames processes no block.
  while (written < total)
  {
    // The plug-in must produce total plus latency frames. With 1000 input frames, latency 100 and
    // blocks of 512, want is 512, 512, then 76.
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(blockSize, total + latency - produced));
    // Past the end of the input, silence flushes the plug-in's delay.
    const auto got = fed < total ? input.read(mainInput, want) : 0;
    // Once the input is used up, read is not called, so the buffers are cleared here and the block
    // is flagged silent.
    if (got == 0)
      for (auto* channel : mainInput) std::fill(channel, channel + want, 0.0f);
    // Only frames read from the input are metered, so zero-filled tails do not lower the input
    // statistics.
    if (got > 0) result.inputMeter.add(inputPointers, got);
    fed += static_cast<std::int64_t>(got);
    // A key that has run out returns zero and is flagged silent; read has zero-filled its buffers.
    const auto keyFrames = key && !keyInput.empty() ? key->read(keyInput, want) : 0;

    target.process(want, got == 0, keyFrames == 0);
    ++blocks;

    // Drop the first `latency` frames so that the output lines up with the input.
    const auto skip = std::clamp<std::int64_t>(latency - produced, 0, static_cast<std::int64_t>(want));
    produced += static_cast<std::int64_t>(want);
    // In the example above, the first block skips 100 and keeps 412, the second keeps 512 and the
    // third keeps 76, so written reaches exactly 1000.
    const auto keep = std::min<std::int64_t>(static_cast<std::int64_t>(want) - skip, total - written);
    if (keep > 0)
    {
      // The pointers are rebuilt from output every block, so an offset from an earlier block does
      // not accumulate.
      for (std::size_t c = 0; c < outputPointers.size(); ++c) outputPointers[c] = output[c] + skip;
      if (!writer->write(outputPointers, static_cast<std::size_t>(keep), error)) throw RenderError(error);
      result.outputMeter.add(outputPointers, static_cast<std::size_t>(keep));
      written += keep;
    }

    if (blocks % timerEvery == 0)
    {
      target.idle();
      // Only the latest differing value is kept; the output stays aligned for the first latency.
      if (const auto now = target.latency(); now != latency) result.laterLatency = now;
    }
    progress.update(written);
  }
  progress.finish();
  if (!writer->commit(error)) throw RenderError(error);
  result.frames = total;
  return result;
}

std::string channelsName(int channels)
{
  return channels == 1 ? "mono" : "stereo";
}

} // namespace host_audio
