// Folders, plugin.ini, XML preset files, the factory presets and the user presets.
#include "editor_fixture.h"
#include "hostile_inputs.h"
#include "plugin_fixture.h"

#include "framework/graphics/message_box_control.h"
#include "presets/preset_records.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <thread>

namespace ferrolun2::test
{
namespace
{
namespace fs = std::filesystem;

/** A data home of the test's own: every plug-in made in the test finds its folders there. */
class Presets : public ::testing::Test
{
protected:
  // Gives each test a temporary data home of its own.
  void SetUp() override
  {
    std::string pattern = (fs::temp_directory_path() / "ferrolun2-presets-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place, which is why `pattern` is read only
    // after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern;
    const char* before = std::getenv("XDG_DATA_HOME");
    previous = before ? before : "";
    // The plugin finds its folders under XDG_DATA_HOME, so every plugin made after this uses the
    // new home.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
  }
  void TearDown() override
  {
    // Restored before the folder is removed, so later tests look for their folders where they did
    // before.
    setenv("XDG_DATA_HOME", previous.c_str(), 1);
    fs::remove_all(home);
  }

  // The paths the plugin is expected to use; the tests compare them with mDataFolder and
  // mFormatFolder.
  fs::path DataFolder() const { return home / "Ferrolun2"; }
  fs::path FormatFolder() const { return DataFolder() / "VST3"; }
  // Reads in binary mode so the comparisons see the exact bytes, line ends included.
  static std::string Read(const fs::path& path)
  {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Write(const fs::path& path, const std::string& text)
  {
    // The temporary stream writes and closes at the end of this statement, before any following
    // read or load.
    std::ofstream(path, std::ios::binary) << text;
  }
  static void Set(Ferrolun2& plugin, int index, double value)
  {
    plugin.GetParam(index)->Set(value);
    // Reported as a UI change so the plugin's own handling, such as its mirrors, follows the new
    // value.
    plugin.OnParamChange(index, iplug::kSourceUI, -1);
  }
  /** A preset file as another copy of the plug-in would save it, with some parameters changed. */
  std::string SavedPreset(double attack, double outputGain, const char* name = "Mine")
  {
    // A separate instance, so the plugin under test keeps its values. Each call overwrites
    // home/maker.kvp and returns its text.
    const auto maker = MakePlugin();
    Set(*maker, kAttack_ms, attack);
    Set(*maker, kOutputGain_db, outputGain);
    const fs::path path = home / "maker.kvp";
    EXPECT_TRUE(maker->SavePresetXML(*maker, path, name));
    return Read(path);
  }

  fs::path home;
  std::string previous;
};

TEST_F(Presets, TheFoldersAreMadeWhereTheUserKeepsApplicationData)
{
  // Making the plugin is enough to make both folders.
  const auto plugin = MakePlugin();
  EXPECT_EQ(std::string(plugin->mDataFolder.Get()), DataFolder().string());
  EXPECT_EQ(std::string(plugin->mFormatFolder.Get()), FormatFolder().string());
  EXPECT_TRUE(fs::is_directory(FormatFolder()));
  // A data home that does not exist yet is made too, as applications on Linux do.
  fs::remove_all(home);
  // Points the data home two levels below a home that was just deleted, so the constructor has to
  // make the whole chain.
  setenv("XDG_DATA_HOME", (home / "not" / "yet").c_str(), 1);
  ASSERT_FALSE(fs::exists(home));
  const auto another = MakePlugin();
  EXPECT_TRUE(fs::is_directory(home / "not" / "yet" / "Ferrolun2" / "VST3"));
  EXPECT_EQ(std::string(another->mFormatFolder.Get()),
            (home / "not" / "yet" / "Ferrolun2" / "VST3").string());
}

// One plugin.ini text and the HasUI value that ReadSettingInt, with a default of 1, must return
// for it.
struct IniCase
{
  const char* text;
  int expected;
};

class SettingsFile : public Presets, public ::testing::WithParamInterface<IniCase>
{
};

TEST_P(SettingsFile, HasUIIsReadAsTheLastMatchingLine)
{
  const auto plugin = MakePlugin();
  // The plugin is made first so its data folder exists to write into.
  Write(DataFolder() / "plugin.ini", GetParam().text);
  EXPECT_EQ(plugin->ReadSettingInt("HasUI", 1), GetParam().expected) << GetParam().text;
}

// The last matching line wins, so "HasUI=1\nHasUI=0" gives 0. The key must start the line and
// match case, so " HasUI=0" and "hasui=0" give the default 1. Only the leading number of a value
// is read: "0 because it is slow" is 0, "+2" is 2 and " -3" is -3, while an empty value gives the
// default. 99999999999 is clamped to 2147483647. A byte-order mark is skipped only at the start of
// the file, and a lone \r ends a line, so "HasUI=\r0" has an empty value.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsFile,
    ::testing::Values(IniCase{"", 1}, IniCase{"HasUI=0\n", 0}, IniCase{"HasUI=0\nHasUI=1\n", 1},
                      IniCase{"HasUI=1\nHasUI=0\n", 0}, IniCase{" HasUI=0\n", 1}, IniCase{"hasui=0\n", 1},
                      IniCase{"HasUI=0 because it is slow\n", 0}, IniCase{"HasUI=\n", 1},
                      IniCase{"HasUI= -3\n", -3}, IniCase{"Other=0\nHasUI=0", 0},
                      // A byte-order mark at the start, and any of the three line ends.
                      IniCase{"\xEF\xBB\xBFHasUI=0\n", 0}, IniCase{"Other=1\n\xEF\xBB\xBFHasUI=0\n", 1},
                      IniCase{"Other=1\rHasUI=0\r", 0}, IniCase{"HasUI=0\rHasUI=1", 1},
                      IniCase{"HasUI=1\r\nHasUI=0\r\n", 0}, IniCase{"HasUI=\r0\n", 1},
                      IniCase{"HasUI=+2\n", 2}, IniCase{"HasUI=99999999999\n", 2147483647}));

TEST_F(Presets, WithoutAnIniFileTheEditorStaysAndHasUI0KeepsItAway)
{
  // With no plugin.ini the plugin has its editor.
  EXPECT_TRUE(MakePlugin()->HasUI());
  fs::create_directories(DataFolder());
  Write(DataFolder() / "plugin.ini", "HasUI=0\n");
  const auto plugin = MakePlugin();
  EXPECT_FALSE(plugin->HasUI());
  // With HasUI=0 no view is made at all.
  EXPECT_EQ(plugin->createView("editor"), nullptr);
}

TEST_F(Presets, ASavedPresetLoadsBackEveryParameterAndNamesTheSlot)
{
  const auto plugin = MakePlugin();
  Set(*plugin, kAttack_ms, 33.0);
  Set(*plugin, kTargetLevel_db, -25.5);
  Set(*plugin, kPreFilter, 6.0);
  const fs::path path = home / "round.kvp";
  ASSERT_TRUE(plugin->SavePresetXML(*plugin, path, "Init"));
  const std::string text = Read(path);
  // The saved text starts with exactly this declaration and root, and values are written with six
  // decimals.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n", 0), 0u);
  EXPECT_NE(text.find("<Param name=\"Attack ms\" val=\"33.000000\" />"), std::string::npos);

  const auto other = MakePlugin();
  std::string name;
  // The last argument false makes this a full load; with true, as in ACheckOnlyLoadChangesNothing,
  // nothing is changed.
  ASSERT_TRUE(other->_LoadPresetXML(*other, path, name, false, false));
  EXPECT_EQ(name, "Init");
  for (int i = 0; i < kParamCount; ++i)
    EXPECT_EQ(other->GetParam(i)->Value(), plugin->GetParam(i)->Value()) << i;
  // mPreFilterMode follows the loaded parameter as well.
  EXPECT_EQ(other->mPreFilterMode, 6) << "the recall reaches the mirrors";
  EXPECT_EQ(other->GetPreset(0)->mName, "Init");
}

TEST_F(Presets, ARefusedFileChangesNothing)
{
  const auto plugin = MakePlugin();
  Set(*plugin, kRelease_ms, 777.0);  // a preset parameter
  Set(*plugin, kOutputGain_db, 4.0); // not one
  plugin->GetPreset(0)->SetName("Mine");
  const fs::path path = home / "foreign.kvp";
  Write(path,
        [&]
        {
          std::string t = SavedPreset(250.0, -3.0);
          // 8 is the length of ">Korvel<"; another vendor makes the file foreign.
          t.replace(t.find(">Korvel<"), 8, ">Someone<");
          return t;
        }());
  std::string name;
  EXPECT_FALSE(plugin->_LoadPresetXML(*plugin, path, name, false, false));
  EXPECT_EQ(plugin->GetParam(kRelease_ms)->Value(), 777.0) << "not reset: the file was refused first";
  EXPECT_EQ(plugin->GetParam(kAttack_ms)->Value(), 100.0);
  EXPECT_EQ(plugin->GetParam(kOutputGain_db)->Value(), 4.0);
  EXPECT_EQ(plugin->GetPreset(0)->mName, "Mine");
}

TEST_F(Presets, AFileNamingOneParameterSetsItAndResetsTheOtherPresetParameters)
{
  const auto plugin = MakePlugin();
  Set(*plugin, kRelease_ms, 777.0);
  Set(*plugin, kOutputGain_db, 4.0);
  std::string t = SavedPreset(250.0, -3.0);
  // 11 is the length of "<Parameter>", so `a` is just inside the element and `b` at its end tag;
  // everything between them becomes one Param.
  const size_t a = t.find("<Parameter>") + 11, b = t.find("</Parameter>");
  t = t.substr(0, a) + "<Param name=\"Attack ms\" val=\"50\" />" + t.substr(b);
  const fs::path path = home / "attack.kvp";
  Write(path, t);
  std::string name;
  ASSERT_TRUE(plugin->_LoadPresetXML(*plugin, path, name, false, false));
  EXPECT_EQ(plugin->GetParam(kAttack_ms)->Value(), 50.0);
  // Release is not named and falls back to its default of 2000, while output gain is not a preset
  // parameter and keeps 4.
  EXPECT_EQ(plugin->GetParam(kRelease_ms)->Value(), 2000.0);
  EXPECT_EQ(plugin->GetParam(kOutputGain_db)->Value(), 4.0);
}

// The plugin name written into the file, and whether a load must accept it.
struct NameCase
{
  const char* pluginName;
  bool accepted;
};

class AcceptedNames : public Presets, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(AcceptedNames, OnlyThePluginsOwnAndItsEarlierName)
{
  std::string t = SavedPreset(250.0, -3.0);
  // 22 is the length of "<PluginName>Ferrolun2<". The closing "<" is put back, so the new name
  // ends before the same end tag.
  t.replace(t.find("<PluginName>Ferrolun2<"), 22, std::string("<PluginName>") + GetParam().pluginName + "<");
  const fs::path path = home / "named.kvp";
  Write(path, t);
  const auto plugin = MakePlugin();
  std::string name;
  EXPECT_EQ(plugin->_LoadPresetXML(*plugin, path, name, false, false), GetParam().accepted);
  // The attack value shows whether the file was applied: 250 from the file, or the default 100.
  EXPECT_EQ(plugin->GetParam(kAttack_ms)->Value(), GetParam().accepted ? 250.0 : 100.0);
}

// The match is exact and case-sensitive: only "Ferrolun2" and "Ferrolun" are accepted, and an
// empty name is refused.
INSTANTIATE_TEST_SUITE_P(Names, AcceptedNames,
                         ::testing::Values(NameCase{"Ferrolun2", true}, NameCase{"Ferrolun", true},
                                           NameCase{"Ferrolun3", false}, NameCase{"ferrolun2", false},
                                           NameCase{"", false}));

TEST_F(Presets, ACheckOnlyLoadChangesNothing)
{
  const fs::path path = home / "check.kvp";
  Write(path, SavedPreset(250.0, -3.0, "Checked"));
  const auto plugin = MakePlugin();
  Set(*plugin, kRelease_ms, 777.0);
  const iplug::IChunkBuffer slotBefore = plugin->GetPreset(0)->mChunk;
  std::string name;
  // With the last argument true, the name is read out, but the parameters, the slot name and the
  // slot chunk stay as they were.
  EXPECT_TRUE(plugin->_LoadPresetXML(*plugin, path, name, false, true));
  EXPECT_EQ(name, "Checked");
  EXPECT_EQ(plugin->GetParam(kRelease_ms)->Value(), 777.0);
  EXPECT_EQ(plugin->GetParam(kAttack_ms)->Value(), 100.0);
  EXPECT_EQ(plugin->GetPreset(0)->mName, "Init");
  // Only the size of the slot's chunk is compared.
  EXPECT_EQ(plugin->GetPreset(0)->mChunk.Size(), slotBefore.Size());
}

TEST_F(Presets, PresetNamesAreStoredInTheWindowsCodePage)
{
  const auto plugin = MakePlugin();
  const fs::path path = home / "named.kvp";
  ASSERT_TRUE(plugin->SavePresetXML(*plugin, path, "Café 日本"));
  EXPECT_NE(Read(path).find("<Preset name=\"Caf\xE9 ??\">"), std::string::npos);
  std::string name;
  ASSERT_TRUE(plugin->_LoadPresetXML(*plugin, path, name, false, true));
  EXPECT_EQ(name, "Café ??");
}

TEST_F(Presets, BadFilesAreRefusedAndNeverCrash)
{
  const auto plugin = MakePlugin();
  const std::string good = SavedPreset(250.0, -3.0);
  const auto bad = [&](std::string from, std::string to)
  {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // Each case is a saved preset with one change, or raw text, and each must be refused by a
  // check-only load.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not xml", "\x00\x01\x02 hello"},
      {"no version", bad("<PluginVersion>v2.0.19</PluginVersion>", "")},
      {"no preset", bad("<Preset name=\"Mine\">", "<Presets name=\"Mine\">")},
      {"foreign element", bad("<Param name=\"Release ms\"", "<Comment /><Param name=\"Release ms\"")},
      // A Param's content is not read, so only the nesting limit refuses these (the Param itself is
      // four levels deep); it holds for any text around them.
      {"nested one level deeper than the limit",
       bad("<Param name=\"Release ms\" val=\"2000.000000\" />",
           "<Param name=\"Release ms\" val=\"2000.000000\">" + Nested(61) + "</Param>")},
      {"closing tags at the top ahead of deeper nesting",
       Repeated("</a>", 100) +
           bad("<Param name=\"Release ms\" val=\"2000.000000\" />",
               "<Param name=\"Release ms\" val=\"2000.000000\">" + Nested(61) + "</Param>")},
      {"too large", good + std::string(5 * 1024 * 1024, ' ')},
  };
  // The same path is overwritten for each case.
  for (const auto& [name, text] : cases)
  {
    const fs::path path = home / "bad.kvp";
    Write(path, text);
    std::string presetName;
    EXPECT_FALSE(plugin->_LoadPresetXML(*plugin, path, presetName, false, true)) << name;
  }
  std::string presetName;
  // A missing file is refused by a full load too.
  EXPECT_FALSE(plugin->_LoadPresetXML(*plugin, home / "missing.kvp", presetName, false, false));
  EXPECT_TRUE(plugin->_LoadPresetXML(
      *plugin,
      [&]
      {
        const fs::path p = home / "v1.kvp";
        Write(p, bad(">v2.0.19<", ">v1.0.0<"));
        return p.string();
      }(),
      presetName, false, true))
      << "any version loads";
  // The Param is four levels deep: 4 + 60 levels loads, while 4 + 61 in the cases above is
  // refused.
  EXPECT_TRUE(plugin->_LoadPresetXML(
      *plugin,
      [&]
      {
        const fs::path p = home / "nested.kvp";
        Write(p, bad("<Param name=\"Release ms\" val=\"2000.000000\" />",
                     "<Param name=\"Release ms\" val=\"2000.000000\">" + Nested(60) + "</Param>"));
        return p.string();
      }(),
      presetName, false, true))
      << "nesting up to the limit loads";
}

TEST_F(Presets, AFailedSaveLeavesTheOldFileAsItWas)
{
  const auto plugin = MakePlugin();
  const fs::path path = home / "keep.kvp";
  ASSERT_TRUE(plugin->SavePresetXML(*plugin, path, "Old"));
  const std::string old = Read(path);

  // Changes a value so that the new file would differ from the old one.
  Set(*plugin, kAttack_ms, 9.0);
  // The disk fills up while the file is written.
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // A soft limit of 100 bytes; the hard limit is kept so the old limit can be set back.
  const rlimit small{100, limit.rlim_max};
  // A write past the limit raises SIGXFSZ, whose default action ends the process. With the signal
  // ignored, the write fails with an error instead, and the save can report that.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = plugin->SavePresetXML(*plugin, path, "New");
  // Puts the limit and the handler back at once, so the reads below and later tests are not
  // affected.
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(Read(path), old);
  size_t files = 0;
  // Counts the entries of the home, so a leftover temporary file from the failed save would raise
  // the count.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(home)) ++files;
  EXPECT_EQ(files, 2u) << "the data folder and the old file: no temporary file left";
  // A path whose folders do not exist fails as well.
  EXPECT_FALSE(plugin->SavePresetXML(*plugin, home / "no" / "such" / "folder.kvp", "X"));
}

TEST_F(Presets, TheDefaultPresetIsAppliedAtCreation)
{
  fs::create_directories(FormatFolder());
  {
    // The maker goes out of scope before the next plugin is made, so only the file carries its
    // values over.
    const auto maker = MakePlugin();
    Set(*maker, kAttack_ms, 42.0);
    Set(*maker, kOutputGain_db, 6.0);
    ASSERT_TRUE(maker->SaveDefaultPreset(*maker, FormatFolder()));
  }
  EXPECT_TRUE(fs::exists(FormatFolder() / "default.kvp"));
  const auto plugin = MakePlugin();
  // The constructor has applied default.kvp.
  EXPECT_EQ(plugin->GetParam(kAttack_ms)->Value(), 42.0);
  EXPECT_EQ(plugin->GetParam(kOutputGain_db)->Value(), 6.0);
  EXPECT_EQ(plugin->GetPreset(0)->mName, "Init");
  // The mirrors keep the constructor's values until the format reports the parameters.
  EXPECT_EQ(plugin->mAttack_ms, 100.0);
  EXPECT_EQ(plugin->mPresetLists.mInitPreset.mName, "Init") << "the factory presets are not touched";
}

TEST_F(Presets, FourteenFactoryPresetsInTheirOrderWithTheirValues)
{
  const auto plugin = MakePlugin();
  // The factory presets in menu order; the names table below gives each index.
  const auto& list = plugin->mPresetLists.mFactoryPresets;
  const char* names[] = {"Init",
                         "Vocal Ride Slow",
                         "Vocal Ride Fast",
                         "Vocal Focus Fast",
                         "Vocal Focus Steady",
                         "Vocal Focus Slow",
                         "Dialog Focus Fast",
                         "Dialog Focus Steady",
                         "Dialog Focus Slow",
                         "Bass Slow",
                         "Bass Fast",
                         "Bass Slow Live",
                         "Bass Fast Live",
                         "Gain Stage"};
  ASSERT_EQ(list.size(), 14u);
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->mName, names[i]);

