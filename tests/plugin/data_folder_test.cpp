// Without a home folder there is no data folder: nothing is read or written for it, and the menu
// entries that need it say so.
#include "editor_fixture.h"

#include "controls/ib_info_menu_kv.h"
#include "controls/ib_preset_menu_kv.h"
#include "framework/graphics/message_box_control.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace ferrolun2::test
{
namespace
{

namespace fs = std::filesystem;

struct HomeCase
{
  const char* name;
  const char* home; // nullptr: unset
  const char* dataHome;
};

void SetOrUnset(const char* variable, const char* value)
{
  if (value)
    setenv(variable, value, 1);
  else
    unsetenv(variable);
}

/**
 * In the child process: the environment of the case, a root of the test's own with no user
 * database in it (so the user has no entry there, as in many containers), a plug-in made and its
 * editor used there. Exits 0 when nothing of the data folder was found; says what went wrong.
 */
[[noreturn]] void RunWithoutHome(const fs::path& root, const HomeCase& c)
{
  std::error_code ec;
  if (const char* own = std::getenv("XDG_DATA_HOME")) fs::remove_all(own, ec); // the child's own
  SetOrUnset("HOME", c.home);
  SetOrUnset("XDG_DATA_HOME", c.dataHome);
  if (chroot(root.c_str()) != 0 || chdir("/") != 0)
  {
    std::perror("chroot");
    _exit(2);
  }
  int failures = 0;
  const auto check = [&](bool ok, const char* what)
  {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    ++failures;
  };
  {
    const PluginPtr plugin = MakePlugin();
    check(plugin->mDataFolder.GetLength() == 0 && plugin->mFormatFolder.GetLength() == 0, "a data folder");
    check(plugin->HasUI(), "plugin.ini at the root was read");
    check(plugin->GetParam(kAttack_ms)->Value() != 55.0, "default.kvp at the root was applied");
    OpenBareEditor(*plugin);
    check(plugin->EditorIsOpen(), "the editor did not open");
    plugin->OnParamChange(kCmdSaveAsDefault, iplug::kSourceUI, -1);
    plugin->OnParamChange(kCmdRescanUserPresets, iplug::kSourceUI, -1);
    check(plugin->mPresetLists.mUserPresets->empty(), "a preset at the root was listed");
    plugin->CloseEditor();
  }
  _exit(failures == 0 ? 0 : 1);
}

class NoHomeFolder : public ::testing::TestWithParam<HomeCase>
{
protected:
  void SetUp() override
  {
    if (geteuid() != 0) GTEST_SKIP() << "a root of its own for the child needs chroot";
    // The child process runs the test again from its start: it takes the parent's root.
    if (const char* given = std::getenv(kRootVariable))
    {
      root = given;
      return;
    }
    std::string pattern = (fs::temp_directory_path() / "ferrolun2-root-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    setenv(kRootVariable, root.c_str(), 1);
  }
  void TearDown() override
  {
    unsetenv(kRootVariable);
    if (!root.empty()) fs::remove_all(root);
  }
  static constexpr const char* kRootVariable = "FERROLUN2_TEST_CHILD_ROOT";
  std::set<std::string> Entries() const
  {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root))
      names.insert(e.path().lexically_relative(root));
    return names;
  }
  static std::string Read(const fs::path& path)
  {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path root;
};

TEST_P(NoHomeFolder, GivesNoDataFolderAndNothingIsReadOrWrittenForIt)
{
  // What a data folder at "/" would find: settings that hide the editor, a default preset, a preset.
  std::ofstream(root / "plugin.ini") << "HasUI=0\n";
  {
    const PluginPtr maker = MakePlugin();
    maker->GetParam(kAttack_ms)->Set(55.0);
    ASSERT_TRUE(maker->SavePresetXML(*maker, (root / "default.kvp").string(), "Root"));
    ASSERT_TRUE(maker->SavePresetXML(*maker, (root / "user.kvp").string(), "Root"));
  }
  const std::string defaultPreset = Read(root / "default.kvp");
  const std::set<std::string> before = Entries();

  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunWithoutHome(root, GetParam()), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Entries(), before) << "nothing made in the root (no \"Ferrolun2\", no \".local\")";
  EXPECT_EQ(Read(root / "default.kvp"), defaultPreset) << "\"Save as default\" wrote at the root";
}

INSTANTIATE_TEST_SUITE_P(Environments, NoHomeFolder,
                         ::testing::Values(HomeCase{"Unset", nullptr, nullptr}, HomeCase{"Empty", "", ""},
                                           HomeCase{"Relative", "home/user", "data"}),
                         [](const ::testing::TestParamInfo<HomeCase>& c)
                         { return std::string(c.param.name); });

/** The editor of a plug-in that has no data folder. */
class WithoutDataFolder : public EditorFixture
{
protected:
  void SetUp() override
  {
    plugin = MakePlugin();
    plugin->mDataFolder.Set("");
    plugin->mFormatFolder.Set("");
    g = plugin->OpenEditor();
    ASSERT_NE(g, nullptr);
    g->SetShellServices(&shell);
  }
  const iplug::igraphics::IMessageBoxControl& Box() const { return *g->GetMessageBoxControl(); }
};

struct EntryCase
{
  const char* entry;
  float x, y; // where the menu opens
  int item;
};

class EntriesThatNeedTheDataFolder : public WithoutDataFolder, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(EntriesThatNeedTheDataFolder, SaySoAndDoNothing)
{
  const EntryCase& c = GetParam();
  Click(c.x, c.y);
  Tick(200);
  ASSERT_TRUE(Popup().IsOpen());
  Pick(0, c.item);
  ASSERT_TRUE(Box().IsShown());
  EXPECT_NE(Box().GetText().find(std::string("\"") + c.entry + "\""), std::string::npos) << Box().GetText();
  EXPECT_NE(Box().GetText().find("no home folder"), std::string::npos) << Box().GetText();
  EXPECT_TRUE(shell.opened.empty());
}

INSTANTIATE_TEST_SUITE_P(Entries, EntriesThatNeedTheDataFolder,
                         ::testing::Values(EntryCase{"Save as default", 300, 25, 6},
                                           EntryCase{"Open manual ...", 210, 26, 4},
                                           EntryCase{"Open data folder ...", 210, 26, 8}),
                         [](const ::testing::TestParamInfo<EntryCase>& c)
                         { return std::to_string(c.index); });

TEST_F(WithoutDataFolder, ThePresetMenuSaysThereAreNoUserPresets)
{
  Click(300, 25);
  Tick(200);
  const auto& menu = dynamic_cast<IBPresetMenuKV*>(g->ControlByTag(Ferrolun2::kPresetMenuTag))->mMenu;
  const iplug::igraphics::IPopupMenu::Item* last = menu.GetItem(menu.NItems() - 1);
  EXPECT_EQ(last->GetText(), "User presets: no data folder");
  EXPECT_FALSE(last->GetEnabled());
}

} // namespace
} // namespace ferrolun2::test
