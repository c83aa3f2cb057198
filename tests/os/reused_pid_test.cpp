// A dialog that the host reaped (it ignores SIGCHLD, or waits for any child) leaves its number free:
// closing the editor then must signal no process that took the number. Runs as the first process of
// a pid namespace of its own (tests/os/CMakeLists.txt), where it chooses the next process's number.
#include "framework/os/shell_services.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{

namespace fs = std::filesystem;

/** The process id a script wrote to the file, once it is there. */
pid_t PidIn(const fs::path& file)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline)
  {
    std::ifstream in(file);
    pid_t pid = -1;
    if (in >> pid && pid > 0) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return -1;
}

/** A process that is not the plug-in's, under the given number, leading a group of that number. */
pid_t StartUnderNumber(pid_t number)
{
  std::ofstream("/proc/sys/kernel/ns_last_pid") << number - 1;
  const pid_t pid = fork();
  if (pid == 0)
  {
    setpgid(0, 0);
    for (;;) pause();
  }
  if (pid > 0) setpgid(pid, pid);
  return pid;
}

struct Case
{
  const char* name;
  bool ignoresChildren; // else the host reaps the dialog with waitpid
};

void PrintTo(const Case& c, std::ostream* os)
{
  *os << c.name;
}

class ReusedPid : public ::testing::TestWithParam<Case>
{
protected:
  ReusedPid()
  {
    char pattern[] = "/tmp/ferrolun2-reuse-XXXXXX";
    dir = mkdtemp(pattern);
  }
  ~ReusedPid() override { fs::remove_all(dir); }

  /** A dialog program that writes its pid, then ends when released. */
  std::string Script()
  {
    const fs::path path = dir / "zenity";
    std::ofstream(path) << "#!/bin/sh\necho $$ > '" << (dir / "pid.txt").string() << "'\nwhile [ ! -e '"
                        << (dir / "release").string() << "' ]; do sleep 0.01; done\n";
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }

  fs::path dir;
};

TEST_P(ReusedPid, ClosingADialogTheHostReapedSignalsNoOtherProcess)
{
  ASSERT_EQ(getpid(), 1) << "run this test in a pid namespace of its own (unshare --pid --fork)";
  struct sigaction previous = {};
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  if (GetParam().ignoresChildren) sigaction(SIGCHLD, &ignore, &previous);

  iplug::DesktopShellServices services(
      "xdg-open", Script(), [] { return true; }, "");
  auto dialog = services.StartFileDialog("/home/u", 0, "kvp");
  ASSERT_TRUE(dialog);
  const pid_t number = PidIn(dir / "pid.txt");
  ASSERT_GT(number, 0);
  // The dialog ends, and the host reaps it before the editor has looked.
  std::ofstream(dir / "release").close();
  int status = 0;
  if (GetParam().ignoresChildren)
  {
    while (kill(number, 0) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sigaction(SIGCHLD, &previous, nullptr);
  }
  else
    ASSERT_EQ(waitpid(number, &status, 0), number);

  const pid_t other = StartUnderNumber(number);
  ASSERT_EQ(other, number) << "the number was not reused";
  dialog.reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(waitpid(other, &status, WNOHANG), 0) << "the process that took the dialog's number was signalled";
  kill(other, SIGKILL);
  waitpid(other, &status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, ReusedPid, ::testing::Values(Case{"ThatWaitForTheDialog", false}, Case{"ThatIgnoreSIGCHLD", true}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

} // namespace
