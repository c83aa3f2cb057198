#include "host_audio/preset_file.h"
#include "host_audio/render.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

TEST(HostPresetFile, RoundTripsAndRefusesWhatIsNotAPreset)
{
  const fs::path folder = fs::temp_directory_path() / ("host-preset-" + std::to_string(getpid()));
  fs::create_directories(folder);
  host_audio::PresetFile preset{
      "Korvel", "Ferrolun2", "v2.0.19", "Mine", {{"Attack ms", 33.0}, {"Target Level dB", -20.5}}};
  host_audio::writePresetFile((folder / "mine.kvp").string(), preset);
  const auto back = host_audio::readPresetFile((folder / "mine.kvp").string());
  EXPECT_EQ(back.vendor, "Korvel");
  EXPECT_EQ(back.version, "v2.0.19");
  EXPECT_EQ(back.presetName, "Mine");
  EXPECT_EQ(back.values, preset.values);

  std::ofstream(folder / "text.kvp") << "hello";
  EXPECT_THROW(host_audio::readPresetFile((folder / "text.kvp").string()), host_audio::RenderError);
  EXPECT_THROW(host_audio::readPresetFile((folder / "missing.kvp").string()), host_audio::RenderError);
  EXPECT_THROW(host_audio::writeBytes((folder / "no" / "dir.bin").string(), {1, 2}), host_audio::RenderError);
  fs::remove_all(folder);
}

} // namespace
