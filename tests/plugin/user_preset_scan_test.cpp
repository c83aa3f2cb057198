// The user preset list: which files count, what a refresh reads again, and the background scan's
// hand-over. A reader that counts and can be held stands in for the preset file reader.
#include "presets/user_preset_scan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace ferrolun2::test
{
namespace
{

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

std::string Numbered(const char* prefix, int number, const char* suffix)
{
  char text[64];
  std::snprintf(text, sizeof text, "%s%d%s", prefix, number, suffix);
  return text;
}

/** Reads a file's first line as the preset name; a file starting with "junk" is not a preset. */
class CountingReader
{
public:
  bool Read(const std::string& path, UserPreset& preset)
  {
    {
      std::unique_lock<std::mutex> lock(mMutex);
      ++mReads;
      mChanged.notify_all();
      mChanged.wait(lock, [&] { return !mHeld; });
    }
    std::ifstream in(path);
    std::getline(in, preset.mName);
    preset.mValues = {1.0};
    return preset.mName.rfind("junk", 0) != 0;
  }
  int Reads()
  {
    const std::lock_guard<std::mutex> lock(mMutex);
    return mReads;
  }
  void Hold(bool held)
  {
    const std::lock_guard<std::mutex> lock(mMutex);
    mHeld = held;
    mChanged.notify_all();
  }
  /** Waits until a read has begun (a held one waits inside the reader). */
  void AwaitReads(int count)
  {
    std::unique_lock<std::mutex> lock(mMutex);
    mChanged.wait(lock, [&] { return mReads >= count; });
  }

private:
  std::mutex mMutex;
  std::condition_variable mChanged;
  int mReads = 0;
  bool mHeld = false;
};

class UserPresetScanTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string pattern = (fs::temp_directory_path() / "ferrolun2-scan-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  /** Writes a file whole beside its place and renames it there, as the plug-in saves presets. */
  void Save(const std::string& name, const std::string& text) const
  {
    const fs::path temporary = folder / (name + ".part");
    std::ofstream(temporary) << text << "\n";
    fs::rename(temporary, folder / name);
  }
  // A scan trusts a file or folder time that lies this long before it; the tests wait that long after
  // a change (far longer than a step of the file clock), so that what a refresh reads is exact.
  static constexpr int kSettleMs = 20;
  UserPresetScan MakeScan()
  {
    return UserPresetScan([this](const std::string& path, UserPreset& p) { return reader.Read(path, p); },
                          std::int64_t(kSettleMs) * 1'000'000);
  }
  static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs + 10)); }
  static Names Listed(const UserPresetScan& scan)
  {
    Names names;
    for (const UserPreset& p : *scan.Presets()) names.push_back(p.mFileName + "=" + p.mName);
    return names;
  }
  /** Takes over the background scan's list; a bounded wait, not a timing. */
  static void AwaitHandOver(UserPresetScan& scan)
  {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!scan.Collect() && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(scan.Scanning());
  }

  fs::path folder;
  CountingReader reader;
};

TEST_F(UserPresetScanTest, OnlyRegularFilesNamedDotKvpAreReadAndListedInNameOrder)
{
  struct Case
  {
    const char* name;
    bool listed;
  };
  const Case cases[] = {
      {"b.kvp", true},         {"a.kvp", true}, {".kvp", true},    {"x.kvp.bak", false}, // a backup
      {"x.kvp.Ab12Cd", false}, // a save's temporary file
      {"x.KVP", false},        {"kvp", false},  {"x.kvpx", false}, {"notes.txt", false},
  };
  for (const Case& c : cases) Save(c.name, std::string("name ") + c.name);
  Save("junk.kvp", "junk: not a preset");
  fs::create_directory(folder / "folder.kvp");
  ASSERT_EQ(mkfifo((folder / "fifo.kvp").c_str(), 0600), 0);
  fs::create_symlink(folder / "a.kvp", folder / "link.kvp");

  UserPresetScan scan = MakeScan();
  scan.Refresh(folder);
  EXPECT_FALSE(scan.Scanning()) << "a small folder is read at once";
  EXPECT_EQ(Listed(scan),
            (Names{".kvp=name .kvp", "a.kvp=name a.kvp", "b.kvp=name b.kvp", "link.kvp=name a.kvp"}));
  EXPECT_EQ(reader.Reads(), 5) << "the four presets and junk.kvp, nothing else";
}