  // Each is recalled like the preset menu does it: only the preset parameters change.
  const auto recall = [&](const PresetRecord& record)
  {
    PluginPtr fresh = MakePlugin();
    // A value no preset sets, so the check below shows that the recall left it alone.
    Set(*fresh, kTargetLevel_db, -33.0);
    // Set only for the recall and cleared right after, so the returned instance keeps the usual
    // setting.
    fresh->mPresetParamsOnly = true;
    CopyPresetToSlot0(*fresh, record);
    EXPECT_TRUE(fresh->RecallPreset(0));
    fresh->mPresetParamsOnly = false;
    EXPECT_EQ(fresh->GetPreset(0)->mName, record.mName);
    EXPECT_EQ(fresh->GetParam(kTargetLevel_db)->Value(), -33.0) << "not a preset parameter";
    return fresh;
  };
  // Index 9 is "Bass Slow", 13 "Gain Stage" and 4 "Vocal Focus Steady" in the names table.
  const auto bassSlow = recall(*list[9]);
  EXPECT_EQ(bassSlow->GetParam(kPreDelay)->Value(), 1.0);
  EXPECT_EQ(bassSlow->GetParam(kPreFilter)->Value(), 6.0);
  EXPECT_EQ(bassSlow->GetParam(kMinGain_db)->Value(), -12.0);
  EXPECT_EQ(bassSlow->GetParam(kLC_hz)->Value(), 100.0);
  EXPECT_EQ(bassSlow->GetParam(kHC_hz)->Value(), 750.0);
  const auto gainStage = recall(*list[13]);
  EXPECT_EQ(gainStage->GetParam(kLinkAR)->Value(), 1.0);
  EXPECT_EQ(gainStage->GetParam(kAttack_ms)->Value(), 3000.0);
  EXPECT_EQ(gainStage->GetParam(kNoiseLevel_db)->Value(), -72.0);
  const auto focus = recall(*list[4]);
  EXPECT_EQ(focus->GetParam(kAutoRel)->Value(), 1.0);
  EXPECT_EQ(focus->GetParam(kFilterFocus)->Value(), 1.0);
  EXPECT_EQ(focus->GetParam(kAttack_ms)->Value(), 10.0);

