#include "framework/os/shell_services.h"

#include "graphics_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace
{

namespace fs = std::filesystem;

/** A temporary folder with small programs that stand in for xdg-open and zenity. */
class FakePrograms : public ::testing::Test
{
protected:
  FakePrograms()
  {
    char pattern[] = "/tmp/ferrolun2-shell-XXXXXX";
    dir = mkdtemp(pattern);
  }
  ~FakePrograms() override { fs::remove_all(dir); }

  /** A script that writes its arguments, one per line, to args.txt, prints output and exits. */
  std::string Script(const std::string& name, const std::string& output, int exitCode)
  {
    const fs::path path = dir / name;
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (dir / "args.txt").string()
                        << "'\nprintf '%s' '" << output << "'\nexit " << exitCode << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }
  std::vector<std::string> Args() const
  {
    std::ifstream in(dir / "args.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static void WaitForChild()
  {
    int status = 0;
    waitpid(-1, &status, 0);
  }

  fs::path dir;
};

TEST_F(FakePrograms, AnAddressReachesTheOpenerAsOneArgumentWithoutAShell)
{
  iplug::DesktopShellServices services(Script("opener", "", 0), "zenity", [] { return true; });
  const std::string address =
      "https://example.org/p?a=1&b=$(touch " + (dir / "pwned").string() + ");x `id` 'q'";
  EXPECT_TRUE(services.OpenWebAddress(address.c_str()));
  WaitForChild();
  EXPECT_EQ(Args(), std::vector<std::string>{address});
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(FakePrograms, NothingOpensWithoutANetworkOrWithoutTheOpener)
{
  iplug::DesktopShellServices offline(Script("opener", "", 0), "zenity", [] { return false; });
  EXPECT_FALSE(offline.OpenWebAddress("https://example.org"));
  EXPECT_FALSE(offline.OpenWebAddress("file:///tmp"));
  iplug::DesktopShellServices missing((dir / "no-such-opener").string(), "zenity", [] { return true; });
  EXPECT_FALSE(missing.OpenWebAddress("https://example.org"));
  EXPECT_FALSE(missing.OpenWebAddress(""));
  EXPECT_FALSE(fs::exists(dir / "args.txt"));
}

TEST_F(FakePrograms, TheOpenDialogGivesThePathAndItsFolder)
{
  iplug::DesktopShellServices services("xdg-open", Script("zenity", "/home/u/presets/Soft Ride.kvp\n", 0));
  iplug::IString file;
  iplug::IString folder("/home/u/data");
  services.AskForFile(file, folder, 0, "kvp");
  EXPECT_STREQ(file.Get(), "/home/u/presets/Soft Ride.kvp");
  EXPECT_STREQ(folder.Get(), "/home/u/presets");
  EXPECT_EQ(Args(), (std::vector<std::string>{"--file-selection", "--filename=/home/u/data/",
                                              "--file-filter=*.kvp"}));
}

TEST_F(FakePrograms, TheSaveDialogAddsTheExtensionToANameWithout)
{
  iplug::DesktopShellServices services("xdg-open", Script("zenity", "/home/u/My.Presets/Loud\n", 0));
  iplug::IString file;
  iplug::IString folder("/home/u/data/");
  services.AskForFile(file, folder, 1, "kvp");
  EXPECT_STREQ(file.Get(), "/home/u/My.Presets/Loud.kvp");
  const std::vector<std::string> args = Args();
  ASSERT_GE(args.size(), 3u);
  EXPECT_EQ(args[1], "--save");
  EXPECT_EQ(args[3], "--filename=/home/u/data/");
}

TEST_F(FakePrograms, ACancelledOrMissingDialogLeavesNoFileName)
{
  iplug::IString file("/old/name.kvp");
  iplug::IString folder("/home/u/data");
  iplug::DesktopShellServices cancelled("xdg-open", Script("zenity", "", 1));
  cancelled.AskForFile(file, folder, 0, "kvp");
  EXPECT_STREQ(file.Get(), "");
  EXPECT_STREQ(folder.Get(), "/home/u/data");

  file.Set("/old/name.kvp");
  iplug::DesktopShellServices missing(
      "xdg-open", (dir / "no-zenity").string(), [] { return true; }, (dir / "no-kdialog").string());
  missing.AskForFile(file, folder, 1, "kvp");
  EXPECT_STREQ(file.Get(), "");
}

TEST_F(FakePrograms, WithoutZenityKDialogAsksInItsOwnWords)
{
  iplug::DesktopShellServices services(
      "xdg-open", (dir / "no-zenity").string(), [] { return true; },
      Script("kdialog", "/home/u/p/Mine.kvp\n", 0));
  iplug::IString file;
  iplug::IString folder("/home/u/data");
  services.AskForFile(file, folder, 0, "kvp");
  EXPECT_STREQ(file.Get(), "/home/u/p/Mine.kvp");
  EXPECT_EQ(Args(), (std::vector<std::string>{"--getopenfilename", "/home/u/data/", "*.kvp"}));
  services.AskForFile(file, folder, 1, "kvp");
  EXPECT_EQ(Args(), (std::vector<std::string>{"--getsavefilename", "/home/u/p/", "*.kvp"}));
}

class FakeShell : public iplug::IShellServices
{
public:
  bool OpenWebAddress(const char* address) override
  {
    opened.emplace_back(address);
    return true;
  }
  void AskForFile(iplug::IString& fileName, iplug::IString& folder, int action, const char* ext) override
  {
    fileName.Set((std::string(folder.Get()) + "/chosen." + ext).c_str());
    actions.push_back(action);
  }
  std::vector<std::string> opened;
  std::vector<int> actions;
};

TEST(ShellSeam, TheGraphicsContextUsesTheServicesItIsGiven)
{
  gfxtest::GraphicsFixture f;
  FakeShell shell;
  f.graphics->SetShellServices(&shell);
  EXPECT_TRUE(f.graphics->OpenWebAddress("file:///data"));
  iplug::IString file;
  iplug::IString folder("/data");
  f.graphics->AskForFile(file, folder, iplug::igraphics::kFileSave, "kvp");
  EXPECT_EQ(shell.opened, std::vector<std::string>{"file:///data"});
  EXPECT_EQ(shell.actions, std::vector<int>{1});
  EXPECT_STREQ(file.Get(), "/data/chosen.kvp");
}

} // namespace
