/*
 * Checks the host's audio helpers against hand-computed numbers: percentiles over unsorted levels,
 * a level meter fed in uneven chunks and its summary, the ride gain between input and output
 * windows, and the voice-like test signal's passages and levels. Each WAV test works in a fresh
 * folder made with mkdtemp and removed afterwards, and counts its files to show that no temporary
 * file is left behind. These tests cover an exact float round trip, a writer dropped without
 * commit, read errors, and a file cut short after its header.
 */
#include "host_audio/audio_file.h"
#include "host_audio/level_stats.h"
#include "host_audio/test_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using namespace host_audio;

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(LevelStats, PercentileInterpolatesBetweenClosestRanks)
{
  struct Case
  {
    std::vector<double> values;
    double fraction;
    double expected;
  };
  // Ranks are interpolated over sorted values: for four values 0.5 gives rank 1.5, halfway between
  // 2 and 3, so 2.5; for eleven values 0.95 gives rank 9.5, so 95; with -inf first, 0.75 gives
  // rank 1.5, halfway between -20 and -10.
  const Case cases[] = {
      {{5.0}, 0.9, 5.0},
      {{4.0, 1.0, 3.0, 2.0}, 0.0, 1.0}, // unsorted input
      {{4.0, 1.0, 3.0, 2.0}, 1.0, 4.0},
      {{4.0, 1.0, 3.0, 2.0}, 0.5, 2.5},
      {{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 0.1, 10.0},
      {{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 0.95, 95.0},
      {{-kInf, -20.0, -10.0}, 0.25, -kInf}, // silent windows do not turn into NaN
      {{-kInf, -20.0, -10.0}, 0.75, -15.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(percentile(c.values, c.fraction), c.expected) << c.fraction;
  EXPECT_TRUE(std::isnan(percentile({}, 0.5)));
}

TEST(LevelStats, MeterWindowsAndRideGainOfKnownLevels)
{
  // 1 s at 1000 Hz in 100 ms windows: 0.5 s of a constant 0.5 in both channels, then
  // 0.5 s with 0.1 in one channel and 0 in the other.
  std::vector<float> left(1000, 0.5f);
  std::vector<float> right(1000, 0.5f);
  std::fill(left.begin() + 500, left.end(), 0.1f);
  std::fill(right.begin() + 500, right.end(), 0.0f);
  // At 1000 Hz a 0.1 s window holds 100 frames, so 1000 frames make ten windows.
  LevelMeter input(1000.0, 0.1);
  // Uneven chunks: windows must not depend on how the frames arrive.
  std::size_t at = 0;
  // The chunks add up to 7 + 333 + 260 + 400 = 1000 frames and cut across window boundaries.
  for (const std::size_t chunk : {7u, 333u, 260u, 400u})
  {
    const float* channels[] = {left.data() + at, right.data() + at};
    input.add(channels, chunk);
    at += chunk;
  }
  ASSERT_EQ(input.windowMeanSquares().size(), 10u);
  EXPECT_DOUBLE_EQ(input.windowMeanSquares()[0], 0.25);
  // A window's mean square is averaged over the channels: (0.1 squared + 0) / 2 = 0.005.
  EXPECT_NEAR(input.windowMeanSquares()[9], 0.005, 1e-9);
  const auto summary = summarize(input);
  EXPECT_NEAR(summary.peakDb, 20 * std::log10(0.5), 1e-6);
  // Five windows at 0.25 and five at 0.005 average to (0.25 + 0.005) / 2.
  EXPECT_NEAR(summary.rmsDb, 10 * std::log10((0.25 + 0.005) / 2), 1e-6);
  EXPECT_NEAR(*summary.loudDb, 10 * std::log10(0.25), 1e-6);
  EXPECT_NEAR(*summary.quietDb, 10 * std::log10(0.005), 1e-6);

  // Output: +6 dB on the loud windows, +20 dB on the quiet ones, and one silent window
  // whose input is below the floor (ignored).
  std::vector<double> inputWindows = input.windowMeanSquares();
  std::vector<double> outputWindows;
  // Loud windows (0.25) are multiplied by 10 to the 0.6, about +6 dB, and quiet ones (0.005) by
  // 100, +20 dB.
  for (const double w : inputWindows) outputWindows.push_back(w * (w > 0.1 ? std::pow(10.0, 0.6) : 100.0));
  inputWindows.push_back(0.0);
  outputWindows.push_back(1.0);
  const auto ride = rideGain(inputWindows, outputWindows);
  EXPECT_EQ(ride.windows, 10u);
  EXPECT_NEAR(*ride.minDb, 6.0, 1e-9);
  // Five gains of 6 dB and five of 20 dB put the median halfway, at 13.
  EXPECT_NEAR(*ride.medianDb, 13.0, 1e-9);
  EXPECT_NEAR(*ride.maxDb, 20.0, 1e-9);
  EXPECT_FALSE(rideGain({}, {}).medianDb);
}

TEST(TestSignal, PassagesAlternateAtTheirLevelsWithoutClipping)
{
  const auto signal = makeVoiceLikeSignal(48000.0, 20.0);
  ASSERT_EQ(signal.samples.size(), 20u * 48000u);
  ASSERT_GE(signal.passages.size(), 5u);
  std::size_t expectedStart = 0;
  for (std::size_t p = 0; p < signal.passages.size(); ++p)
  {
    const auto& passage = signal.passages[p];
    EXPECT_EQ(passage.start, expectedStart);
    EXPECT_GE(passage.length, 2u * 48000u);
    EXPECT_LE(passage.length, 4u * 48000u);
    EXPECT_EQ(passage.rmsDb, p % 2 == 0 ? kLoudPassageDb : kQuietPassageDb);
    double sum = 0.0;
    // Each passage's level is measured from its own samples and must be within 0.1 dB of its
    // stated level; the passages follow one another from the first sample to the last.
    for (std::size_t i = passage.start; i < passage.start + passage.length; ++i)
      sum += double{signal.samples[i]} * signal.samples[i];
    EXPECT_NEAR(10 * std::log10(sum / static_cast<double>(passage.length)), passage.rmsDb, 0.1)
        << "passage " << p;
    expectedStart += passage.length;
  }
  EXPECT_EQ(expectedStart, signal.samples.size());

  LevelMeter meter(48000.0);
  const float* channels[] = {signal.samples.data()};
  meter.add(channels, signal.samples.size());
  const auto summary = summarize(meter);
  EXPECT_LT(summary.peakDb, -1.0);
  // Syllables make the level move inside a passage too, as speech does.
  EXPECT_GT(*summary.loudDb - *summary.quietDb, 15.0);
  EXPECT_EQ(makeVoiceLikeSignal(48000.0, 20.0).samples, signal.samples) << "deterministic";
}

class WavFiles : public ::testing::Test
{
protected:
  void SetUp() override
  {
    auto pattern = (fs::temp_directory_path() / "vst3host-wav-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string's own buffer, so pattern then holds the name of
    // the folder it created.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::size_t filesInFolder() const
  {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }
  fs::path folder_;
};

TEST_F(WavFiles, FloatRoundTripIsExactForMonoAndStereo)
{
  for (const std::size_t channels : {1u, 2u})
  {
    AudioData data;
    data.sampleRate = 44100;
    data.channels.assign(channels, std::vector<float>(10000));
    for (std::size_t c = 0; c < channels; ++c)
      for (std::size_t i = 0; i < 10000; ++i)
        data.channels[c][i] = static_cast<float>(std::sin(0.001 * static_cast<double>(i * (c + 1))) * 1.5);
    const auto path = folder_ / ("round-trip-" + std::to_string(channels) + ".wav");
    std::string error;
    ASSERT_TRUE(writeWavFile(path, data, error)) << error;
    const auto back = readAudioFile(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->sampleRate, 44100);
    // Samples above full scale survive too: the file is 32-bit float.
    EXPECT_EQ(back->channels, data.channels);
  }
  EXPECT_EQ(filesInFolder(), 2u) << "no temporary files left";
}

TEST_F(WavFiles, UncommittedWriterLeavesNoFileAndKeepsTheOldTarget)
{
  const auto path = folder_ / "out.wav";
  std::string error;
  AudioData old{48000, {std::vector<float>(10, 0.25f)}};
  ASSERT_TRUE(writeWavFile(path, old, error)) << error;
  {
    const auto writer = WavWriter::create(path, 48000, 1, error);
    ASSERT_TRUE(writer) << error;
    const std::vector<float> samples(100, 0.5f);
    const float* channels[] = {samples.data()};
    ASSERT_TRUE(writer->write(channels, samples.size(), error)) << error;
    // The writer's samples go to a temporary file in the target's folder, not to the target
    // itself.
    EXPECT_TRUE(fs::exists(writer->temporaryPath()));
    EXPECT_EQ(writer->temporaryPath().parent_path(), folder_);
  } // dropped without commit, as on a failed render
  // Dropping the writer removed its temporary file, and the old 10-sample file is still the one
  // read back.
  EXPECT_EQ(filesInFolder(), 1u);
  EXPECT_EQ(readAudioFile(path, error)->channels, old.channels);

  EXPECT_FALSE(readAudioFile(folder_ / "missing.wav", error));
  EXPECT_NE(error.find("no such file"), std::string::npos) << error;
  std::ofstream(folder_ / "text.wav") << "not audio";
  EXPECT_FALSE(readAudioFile(folder_ / "text.wav", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  EXPECT_FALSE(WavWriter::create(folder_ / "no-such-folder" / "x.wav", 48000, 1, error));
}

TEST_F(WavFiles, AFileCutShortIsToldApartFromAWholeOne)
{
  const auto path = folder_ / "whole.wav";
  std::string error;
  ASSERT_TRUE(writeWavFile(path, AudioData{48000, {std::vector<float>(1000, 0.25f)}}, error)) << error;
  auto reader = AudioFileReader::open(path, error);
  ASSERT_TRUE(reader) << error;
  EXPECT_EQ(reader->format().frames, 1000);
  EXPECT_EQ(reader->format().announcedFrames, 1000);
  reader.reset();

  // The same file with its last 600 frames lost, as an interrupted copy leaves it.
  fs::resize_file(path, fs::file_size(path) - 600 * sizeof(float));
  reader = AudioFileReader::open(path, error);
  ASSERT_TRUE(reader) << error;
  EXPECT_EQ(reader->format().frames, 400);
  EXPECT_EQ(reader->format().announcedFrames, 1000);
}

} // namespace
