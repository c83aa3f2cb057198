// Saving presets onto a full disk and onto a read-only one: the editor says so, and the old file stays
// as it was. Runs through tests/support/with_private_mounts.sh, in a mount namespace of its own, where
// each test mounts a small file system as the plug-in's data home.
#include "editor_fixture.h"

#include "framework/graphics/message_box_control.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <unistd.h>

namespace ferrolun2::test
{
namespace
{

namespace fs = std::filesystem;

// A 64 KiB tmpfs is small enough for Fill to exhaust quickly, and the remount to read-only passes
// the same option.
constexpr const char* kSize = "size=64k";

struct DiskCase
{
  const char* what;
  bool readOnly; // else full
  int item;      // of the preset menu: 5 "Save preset ...", 6 "Save as default"
  const char* reason;
};

void PrintTo(const DiskCase& c, std::ostream* os)
{
  *os << c.what;
}

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string Read(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/** Writes a file until the file system has no room left. */
void Fill(const fs::path& path)
{
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  const char block[1024] = {};
  // Kilobyte writes fill most of the space, then single bytes use up whatever is left below a
  // kilobyte. Each loop stops at the first write that fails.
  while (write(fd, block, sizeof block) > 0)
  {
  }
  while (write(fd, block, 1) > 0)
  {
  }
  EXPECT_EQ(errno, ENOSPC);
  close(fd);
}

class DiskFailures : public EditorFixture, public ::testing::WithParamInterface<DiskCase>
{
protected:
  void SetUp() override
  {
    // Mounting needs the private mount namespace the script sets up, so without its variable the
    // test is skipped.
    if (!std::getenv("FERROLUN2_PRIVATE_MOUNTS")) GTEST_SKIP() << "runs through with_private_mounts.sh";
    std::string pattern = (fs::temp_directory_path() / "ferrolun2-disk-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern;
    ASSERT_EQ(mount("tmpfs", home.c_str(), "tmpfs", 0, kSize), 0) << std::strerror(errno);
    mounted = true;
    const char* before = std::getenv("XDG_DATA_HOME");
    previous = before ? before : "";
    // XDG_DATA_HOME points at the new file system before EditorFixture::SetUp creates the plug-in,
    // so the plug-in's data folders lie on it.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    EditorFixture::SetUp();
  }
  void TearDown() override
  {
    EditorFixture::TearDown();
    // The plug-in is destroyed before the unmount, and MNT_DETACH lets the unmount go through even
    // if something still uses the mount.
    plugin.reset();
    if (mounted) umount2(home.c_str(), MNT_DETACH);
    if (!home.empty())
    {
      rmdir(home.c_str());
      // XDG_DATA_HOME is set back to its earlier value, or to an empty string if it had none.
      setenv("XDG_DATA_HOME", previous.c_str(), 1);
    }
  }
  iplug::igraphics::IMessageBoxControl& Box() { return *g->GetMessageBoxControl(); }
  void Run(int item)
  {
    // Opens the preset menu at this point of the editor, lets 200 ticks pass for the popup to
    // show, then picks the item from its first menu.
    Click(300, 25);
    Tick(200);
    ASSERT_TRUE(Popup().IsOpen());
    Pick(0, item);
  }

  fs::path home;
  bool mounted = false;
  std::string previous;
};

TEST_P(DiskFailures, SayWhyAndLeaveTheOldFileAsItWas)
{
  const DiskCase& c = GetParam();
  const fs::path file = c.item == 6 ? fs::path(plugin->mFormatFolder.Get()) / "default.kvp"
                                    : fs::path(plugin->mDataFolder.Get()) / "Keep.kvp";
  ASSERT_EQ(file.string().rfind(home.string(), 0), 0u) << "the data folder lies on the test's file system";
  // The old file is written before the disk is made unusable, and its bytes are kept for the
  // comparison below.
  ASSERT_TRUE(plugin->SavePresetXML(*plugin, file.string(), "Old"));
  const std::string old = Read(file);
  // A changed attack time makes the new save differ from the old file.
  plugin->GetParam(kAttack_ms)->Set(321.0);
  plugin->OnParamChange(kAttack_ms, iplug::kSourceUI, -1);
  if (c.readOnly)
    ASSERT_EQ(mount("tmpfs", home.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, kSize), 0)
        << std::strerror(errno);
  else
    Fill(home / "filler");

  // The shell's answer is the same path the old file was written to.
  shell.answer = file.string();
  Run(c.item);
  ASSERT_TRUE(Box().IsShown());
  EXPECT_EQ(Box().GetCaption(), c.item == 6 ? "Save as default" : "Save preset");
  // The message must start with the file name in quotes and then the case's reason, each on a line
  // of its own.
  EXPECT_EQ(
      Box().GetText().rfind("Could not save \"" + file.filename().string() + "\".\n" + c.reason + "\n", 0),
      0u)
      << Box().GetText();
  EXPECT_EQ(Read(file), old);
  // No file whose name starts with the preset's name and a dot may be left in its folder.
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    EXPECT_EQ(entry.path().filename().string().rfind(file.filename().string() + ".", 0), std::string::npos)
        << "a temporary file was left: " << entry.path();
}

// The last argument names each instantiation after its what field.
INSTANTIATE_TEST_SUITE_P(
    Disks, DiskFailures,
    ::testing::Values(DiskCase{"FullSavePreset", false, 5, "The disk is full."},
                      DiskCase{"FullSaveAsDefault", false, 6, "The disk is full."},
                      DiskCase{"ReadOnlySavePreset", true, 5, "There is no permission to write there."},
                      DiskCase{"ReadOnlySaveAsDefault", true, 6, "There is no permission to write there."}),
    [](const auto& p) { return std::string(p.param.what); });

} // namespace
} // namespace ferrolun2::test