  // Every named preset links min and max and idles at 0 dB; Init is a fresh object's state.
  for (size_t i = 1; i < list.size(); ++i)
  {
    const auto p = recall(*list[i]);
    EXPECT_EQ(p->GetParam(kLinkMinMax)->Value(), 1.0) << names[i];
    EXPECT_EQ(p->GetParam(kIdleGain_db)->Value(), 0.0) << names[i];
  }
  // Init is compared with a fresh instance on every parameter except the target level, which the
  // recall helper set to -33 beforehand.
  const auto init = recall(*list[0]);
  const auto fresh = MakePlugin();
  for (int i = 0; i < kParamCount; ++i)
  {
    if (i == kTargetLevel_db) continue;
    EXPECT_EQ(init->GetParam(i)->Value(), fresh->GetParam(i)->Value()) << i;
  }
  EXPECT_EQ(fresh->GetPreset(0)->mName, "Init");
  EXPECT_TRUE(fresh->GetPreset(0)->mInitialized);
}

TEST_F(Presets, APresetRecordNamesEveryParameter)
{
  const auto plugin = MakePlugin();
  PresetRecord record;
  // Release is named twice, and kIdleGain_db carries kNotInPreset.
  const Ferrolun2::PresetPair pairs[] = {{kAttack_ms, 50.0},
                                         {kPreFilter, 2},
                                         {kRelease_ms, 10.0},
                                         {kRelease_ms, 20.0},
                                         {kIdleGain_db, kNotInPreset}};
  // The 300-letter name is cut to 255.
  plugin->MakePresetChunk(record, std::string(300, 'n').c_str(), pairs);
  EXPECT_EQ(record.mName.size(), 255u);
  // False so every parameter is recalled, including those outside presets; this shows that
  // parameters the record does not name go back to their defaults, such as a target level of -18.
  plugin->mPresetParamsOnly = false;
  CopyPresetToSlot0(*plugin, record);
  ASSERT_TRUE(plugin->RecallPreset(0));
  EXPECT_EQ(plugin->GetParam(kAttack_ms)->Value(), 50.0);
  EXPECT_EQ(plugin->GetParam(kPreFilter)->Value(), 2.0);
  EXPECT_EQ(plugin->GetParam(kRelease_ms)->Value(), 20.0) << "the later pair wins";
  EXPECT_EQ(plugin->GetParam(kIdleGain_db)->Value(), 0.0) << "the marker stands for the default";
  EXPECT_EQ(plugin->GetParam(kTargetLevel_db)->Value(), -18.0);
}

TEST_F(Presets, UserPresetsAreTheValidPresetFilesOfTheDataFolderInNameOrder)
{
  const auto plugin = MakePlugin();
  // b.kvp is written before a.kvp.
  Write(DataFolder() / "b.kvp", SavedPreset(20.0, 0.0, "Bee"));
  Write(DataFolder() / "a.kvp", SavedPreset(10.0, 0.0, "Café")); // stored in the Windows code page
  // None of these become presets: a name not ending in .kvp, a broken text, a text file and a
  // directory named like a preset.
  Write(DataFolder() / "c.kvp.bak", SavedPreset(30.0, 0.0, "Backup"));
  Write(DataFolder() / "broken.kvp", "<PresetXMLTree");
  Write(DataFolder() / "notes.txt", "hello");
  fs::create_directories(DataFolder() / "folder.kvp");
  Write(DataFolder() / "long.kvp", SavedPreset(40.0, 0.0, std::string(300, 'L').c_str()));

  plugin->RescanUserPresets();
  const auto& users = plugin->mPresetLists.mUserPresets;
  ASSERT_EQ(users->size(), 3u) << "only names ending in .kvp are presets";
  // Ordered by file name (a, b, long), not by preset name, where Bee would come before Café.
  EXPECT_EQ((*users)[0].mName, "Café");
  EXPECT_EQ((*users)[1].mName, "Bee");
  EXPECT_EQ((*users)[2].mName, std::string(255, 'L'));
  plugin->RescanUserPresets();
  EXPECT_EQ(users->size(), 3u) << "a rescan starts over";

  // Once the folder is gone, a rescan leaves the list empty.
  fs::remove_all(DataFolder());
  plugin->RescanUserPresets();
  EXPECT_TRUE(users->empty()) << "a folder that cannot be listed leaves the list empty";
}

TEST_F(Presets, SaveAsDefaultAndRescanWaitForAnOpenEditor)
{
  const auto plugin = MakePlugin();
  Write(DataFolder() / "a.kvp", SavedPreset(10.0, 0.0, "A"));
  // Before an editor is open both commands are ignored.
  plugin->OnParamChange(kCmdSaveAsDefault, iplug::kSourceUI, -1);
  plugin->OnParamChange(kCmdRescanUserPresets, iplug::kSourceUI, -1);
  EXPECT_FALSE(fs::exists(FormatFolder() / "default.kvp"));
  EXPECT_TRUE(plugin->mPresetLists.mUserPresets->empty());
  // With the editor open, the same commands write default.kvp and fill the list.
  OpenBareEditor(*plugin);
  plugin->OnParamChange(kCmdSaveAsDefault, iplug::kSourceUI, -1);
  plugin->OnParamChange(kCmdRescanUserPresets, iplug::kSourceUI, -1);
  EXPECT_TRUE(fs::exists(FormatFolder() / "default.kvp"));
  EXPECT_EQ(plugin->mPresetLists.mUserPresets->size(), 1u);
}

/** The table of hostile inputs as preset files: picked in "Load preset ..." and found by the rescan. */
class HostilePresetFiles : public EditorFixture
{
protected:
  // Clicks the point inside the preset bar that opens its menu, then ticks so the popup opens.
  void OpenPresetMenu()
  {
    Click(300, 25);
    Tick(200);
  }
  std::vector<std::uint8_t> State()
  {
    iplug::IChunkBuffer chunk;
    plugin->WriteStateChunk(chunk);
    return {chunk.GetData(), chunk.GetData() + chunk.Size()};
  }
};

TEST_F(HostilePresetFiles, LoadOrChangeNothingAndAreListedOnlyWhenTheyLoad)
{
  // One path serves every hostile input, and the dialog answer points to it.
  const fs::path file = fs::path(plugin->mDataFolder.Get()) / "hostile.kvp";
  shell.answer = file.string();
  // Other tests of this process may have left presets in the data folder.
  plugin->RescanUserPresets();
  // The count before this test's file, so each expected size below is relative to it.
  const size_t others = plugin->mPresetLists.mUserPresets->size();
  for (const HostileInput& input : HostileInputs())
  {
    // Names the input in any failure below.
    SCOPED_TRACE(input.name);
    // Away from the defaults that a load gives the preset parameters the file does not name.
    for (const auto& [index, value] : {std::pair{kAttack_ms, 100.0}, std::pair{kRelease_ms, 777.0}})
    {
      plugin->GetParam(index)->Set(value);
      plugin->OnParamChange(index, iplug::kSourceUI, -1);
    }
    // Writes the input to the file.
    Place(input, file);
    const auto before = State();
    WithoutWaiting(file,
                   [&]
                   {
                     OpenPresetMenu();
                     Pick(0, 2); // "Load preset ..."
                   });
    iplug::igraphics::IMessageBoxControl& box = *g->GetMessageBoxControl();
    EXPECT_EQ(box.IsShown(), !input.presetFile) << "a refused file is said, a loaded one is not";
    if (box.IsShown()) box.Press(0);
    // A loadable input sets attack to 55; a refused one must leave the state byte for byte as it
    // was.
    if (input.presetFile)
      EXPECT_EQ(plugin->GetParam(kAttack_ms)->Value(), 55.0);
    else
      EXPECT_EQ(State(), before);

    // Opening the menu starts a rescan of the data folder, which now holds the file; the menu is
    // closed at once.
    WithoutWaiting(file, [&] { OpenPresetMenu(); });
    Popup().Dismiss();
    // A big file is read in the background: the editor's timer takes the new list over.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The wait is bounded at 20 seconds, so a scan that never ends fails the size check instead of
    // hanging the test.
    while (plugin->UserPresetsScanning() && std::chrono::steady_clock::now() < limit)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Tick(20);
    }
    // One more tick after the scan ends, for the timer to take its list over.
    Tick(200);
    // The list grows by one only for inputs that load.
    EXPECT_EQ(plugin->mPresetLists.mUserPresets->size(), others + (input.presetFile ? 1u : 0u));
    // Removed so the next input starts with no file and the count from `others`.
    fs::remove(file);
  }
}

} // namespace
} // namespace ferrolun2::test
