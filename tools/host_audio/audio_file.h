// Reading and writing audio files with libsndfile, in planar float channels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host_audio
{

struct AudioFormat
{
  int sampleRate = 0;
  int channels = 0;
  std::int64_t frames = 0; // what the file holds
  // What a WAV file's header announces; more than `frames` when the file was cut short.
  std::int64_t announcedFrames = 0;
};

struct AudioData
{
  int sampleRate = 0;
  std::vector<std::vector<float>> channels;
  std::size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

class AudioFileReader
{
  struct Key
  {
    explicit Key() = default;
  };

public:
  // Any format libsndfile reads (WAV above all); null with a message when it cannot.
  static std::unique_ptr<AudioFileReader> open(const std::filesystem::path& path, std::string& error);
  AudioFileReader(Key, void* file, const AudioFormat& format);
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;
  ~AudioFileReader();

  const AudioFormat& format() const { return format_; }
  // Reads up to `frames` frames into one buffer per channel; returns the frames read
  // (fewer only at the end of the file or on a read error, see failed()).
  std::size_t read(std::span<float* const> channels, std::size_t frames);
  bool failed() const { return failed_; }

private:
  void* file_; // SNDFILE*, kept opaque so that users need not include sndfile.h
  const AudioFormat format_;
  std::vector<float> interleaved_;
  bool failed_ = false;
};

// Writes a 32-bit float WAV file into a temporary file in the target's folder and renames
// it over the target in commit(); without commit() (an error, an exception) the temporary
// file is removed and the target is left as it was.
class WavWriter
{
  struct Key
  {
    explicit Key() = default;
  };

public:
  static std::unique_ptr<WavWriter> create(const std::filesystem::path& path, int sampleRate, int channels,
                                           std::string& error);
  WavWriter(Key, void* file, int fd, std::filesystem::path target, std::filesystem::path temporary,
            int channels);
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  bool write(std::span<const float* const> channels, std::size_t frames, std::string& error);
  bool commit(std::string& error);
  const std::filesystem::path& temporaryPath() const { return temporary_; }

private:
  int close();

  void* file_; // SNDFILE*
  int fd_;
  const std::filesystem::path target_;
  const std::filesystem::path temporary_;
  const int channels_;
  std::vector<float> interleaved_;
  bool committed_ = false;
};

std::optional<AudioData> readAudioFile(const std::filesystem::path& path, std::string& error);
bool writeWavFile(const std::filesystem::path& path, const AudioData& data, std::string& error);

} // namespace host_audio
