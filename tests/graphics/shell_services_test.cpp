/*
 * Tests the desktop shell services, which open web addresses with an opener program and show file
 * dialogs through zenity or kdialog, and then the graphics context's side of that seam. The
 * FakePrograms fixture writes small shell scripts into a temporary folder. Each script records its
 * arguments and process id there, can hold itself open until a release file appears, and then
 * prints an answer. This lets tests check the exact argument lists, that output becomes a path,
 * and that processes are reaped or killed and their pipes closed. The later tests hand the
 * graphics context a FakeShell whose HeldDialog ends only when the test says so: AskForFile starts
 * one dialog, and each frame polls it. The completion runs once, after the answer has been copied
 * out, and the dialog is then destroyed.
 */
#include "framework/os/shell_services.h"

#include "framework/graphics/message_box_control.h"
#include "graphics_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace
{

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

/** A temporary folder with small programs that stand in for xdg-open, zenity and kdialog. */
class FakePrograms : public ::testing::Test
{
protected:
  FakePrograms()
  {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable array
    // rather than a string literal.
    char pattern[] = "/tmp/ferrolun2-shell-XXXXXX";
    dir = mkdtemp(pattern);
  }
  // Removes the scripts together with every file they wrote.
  ~FakePrograms() override { fs::remove_all(dir); }

  /** A script that writes its arguments, one per line, to args.txt and its process id to pid.txt;
      then, when `waits`, starts a child (its id in child.txt) and waits until release.txt exists;
      then prints output and exits. */
  std::string Script(const std::string& name, const std::string& output, int exitCode, bool waits = false)
  {
    const fs::path path = dir / name;
    std::ofstream script(path);
    // The script works inside the folder, so args.txt and pid.txt land there. printf repeats its
    // format for each argument, giving one line per argument, so an argument with spaces or quotes
    // stays on one line; $$ is the shell's own process id.
    script << "#!/bin/sh\ncd '" << dir.string() << "'\nprintf '%s\\n' \"$@\" > args.txt\necho $$ > pid.txt\n";
    // $! is the id of the background sleep; the loop checks for release.txt every 20 ms, holding
    // the script open until the test creates that file.
    if (waits) script << "sleep 60 &\necho $! > child.txt\nwhile [ ! -e release.txt ]; do sleep 0.02; done\n";
    // The output is printed as given, with no newline added, and the exit code decides between
    // success and cancel.
    script << "printf '%s' '" << output << "'\nexit " << exitCode << "\n";
    script.close();
    // owner_all makes the script readable, writable and executable by its owner, which it must be
    // to run directly.
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }
  Texts Args() const { return Lines("args.txt"); }
  // A missing file gives an empty list, since the stream fails at once.
  Texts Lines(const char* file) const
  {
    std::ifstream in(dir / file);
    Texts lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  /** The process id a script wrote to the file, once it is there. */
  pid_t PidIn(const char* file) const
  {
    // The script writes its ids on its own schedule, so this polls every 5 ms for up to 10 seconds
    // and returns -1 if nothing comes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
      const Texts lines = Lines(file);
      // The file can exist before the id is written into it, so an empty first line means keep
      // waiting.
      if (!lines.empty() && !lines[0].empty()) return std::atoi(lines[0].c_str());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
  }
  /** True once the condition holds; false when it does not within the deadline. */
  template <class Condition>
  static bool Eventually(Condition condition)
  {
    // Polls every 2 ms for up to 10 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  /** Polls the dialog until it has ended; false when it does not end within the deadline. */
  static bool WaitForEnd(iplug::IFileDialog& dialog, iplug::IString& file, iplug::IString& folder)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!dialog.Poll(file, folder))
    {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  static int OpenDescriptors()
  {
    int n = 0;
    // Counts Linux's entries for this process's open descriptors. The iterator's own descriptor is
    // counted every time, so two counts can still be compared.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
  }
  /** Gone and reaped: no such process, not even a zombie. */
  static bool Gone(pid_t pid) { return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH; }
  /** Not running any more (a zombie waits for whoever reaps orphans here). */
  static bool Ended(pid_t pid)
  {
    // The state letter comes two characters after the last ')' of the stat line, because the
    // command name in parentheses may itself contain ')'. No stat file means the process is gone,
    // and 'Z' counts as ended.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
  }

  fs::path dir;
};

TEST_F(FakePrograms, AnAddressReachesTheOpenerAsOneArgumentWithoutAShell)
{
  // The last argument reports the network as up.
  iplug::DesktopShellServices services(Script("opener", "", 0), "zenity", [] { return true; });
  const std::string address =
      "https://example.org/p?a=1&b=$(touch " + (dir / "pwned").string() + ");x `id` 'q'";
  EXPECT_EQ(services.OpenWebAddress(address.c_str()), iplug::EOpenResult::kOpened);
  const pid_t opener = PidIn("pid.txt");
  // Reaped once it ends, with no further call.
  EXPECT_TRUE(Eventually([opener] { return Gone(opener); })) << "the opener is left as a zombie";
  // The opener got the whole address as a single argument, exactly as passed.
  EXPECT_EQ(Args(), Texts{address});
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(FakePrograms, NothingOpensWithoutANetworkAndAMissingOpenerIsTold)
{
  using iplug::EOpenResult;
  // With the network reported down, nothing is opened, whatever the address.
  iplug::DesktopShellServices offline(Script("opener", "", 0), "zenity", [] { return false; });
  EXPECT_EQ(offline.OpenWebAddress("https://example.org"), EOpenResult::kNotOpened);
  EXPECT_EQ(offline.OpenWebAddress("file:///tmp"), EOpenResult::kNotOpened);
  iplug::DesktopShellServices missing((dir / "no-such-opener").string(), "zenity", [] { return true; });
  EXPECT_EQ(missing.OpenWebAddress("https://example.org"), EOpenResult::kOpenerMissing);
  // An empty address is refused as not opened rather than as a missing opener.
  EXPECT_EQ(missing.OpenWebAddress(""), EOpenResult::kNotOpened);
  // Neither refusal ran the script.
  EXPECT_FALSE(fs::exists(dir / "args.txt"));
}

TEST_F(FakePrograms, TheOpenDialogGivesThePathAndItsFolder)
{
  iplug::DesktopShellServices services("xdg-open", Script("zenity", "/home/u/presets/Soft Ride.kvp\n", 0));
  // Action 0 asks for a file to open.
  auto dialog = services.StartFileDialog("/home/u/data", 0, "kvp");
  ASSERT_TRUE(dialog);
  iplug::IString file;
  iplug::IString folder("/home/u/data");
  ASSERT_TRUE(WaitForEnd(*dialog, file, folder));
  EXPECT_STREQ(file.Get(), "/home/u/presets/Soft Ride.kvp");
  // The trailing newline of the answer is dropped, and the folder becomes the chosen file's
  // directory, replacing the one passed in.
  EXPECT_STREQ(folder.Get(), "/home/u/presets");
  // The start folder gains a trailing slash, and the extension becomes a *.kvp filter.
  EXPECT_EQ(Args(), (Texts{"--file-selection", "--filename=/home/u/data/", "--file-filter=*.kvp"}));
}

TEST_F(FakePrograms, TheSaveDialogAddsTheExtensionToANameWithout)
{
  iplug::DesktopShellServices services("xdg-open", Script("zenity", "/home/u/My.Presets/Loud\n", 0));
  // Action 1 asks for a name to save under; this folder already ends in a slash and is not given
  // another.
  auto dialog = services.StartFileDialog("/home/u/data/", 1, "kvp");
  ASSERT_TRUE(dialog);
  iplug::IString file;
  iplug::IString folder;
  ASSERT_TRUE(WaitForEnd(*dialog, file, folder));
  // Only the last component counts: the dot in My.Presets belongs to a folder, so Loud has no
  // extension and gets .kvp.
  EXPECT_STREQ(file.Get(), "/home/u/My.Presets/Loud.kvp");
  const Texts args = Args();
  ASSERT_GE(args.size(), 4u);
  EXPECT_EQ(args[1], "--save");
  EXPECT_EQ(args[3], "--filename=/home/u/data/");
}

TEST_F(FakePrograms, ACancelledDialogLeavesNoFileNameAndWithoutProgramsNoneStarts)
{
  iplug::IString file("/old/name.kvp");
  iplug::IString folder("/home/u/data");
  iplug::DesktopShellServices cancelled("xdg-open", Script("zenity", "", 1));
  auto dialog = cancelled.StartFileDialog(folder.Get(), 0, "kvp");
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(WaitForEnd(*dialog, file, folder));
  // Exit code 1 with no output is a cancel: the old file name is cleared and the folder is kept.
  EXPECT_STREQ(file.Get(), "");
  EXPECT_STREQ(folder.Get(), "/home/u/data");

  iplug::DesktopShellServices missing(
      "xdg-open", (dir / "no-zenity").string(), [] { return true; }, (dir / "no-kdialog").string());
  // With neither program present, no dialog starts and nullptr comes back.
  EXPECT_EQ(missing.StartFileDialog(folder.Get(), 1, "kvp"), nullptr);
}

TEST_F(FakePrograms, WithoutZenityKDialogAsksInItsOwnWords)
{
  iplug::DesktopShellServices services(
      "xdg-open", (dir / "no-zenity").string(), [] { return true; },
      Script("kdialog", "/home/u/p/Mine.kvp\n", 0));
  iplug::IString file;
  iplug::IString folder("/home/u/data");
  auto dialog = services.StartFileDialog(folder.Get(), 0, "kvp");
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(WaitForEnd(*dialog, file, folder));
  EXPECT_STREQ(file.Get(), "/home/u/p/Mine.kvp");
  // kdialog takes the folder and the filter as plain positional arguments after its mode option.
  EXPECT_EQ(Args(), (Texts{"--getopenfilename", "/home/u/data/", "*.kvp"}));
  dialog = services.StartFileDialog(folder.Get(), 1, "kvp");
  ASSERT_TRUE(WaitForEnd(*dialog, file, folder));
  // The first answer moved the folder to /home/u/p, so the save dialog starts there.
  EXPECT_EQ(Args(), (Texts{"--getsavefilename", "/home/u/p/", "*.kvp"}));
}

TEST_F(FakePrograms, ADialogRunsBesideTheCallerUntilItEnds)
{
  iplug::DesktopShellServices services("xdg-open", Script("zenity", "/home/u/Later.kvp\n", 0, true));
  const auto start = std::chrono::steady_clock::now();
  auto dialog = services.StartFileDialog("/home/u", 0, "kvp");
  ASSERT_TRUE(dialog);
  // The script has started its child and now waits for release.txt.
  ASSERT_GT(PidIn("child.txt"), 0);
  iplug::IString file("unchanged");
  iplug::IString folder("/home/u");
  // Poll must return at once while the program runs; twenty calls in under five seconds show it
  // does not wait, and the file name stays as it was.
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(dialog->Poll(file, folder)) << "ended while the program waits";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_STREQ(file.Get(), "unchanged");
  std::ofstream(dir / "release.txt").close();
  ASSERT_TRUE(WaitForEnd(*dialog, file, folder));
  EXPECT_STREQ(file.Get(), "/home/u/Later.kvp");
  // Once the dialog has ended, its program has been reaped too.
  EXPECT_TRUE(Gone(PidIn("pid.txt")));
}

TEST_F(FakePrograms, EndingAnOpenDialogKillsItsProcessesAndClosesItsPipe)
{
  iplug::DesktopShellServices services("xdg-open", Script("zenity", "/home/u/Never.kvp\n", 0, true));
  // Taken before the dialog opens its pipe to the program.
  const int descriptors = OpenDescriptors();
  auto dialog = services.StartFileDialog("/home/u", 1, "kvp");
  ASSERT_TRUE(dialog);
  const pid_t child = PidIn("child.txt");
  const pid_t program = PidIn("pid.txt");
  ASSERT_GT(child, 0);
  // Destroying the dialog while the program still waits must stop the program.
  dialog.reset();
  // Reaped once it has ended, without the caller waiting for it.
  EXPECT_TRUE(Eventually([program] { return Gone(program); }))
      << "the dialog program still runs or was not reaped";
  // What the program started is in its process group and ends with it.
  EXPECT_TRUE(Eventually([child] { return Ended(child); }));
  EXPECT_TRUE(Eventually([&] { return OpenDescriptors() == descriptors; }))
      << OpenDescriptors() - descriptors << " descriptors stayed open";
}

TEST_F(FakePrograms, AHostThatLetsTheSystemReapChildrenStillGetsThePath)
{
  // Ignoring SIGCHLD lets the system reap children at once, so the dialog may find no exit status
  // to collect and must still read the printed path.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous = {};
  sigaction(SIGCHLD, &ignore, &previous);
  iplug::DesktopShellServices services("xdg-open", Script("zenity", "/home/u/Mine.kvp\n", 0));
  auto dialog = services.StartFileDialog("/home/u", 0, "kvp");
  iplug::IString file;
  iplug::IString folder;
  const bool ended = dialog && WaitForEnd(*dialog, file, folder);
  // The old handler is restored before any assertion, so a failure here cannot leave SIGCHLD
  // ignored for later tests.
  sigaction(SIGCHLD, &previous, nullptr);
  ASSERT_TRUE(ended);
  EXPECT_STREQ(file.Get(), "/home/u/Mine.kvp");
}

// --- the graphics context's side

/** A dialog that ends with its answer once told to, and says when it is destroyed. */
class HeldDialog final : public iplug::IFileDialog
{
public:
  // Keeps references to the test's flag and counter, which must outlive the dialog; the flag can
  // be set after the dialog is made.
  HeldDialog(const bool& ended, std::string answer, int& destroyed)
      : mEnded(ended), mAnswer(std::move(answer)), mDestroyed(destroyed)
  {
  }
  ~HeldDialog() override { ++mDestroyed; }
  bool Poll(iplug::IString& fileName, iplug::IString& folder) override
  {
    // Until the flag is set, the dialog reports that it is still open and leaves both strings
    // alone.
    if (!mEnded) return false;
    fileName.Set(mAnswer.c_str());
    folder.Set("/chosen");
    return true;
  }

private:
  // A reference, so setting FakeShell's ended flag later ends every dialog it has handed out.
  const bool& mEnded;
  std::string mAnswer;
  int& mDestroyed;
};

// Takes the place of the shell services the graphics context uses, recording each address and
// dialog request; setting missing makes both calls fail as if no program were installed.
class FakeShell : public iplug::IShellServices
{
public:
  iplug::EOpenResult OpenWebAddress(const char* address) override
  {
    if (missing) return iplug::EOpenResult::kOpenerMissing;
    opened.emplace_back(address);
    return iplug::EOpenResult::kOpened;
  }
  std::unique_ptr<iplug::IFileDialog> StartFileDialog(const char* folder, int action,
                                                      const char* ext) override
  {
    if (missing) return nullptr;
    // Recorded as action, folder and extension, e.g. "1 /data kvp" for a save dialog in /data.
    started.push_back(std::to_string(action) + " " + folder + " " + ext);
    return std::make_unique<HeldDialog>(ended, answer, destroyed);
  }
  Texts opened;
  Texts started;
  bool ended = false;
  std::string answer = "/chosen/file.kvp";
  int destroyed = 0;
  bool missing = false;
};

TEST(ShellSeam, TheFileDialogRunsBesideTheEditorAndOnlyOneAtATime)
{
  gfxtest::GraphicsFixture f;
  FakeShell shell;
  f.graphics->SetShellServices(&shell);
  EXPECT_TRUE(f.graphics->OpenWebAddress("file:///data"));
  EXPECT_EQ(shell.opened, Texts{"file:///data"});

  iplug::IString file("old");
  iplug::IString folder("/data");
  int completions = 0;
  ASSERT_TRUE(
      f.graphics->AskForFile(file, folder, iplug::igraphics::kFileSave, "kvp", [&] { ++completions; }));
  EXPECT_TRUE(f.graphics->FileDialogOpen());
  iplug::IString other;
  // A second request is refused while a dialog is open and never reaches the shell.
  EXPECT_FALSE(
      f.graphics->AskForFile(other, folder, iplug::igraphics::kFileOpen, "kvp", [&] { ++completions; }))
      << "a second dialog while one is open";
  EXPECT_EQ(shell.started, Texts{"1 /data kvp"});
  // The editor keeps drawing while the dialog is open.
  f.graphics->SetAllControlsDirty();
  // A frame with every control dirty still paints while the dialog waits; the completion has not
  // run and the file name is untouched.
  EXPECT_TRUE(f.Frame(20));
  EXPECT_EQ(completions, 0);
  EXPECT_STREQ(file.Get(), "old");

  shell.ended = true;
  // Poll now answers, so this frame copies the file and folder out, runs the completion once and
  // destroys the dialog.
  f.Frame(20);
  EXPECT_EQ(completions, 1);
  EXPECT_STREQ(file.Get(), "/chosen/file.kvp");
  EXPECT_STREQ(folder.Get(), "/chosen");
  EXPECT_FALSE(f.graphics->FileDialogOpen());
  EXPECT_EQ(shell.destroyed, 1);
  // A later frame finds no dialog and does not run the completion again.
  f.Frame(20);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(f.graphics->GetMessageBoxControl()->IsShown());
}

TEST(ShellSeam, ClosingTheEditorEndsAnOpenDialogWithoutItsCompletion)
{
  FakeShell shell;
  int completions = 0;
  {
    gfxtest::GraphicsFixture f;
    f.graphics->SetShellServices(&shell);
    iplug::IString file;
    iplug::IString folder("/data");
    ASSERT_TRUE(
        f.graphics->AskForFile(file, folder, iplug::igraphics::kFileOpen, "kvp", [&] { ++completions; }));
    // Closing the editor destroys the open dialog and drops its completion, so the completion
    // never runs.
    f.delegate.CloseEditor();
    EXPECT_EQ(shell.destroyed, 1);
  }
  EXPECT_EQ(completions, 0);
}

TEST(ShellSeam, AMissingProgramIsNamedInTheEditor)
{
  gfxtest::GraphicsFixture f;
  FakeShell shell;
  // Both calls on the shell now fail, as though no program were found.
  shell.missing = true;
  f.graphics->SetShellServices(&shell);
  const iplug::igraphics::IMessageBoxControl& box = *f.graphics->GetMessageBoxControl();
  iplug::IString file;
  iplug::IString folder("/data");
  EXPECT_FALSE(f.graphics->AskForFile(file, folder, iplug::igraphics::kFileOpen, "kvp", [] {}));
  ASSERT_TRUE(box.IsShown());
  // The message names both dialog programs in quotes.
  EXPECT_NE(box.GetText().find("\"zenity\""), std::string::npos) << box.GetText();
  EXPECT_NE(box.GetText().find("\"kdialog\""), std::string::npos) << box.GetText();
  // The box is held through a const reference, so a const_cast is needed to press its first button
  // and answer this message before the next failure.
  const_cast<iplug::igraphics::IMessageBoxControl&>(box).Press(0);

  EXPECT_FALSE(f.graphics->OpenWebAddress("https://example.org"));
  ASSERT_TRUE(box.IsShown());
  EXPECT_NE(box.GetText().find("xdg-open"), std::string::npos) << box.GetText();
  // For a missing opener, the message names xdg-open and, in quotes, xdg-utils.
  EXPECT_NE(box.GetText().find("\"xdg-utils\""), std::string::npos) << box.GetText();
}

} // namespace
