/*
 * Wraps libsndfile for planar float audio. AudioFileReader opens any file libsndfile can read and
 * de-interleaves fixed-size chunks into per-channel buffers. WavWriter interleaves the caller's
 * channels into a 32-bit float WAV written under a hidden temporary name, which only commit()
 * renames over the target. The reader also parses a WAV's RIFF header itself to learn how many
 * frames it announces, which exposes truncated files. readAudioFile and writeWavFile build
 * whole-file reads and writes on the two classes and report failures through an error string.
 */
#include "host_audio/audio_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace host_audio
{
namespace
{
SNDFILE* sndfile(void* file)
{
  return static_cast<SNDFILE*>(file);
}

// Frames per libsndfile call. This bounds the interleaved scratch buffer to 4096 times the channel
// count in floats, however long a read or write is.
constexpr std::size_t kChunkFrames = 4096;

std::uint32_t LittleEndian32(const unsigned char* p)
{
  // RIFF sizes are little-endian; assembling them byte by byte gives the same value on any host
  // byte order, so bytes 10 00 00 00 give 16.
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

// The frames a RIFF WAV header announces in its data chunk; nothing for other files. libsndfile
// reads a cut-short file up to its end without a word, so the header is asked directly.
std::optional<std::int64_t> AnnouncedWavFrames(const std::filesystem::path& path)
{
  // Any failure to open or parse leaves `frames` empty, so the caller falls back to what
  // libsndfile counted.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  unsigned char header[12];
  std::optional<std::int64_t> frames;
  std::uint32_t blockAlign = 0;
  if (std::fread(header, 1, 12, f) == 12 && std::memcmp(header, "RIFF", 4) == 0 &&
      std::memcmp(header + 8, "WAVE", 4) == 0)
  {
    unsigned char chunk[8];
    // Walks the chunks after the 12-byte RIFF header in file order; a short read ends the walk.
    while (std::fread(chunk, 1, 8, f) == 8)
    {
      const std::uint32_t size = LittleEndian32(chunk + 4);
      if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16)
      {
        unsigned char fmt[16];
        if (std::fread(fmt, 1, 16, f) != 16) break;
        // Block align, taken from bytes 12 and 13 of the fmt body, is the size of one frame across
        // all channels. The rest of a longer fmt chunk is skipped.
        blockAlign = std::uint32_t(fmt[12]) | std::uint32_t(fmt[13]) << 8;
        // RIFF pads odd-sized chunks to an even length, so the skip adds the pad byte. A 17-byte
        // fmt body skips 2 bytes after the 16 already read.
        if (std::fseek(f, long(size - 16 + (size & 1)), SEEK_CUR) != 0) break;
        continue;
      }
      if (std::memcmp(chunk, "data", 4) == 0)
      {
        // Frames are the data size divided by block align, so 88200 bytes with a 4-byte block give
        // 22050. A data chunk reached before any fmt chunk leaves the result empty.
        if (blockAlign > 0) frames = size / blockAlign;
        break;
      }
      // Any other chunk is skipped whole, including its pad byte.
      if (std::fseek(f, long(size + (size & 1)), SEEK_CUR) != 0) break;
    }
  }
  std::fclose(f);
  return frames;
}
} // namespace

std::unique_ptr<AudioFileReader> AudioFileReader::open(const std::filesystem::path& path, std::string& error)
{
  std::error_code ec;
  // Checking existence first gives a missing file its own message instead of libsndfile's.
  if (!std::filesystem::exists(path, ec))
  {
    error = "no such file: " + path.string();
    return nullptr;
  }
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file)
  {
    // Passing null asks libsndfile for the error of the last failed open, because no handle exists
    // yet.
    error = "cannot read " + path.string() + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  // The max keeps announcedFrames at least as large as frames. A non-WAV file, or a header
  // announcing fewer frames than were read, simply gives announcedFrames equal to frames.
  const std::int64_t announced = AnnouncedWavFrames(path).value_or(info.frames);
  return std::make_unique<AudioFileReader>(Key{}, file,
                                           AudioFormat{info.samplerate, info.channels, info.frames,
                                                       std::max<std::int64_t>(announced, info.frames)});
}

AudioFileReader::AudioFileReader(Key, void* file, const AudioFormat& format) : file_(file), format_(format) {}

AudioFileReader::~AudioFileReader()
{
  sf_close(sndfile(file_));
}

// Each caller buffer must hold at least `frames` floats. Channels beyond channels.size() are read
// but dropped.
std::size_t AudioFileReader::read(std::span<float* const> channels, std::size_t frames)
{
  const auto channelCount = static_cast<std::size_t>(format_.channels);
  std::size_t done = 0;
  // Once failed_ is set, every later call returns 0 without touching the file.
  while (done < frames && !failed_)
  {
    const auto chunk = std::min(frames - done, kChunkFrames);
    interleaved_.resize(chunk * channelCount);
    const auto got = sf_readf_float(sndfile(file_), interleaved_.data(), static_cast<sf_count_t>(chunk));
    // A result of zero or less means either end of file or an error. Only sf_error tells them
    // apart, so failed_ stays false at a plain end.
    if (got <= 0)
    {
      failed_ = sf_error(sndfile(file_)) != SF_ERR_NO_ERROR;
      break;
    }
    for (std::size_t c = 0; c < channelCount && c < channels.size(); ++c)
      for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i)
        channels[c][done + i] = interleaved_[i * channelCount + c];
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::unique_ptr<WavWriter> WavWriter::create(const std::filesystem::path& path, int sampleRate, int channels,
                                             std::string& error)
{
  // For out.wav in folder d this builds d/.out.wav.partial-XXXXXX. mkstemp replaces the six X
  // characters in place, so `pattern` then names the file actually created.
  const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // A hidden name in the same folder, so that the final rename cannot cross file systems.
  // (Appended piecewise: GCC 12 warns falsely about "literal" + std::string.)
  std::string name = path.filename().string();
  name.insert(0, 1, '.');
  name += ".partial-XXXXXX";
  auto pattern = (folder / name).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0)
  {
    error = "cannot create a file in " + folder.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  // mkstemp makes the file private; give the result the usual permissions of an output file.
  fchmod(fd, 0644);
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  // The writer owns the descriptor and closes it after sf_close.
  SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
  if (!file)
  {
    error = std::string("cannot write a WAV file: ") + sf_strerror(nullptr);
    ::close(fd);
    // On failure the descriptor is closed and the empty temporary file removed here, because no
    // writer exists yet to do it.
    std::error_code ec;
    std::filesystem::remove(pattern, ec);
    return nullptr;
  }
  // No PEAK chunk: it carries the time of writing, and the same render must give the same bytes.
  sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  return std::make_unique<WavWriter>(Key{}, file, fd, path, pattern, channels);
}

WavWriter::WavWriter(Key, void* file, int fd, std::filesystem::path target, std::filesystem::path temporary,
                     int channels)
    : file_(file), fd_(fd), target_(std::move(target)), temporary_(std::move(temporary)), channels_(channels)
{
}

// Closing first finishes the file. An uncommitted temporary file is then deleted, leaving the
// target as it was.
WavWriter::~WavWriter()
{
  close();
  if (!committed_)
  {
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
  }
}

// Can run more than once: after the first call file_ is null and fd_ is -1, so later calls do
// nothing and return 0. sf_close's error takes priority, and a failing close of the descriptor is
// reported as SF_ERR_SYSTEM only when sf_close succeeded.
int WavWriter::close()
{
  int result = 0;
  if (file_) result = sf_close(sndfile(file_));
  file_ = nullptr;
  if (fd_ >= 0 && ::close(fd_) != 0 && result == 0) result = SF_ERR_SYSTEM;
  fd_ = -1;
  return result;
}

bool WavWriter::write(std::span<const float* const> channels, std::size_t frames, std::string& error)
{
  // Each call must pass exactly the channel count given to create(), and every buffer must hold at
  // least `frames` floats.
  if (!file_ || channels.size() != static_cast<std::size_t>(channels_))
  {
    error = "WavWriter::write: wrong channel count or closed file";
    return false;
  }
  const auto channelCount = static_cast<std::size_t>(channels_);
  std::size_t done = 0;
  while (done < frames)
  {
    const auto chunk = std::min(frames - done, kChunkFrames);
    interleaved_.resize(chunk * channelCount);
    for (std::size_t c = 0; c < channelCount; ++c)
      for (std::size_t i = 0; i < chunk; ++i) interleaved_[i * channelCount + c] = channels[c][done + i];
    const auto written = sf_writef_float(sndfile(file_), interleaved_.data(), static_cast<sf_count_t>(chunk));
    // A short write returns false with the file still open. The destructor then removes the
    // temporary file unless commit() later succeeds.
    if (written != static_cast<sf_count_t>(chunk))
    {
      error = "cannot write " + temporary_.string() + ": " + sf_strerror(sndfile(file_));
      return false;
    }
    done += chunk;
  }
  return true;
}

// Closes before renaming so that libsndfile has finished the file before it appears under the
// target name. A second commit fails because file_ is already null.
bool WavWriter::commit(std::string& error)
{
  if (!file_)
  {
    error = "WavWriter::commit: file already closed";
    return false;
  }
  const int closeResult = close();
  if (closeResult != 0)
  {
    error = "cannot finish " + temporary_.string() + ": " + sf_error_number(closeResult);
    return false;
  }
  std::error_code ec;
  // A rename within one folder replaces any existing target in one step. If the rename fails, the
  // temporary file stays until the destructor removes it.
  std::filesystem::rename(temporary_, target_, ec);
  if (ec)
  {
    error = "cannot rename " + temporary_.string() + " to " + target_.string() + ": " + ec.message();
    return false;
  }
  committed_ = true;
  return true;
}

// Allocates every channel at the length libsndfile reports and requires all of it to be read. Only
// `frames` is used, not announcedFrames, so a truncated WAV still counts as fully read here.
std::optional<AudioData> readAudioFile(const std::filesystem::path& path, std::string& error)
{
  const auto reader = AudioFileReader::open(path, error);
  if (!reader) return std::nullopt;
  const auto& format = reader->format();
  AudioData data;
  data.sampleRate = format.sampleRate;
  data.channels.assign(static_cast<std::size_t>(format.channels),
                       std::vector<float>(static_cast<std::size_t>(format.frames)));
  std::vector<float*> pointers;
  for (auto& channel : data.channels) pointers.push_back(channel.data());
  const auto got = reader->read(pointers, static_cast<std::size_t>(format.frames));
  if (reader->failed() || got != static_cast<std::size_t>(format.frames))
  {
    error = "cannot read all of " + path.string();
    return std::nullopt;
  }
  return data;
}

bool writeWavFile(const std::filesystem::path& path, const AudioData& data, std::string& error)
{
  // The length comes from the first channel, so every channel must hold at least that many
  // samples. The file reaches `path` only if every write and the commit succeed.
  const auto writer = WavWriter::create(path, data.sampleRate, static_cast<int>(data.channels.size()), error);
  if (!writer) return false;
  std::vector<const float*> pointers;
  for (const auto& channel : data.channels) pointers.push_back(channel.data());
  return writer->write(pointers, data.frames(), error) && writer->commit(error);
}

} // namespace host_audio
