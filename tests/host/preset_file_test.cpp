/*
 * Writes a preset file into a per-process temporary folder, reads it back as bytes, and checks
 * both its XML text and the state layout presetFileAsState wraps it in. Reading a missing file and
 * writing into a missing folder must both throw.
 */
#include "host_audio/byte_file.h"
#include "host_audio/preset_file.h"
#include "host_audio/render.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Reads four bytes at an offset in the machine's byte order; memcpy has no alignment requirement,
// unlike a pointer cast.
std::uint32_t WordAt(const std::vector<unsigned char>& bytes, size_t at)
{
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

TEST(HostPresetFile, IsWrittenWholeAndHandedOverInTheStateLayout)
{
  // The process id in the folder name keeps parallel runs apart; the folder is removed at the end.
  const fs::path folder = fs::temp_directory_path() / ("host-preset-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const host_audio::PresetFile preset{
      "Korvel", "Ferrolun2", "v2.0.19", "Mine", {{"Attack ms", 33.0}, {"Target Level dB", -20.5}}};
  host_audio::writePresetFile((folder / "mine.kvp").string(), preset);
  const auto bytes = host_audio::readBytes((folder / "mine.kvp").string());
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("<PluginVendor>Korvel</PluginVendor>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Preset name=\"Mine\">"), std::string::npos) << text;
  // Values are printed with six decimals and a point, so -20.5 appears as -20.500000.
  EXPECT_NE(text.find("<Param name=\"Target Level dB\" val=\"-20.500000\" />"), std::string::npos) << text;

  // An odd text length gets the pad byte; the sizes count from the version word behind them.
  for (const size_t n : {text.size(), text.size() + 1})
  {
    std::vector<unsigned char> file(bytes);
    file.resize(n, ' ');
    const auto state = host_audio::presetFileAsState(file);
    // A 32-byte header, then the text padded to even length: with n = 301 the state is 32 + 301 +
    // 1 = 334 bytes and the word at 4 holds 334 - 8 = 326.
    ASSERT_EQ(state.size(), 32 + n + n % 2);
    EXPECT_EQ(std::memcmp(state.data(), "RIFF", 4), 0);
    EXPECT_EQ(WordAt(state, 4), state.size() - 8);
    EXPECT_EQ(WordAt(state, 8), 1u);
    EXPECT_EQ(std::memcmp(state.data() + 12, "KVCMKVCS", 8), 0);
    // 8 + n covers the version word at 24, the length word at 28 and the text, but not the pad
    // byte.
    EXPECT_EQ(WordAt(state, 20), 8 + n);
    EXPECT_EQ(WordAt(state, 24), 1u);
    // The length word holds n without the pad.
    EXPECT_EQ(WordAt(state, 28), n);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), state.begin() + 32));
  }

  // Both a missing file and a write into a folder that does not exist throw RenderError.
  EXPECT_THROW(host_audio::readBytes((folder / "missing.kvp").string()), host_audio::RenderError);
  EXPECT_THROW(host_audio::writeBytes((folder / "no" / "dir.bin").string(), {1, 2}), host_audio::RenderError);
  fs::remove_all(folder);
}

} // namespace
