// The children the plug-in starts (the address opener and the file dialog), started from a host
// that blocks and ignores signals and leaves descriptors open: a stand-in program (child_report)
// reports what it inherited.
#include "framework/os/shell_services.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

namespace
{

namespace fs = std::filesystem;

// The SigBlk and SigIgn lines of /proc status hold 64-bit masks as sixteen hex digits, so this
// string means no signal at all is blocked or ignored.
constexpr const char* kNoSignals = "0000000000000000";

/** What a stand-in reported of itself. */
struct Report
{
  // Every field starts invalid, so a report that lacks a line fails its check; with pid -1 Gone()
  // stays false.
  pid_t pid = -1;
  std::string blocked;
  std::string ignored;
  int deathSignal = -1;
  std::map<int, std::string> descriptors;
};

template <class Condition>
bool Eventually(Condition condition)
{
  // Polls every 2 ms for up to 10 s; a condition already true returns at once without sleeping.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition())
  {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

/** Gone and reaped: no such process, not even a zombie. */
bool Gone(pid_t pid)
{
  // Signal 0 only tests for the process: a zombie still answers, so ESRCH means it is reaped too;
  // any other failure, such as EPERM, counts as still there.
  return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

// Reads whitespace-separated keys and takes the value after each known one; for "fd" the rest of
// the line is the target, which may contain spaces. A missing file gives the invalid defaults.
Report ReadReport(const fs::path& file)
{
  Report report;
  std::ifstream in(file);
  for (std::string key; in >> key;)
  {
    if (key == "pid")
      in >> report.pid;
    else if (key == "SigBlk:")
      in >> report.blocked;
    else if (key == "SigIgn:")
      in >> report.ignored;
    else if (key == "PDeathSig")
      in >> report.deathSignal;
    else if (key == "fd")
    {
      int fd = -1;
      in >> fd;
      std::getline(in >> std::ws, report.descriptors[fd]);
    }
  }
  return report;
}

int Threads()
{
  // One entry of /proc/self/task per thread of this process.
  return int(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

std::string Target(int fd)
{
  std::error_code error;
  // The error_code overload does not throw: an fd that is not open gives an empty target.
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
}

/**
 * A host as hosts are: SIGINT and SIGTERM blocked on its UI thread, SIGPIPE (and, when asked, SIGCHLD)
 * ignored, and a listening socket, a pipe and a file open without close-on-exec. The stand-ins are
 * first on PATH under the names the plug-in starts.
 */
class Host
{
public:
  explicit Host(bool ignoresChildren)
  {
    char pattern[] = "/tmp/ferrolun2-host-XXXXXX";
    // mkdtemp fills in the X's of pattern in place; the links in it named xdg-open and zenity run
    // the report program, and putting the folder first on PATH makes a PATH search find them
    // before the real tools.
    dir = mkdtemp(pattern);
    for (const char* name : {"xdg-open", "zenity"}) fs::create_symlink(FERROLUN2_CHILD_REPORT, dir / name);
    mPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + mPath).c_str(), 1);
    setenv("FERROLUN2_CHILD_REPORT_DIR", dir.c_str(), 1);

    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    // Blocks only on the calling thread; the old mask is kept so the destructor can put it back.
    pthread_sigmask(SIG_BLOCK, &blocked, &mMask);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &mPipeAction);
    // With a null new action sigaction only saves the current one, so SIGCHLD stays as the process
    // had it.
    sigaction(SIGCHLD, ignoresChildren ? &ignore : nullptr, &mChildAction);

    mListener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "host.socket").string();
    // The address was zeroed and one byte is held back, so sun_path always ends in a zero even if
    // the path is cut short.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    bind(mListener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    listen(mListener, 1);
    // On failure both ends stay -1, which Held() passes on and the test's ASSERT_GE catches.
    if (pipe(mPipe) != 0) mPipe[0] = mPipe[1] = -1;
    std::ofstream(dir / "host.file") << "the host's\n";
    mFile = open((dir / "host.file").c_str(), O_RDONLY);
  }
  ~Host()
  {
    // Undoes the constructor: descriptors, signal actions, mask, PATH, and the answer a dialog
    // case may have set.
    for (int fd : {mListener, mPipe[0], mPipe[1], mFile})
      if (fd >= 0) close(fd);
    sigaction(SIGCHLD, &mChildAction, nullptr);
    sigaction(SIGPIPE, &mPipeAction, nullptr);
    pthread_sigmask(SIG_SETMASK, &mMask, nullptr);
    setenv("PATH", mPath.c_str(), 1);
    unsetenv("FERROLUN2_CHILD_ANSWER");
    fs::remove_all(dir);
  }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  /** Open descriptors the host holds, for the check that no child got them. */
  std::vector<int> Held() const { return {mListener, mPipe[0], mPipe[1], mFile}; }

  fs::path dir;

private:
  std::string mPath;
  sigset_t mMask = {};
  struct sigaction mPipeAction = {};
  struct sigaction mChildAction = {};
  int mListener = -1;
  int mPipe[2] = {-1, -1};
  int mFile = -1;
};

struct Case
{
  const char* name;
  bool dialog;          // the file dialog, else the address opener
  bool ignoresChildren; // the host ignores SIGCHLD: the system reaps its children
};

void PrintTo(const Case& c, std::ostream* os)
{
  *os << c.name;
}

class HostEnvironment : public ::testing::TestWithParam<Case>
{
};

TEST_P(HostEnvironment, TheChildGetsNoneOfTheHostsSignalsOrDescriptorsAndIsReaped)
{
  const Case& c = GetParam();
  Host host(c.ignoresChildren);
  for (int fd : host.Held()) ASSERT_GE(fd, 0) << "the host's descriptors could not be opened";

  // A child of the host's own, ended, that the host has yet to reap.
  pid_t own = -1;
  char* const trueArgs[] = {const_cast<char*>("true"), nullptr};
  // A finished child of the host's own, left unreaped, shows at the end whether the plug-in's
  // reaping took a child that was not its own.
  ASSERT_EQ(posix_spawnp(&own, "true", nullptr, nullptr, trueArgs, environ), 0);

  // A sanitizer's runtime starts a thread of its own with the first thread: counted from then on.
  std::thread([] {}).join();
  // Taken after the sanitizer thread exists, so the later comparison counts only threads the
  // plug-in started.
  const int threads = Threads();
  iplug::DesktopShellServices services("xdg-open", "zenity", [] { return true; });
  std::string name;
  if (c.dialog)
  {
    name = "zenity";
    // The answer ends in a newline as a dialog's output does; the expected file name has none.
    setenv("FERROLUN2_CHILD_ANSWER", "/home/u/Chosen.kvp\n", 1);
    auto dialog = services.StartFileDialog("/home/u", 0, "kvp");
    ASSERT_TRUE(dialog);
    iplug::IString file;
    iplug::IString folder;
    // The dialog's result is read only once Poll() returns true.
    ASSERT_TRUE(Eventually([&] { return dialog->Poll(file, folder); }));
    EXPECT_STREQ(file.Get(), "/home/u/Chosen.kvp");
  }
  else
  {
    name = "xdg-open";
    EXPECT_EQ(services.OpenWebAddress("https://example.org/manual"), iplug::EOpenResult::kOpened);
  }
  const fs::path reportFile = host.dir / (name + ".txt");
  ASSERT_TRUE(Eventually([&] { return fs::exists(reportFile); })) << name << " did not start";
  const Report report = ReadReport(reportFile);

  EXPECT_EQ(report.blocked, kNoSignals) << "blocked signals of the host";
  EXPECT_EQ(report.ignored, kNoSignals) << "ignored signals of the host";
  std::vector<int> descriptors;
  for (const auto& [fd, target] : report.descriptors) descriptors.push_back(fd);
  // Map keys come sorted; the host's socket, pipe and file must not be among them.
  EXPECT_EQ(descriptors, (std::vector<int>{0, 1, 2}));
  if (c.dialog)
  {
    EXPECT_EQ(report.descriptors.at(0), "/dev/null");
    // readlink gives "pipe:[inode]" for a pipe, so only standard output carries the answer back.
    EXPECT_EQ(report.descriptors.at(1).rfind("pipe:", 0), 0u) << report.descriptors.at(1);
    EXPECT_EQ(report.descriptors.at(2), "/dev/null");
    EXPECT_EQ(report.deathSignal, SIGKILL) << "the dialog does not end with the host";
  }
  else
  {
    // The opener keeps the same standard descriptors as the test process itself.
    for (int fd : {0, 1, 2}) EXPECT_EQ(report.descriptors.at(fd), Target(fd)) << "standard descriptor " << fd;
    EXPECT_EQ(report.deathSignal, 0) << "what the opener starts outlives the host";
  }
  EXPECT_TRUE(Eventually([&] { return Gone(report.pid); })) << name << " is left as a zombie";
  EXPECT_TRUE(Eventually([&] { return Threads() == threads; })) << "a thread stayed to wait for " << name;

  int status = 0;
  // With SIGCHLD ignored the kernel reaps the child, so waitpid fails; otherwise the zombie must
  // still be there for WNOHANG to return it.
  if (c.ignoresChildren)
    EXPECT_EQ(waitpid(own, &status, 0), -1) << "the system reaps the host's children";
  else
    EXPECT_EQ(waitpid(own, &status, WNOHANG), own) << "the host's own child was taken from it";
}

INSTANTIATE_TEST_SUITE_P(
    Children, HostEnvironment,
    ::testing::Values(Case{"Opener", false, false}, Case{"OpenerChildrenIgnored", false, true},
                      Case{"Dialog", true, false}, Case{"DialogChildrenIgnored", true, true}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(HostEnd, ADialogEndsWhenItsHostIsKilled)
{
  char pattern[] = "/tmp/ferrolun2-host-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  fs::create_symlink(FERROLUN2_CHILD_REPORT, dir / "zenity");
  setenv("FERROLUN2_CHILD_REPORT_DIR", dir.c_str(), 1);
  // Set only around the spawn so that the host started here, and the dialog under it, wait for a
  // release file that never comes and can end only by a signal.
  setenv("FERROLUN2_CHILD_WAITS", "1", 1);
  pid_t host = -1;
  const std::string dialogProgram = (dir / "zenity").string();
  char* const args[] = {const_cast<char*>(FERROLUN2_DIALOG_HOST), const_cast<char*>(dialogProgram.c_str()),
                        nullptr};
  const int spawned = posix_spawn(&host, FERROLUN2_DIALOG_HOST, nullptr, nullptr, args, environ);
  unsetenv("FERROLUN2_CHILD_WAITS");
  ASSERT_EQ(spawned, 0);
  const bool started = Eventually([&] { return fs::exists(dir / "zenity.txt"); });
  const pid_t dialog = ReadReport(dir / "zenity.txt").pid;
  // The host is killed and reaped before the started check, so a failed assertion never leaves it
  // running.
  kill(host, SIGKILL);
  int status = 0;
  waitpid(host, &status, 0);
  ASSERT_TRUE(started) << "the host started no dialog";
  // Orphaned, the dialog's zombie waits for whoever reaps orphans here.
  const auto ended = [dialog]
  {
    // Once the dialog is reaped its stat file is gone, which counts as ended.
    std::ifstream stat("/proc/" + std::to_string(dialog) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The state letter comes two characters after the last ')', since the command name in
    // parentheses may itself contain ')'.
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
  };
  const bool dialogEnded = Eventually(ended);
  // A dialog still running is killed so it does not outlive the test.
  if (!dialogEnded) kill(dialog, SIGKILL);
  EXPECT_TRUE(dialogEnded) << "the dialog outlived its host";
  fs::remove_all(dir);
}

} // namespace