TEST_F(UserPresetScanTest, ARefreshReadsOnlyWhatChangedSinceTheLastScan)
{
  Save("a.kvp", "A");
  Save("b.kvp", "B");
  Save("junk.kvp", "junk");
  UserPresetScan scan = MakeScan();
  Settle();
  scan.Refresh(folder);
  ASSERT_EQ(reader.Reads(), 3);

  struct Step
  {
    const char* what;
    std::function<void()> change;
    int reads;
    Names listed;
  };
  const Step steps[] = {
      {"nothing changed", [] {}, 0, {"a.kvp=A", "b.kvp=B"}},
      {"a preset added", [&] { Save("c.kvp", "C"); }, 1, {"a.kvp=A", "b.kvp=B", "c.kvp=C"}},
      {"a preset saved over", [&] { Save("b.kvp", "B2"); }, 1, {"a.kvp=A", "b.kvp=B2", "c.kvp=C"}},
      {"a preset removed", [&] { fs::remove(folder / "a.kvp"); }, 0, {"b.kvp=B2", "c.kvp=C"}},
      {"a refused file made a preset",
       [&] { Save("junk.kvp", "Fixed"); },
       1,
       {"b.kvp=B2", "c.kvp=C", "junk.kvp=Fixed"}},
      {"the folder gone", [&] { fs::remove_all(folder); }, 0, {}},
      {"the folder back", [&] { fs::create_directory(folder), Save("d.kvp", "D"); }, 1, {"d.kvp=D"}},
  };
  for (const Step& step : steps)
  {
    SCOPED_TRACE(step.what);
    const int before = reader.Reads();
    step.change();
    Settle();
    scan.Refresh(folder);
    EXPECT_FALSE(scan.Scanning());
    EXPECT_EQ(reader.Reads() - before, step.reads);
    EXPECT_EQ(Listed(scan), step.listed);
  }

  // Another folder is a new list, read whole.
  const fs::path other = folder / "sub";
  fs::create_directory(other);
  std::ofstream(other / "e.kvp") << "E\n";
  Settle();
  const int before = reader.Reads();
  scan.Refresh(other);
  EXPECT_EQ(reader.Reads() - before, 1);
  EXPECT_EQ(Listed(scan), (Names{"e.kvp=E"}));
}

TEST_F(UserPresetScanTest, ALargeScanRunsInTheBackgroundAndHandsItsListOver)
{
  const int count = int(UserPresetScan::kInlineFiles) + 8;
  for (int i = 0; i < count; ++i) Save(Numbered("p", 100 + i, ".kvp"), Numbered("P", i, ""));
  UserPresetScan scan = MakeScan();
  Settle();
  reader.Hold(true);
  scan.Refresh(folder); // returns while the reader is held: the UI thread does not wait for the scan
  EXPECT_TRUE(scan.Scanning());
  reader.AwaitReads(1);
  EXPECT_TRUE(scan.Presets()->empty()) << "the list changes only when taken over";
  EXPECT_FALSE(scan.Collect());
  scan.Refresh(folder);
  EXPECT_EQ(reader.Reads(), 1) << "a refresh during the scan starts no second one";

  reader.Hold(false);
  AwaitHandOver(scan);
  ASSERT_EQ(scan.Presets()->size(), size_t(count));
  EXPECT_EQ(scan.Presets()->front().mName, "P0");
  EXPECT_EQ(scan.Presets()->back().mName, Numbered("P", count - 1, ""));
  EXPECT_EQ(reader.Reads(), count);

  // Once known, the same folder opens at once, and one more preset is read at once.
  scan.Refresh(folder);
  EXPECT_EQ(reader.Reads(), count);
  Save("p999.kvp", "New");
  Settle();
  scan.Refresh(folder);
  EXPECT_FALSE(scan.Scanning());
  EXPECT_EQ(reader.Reads(), count + 1);
  EXPECT_EQ(scan.Presets()->back().mName, "New");
}

TEST_F(UserPresetScanTest, AScanThatIsStillRunningEndsWithItsOwnerWithoutReadingTheRest)
{
  const int count = int(UserPresetScan::kInlineFiles) + 8;
  for (int i = 0; i < count; ++i) Save(Numbered("p", i, ".kvp"), "P");
  std::thread release;
  {
    UserPresetScan scan = MakeScan();
    reader.Hold(true);
    scan.Refresh(folder);
    reader.AwaitReads(1);
    // The owner goes while a file is being read; the reader is let go a while later.
    release = std::thread(
        [&]
        {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          reader.Hold(false);
        });
  }
  release.join();
  EXPECT_LT(reader.Reads(), count) << "the scan went on after its owner asked it to stop";
}

} // namespace
} // namespace ferrolun2::test
