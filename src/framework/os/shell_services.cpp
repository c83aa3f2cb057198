#include "framework/os/shell_services.h"

#include <cerrno>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace iplug
{

namespace
{

/** Starts a program found on PATH with an argument vector; its output goes where the actions say. */
pid_t Spawn(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions)
{
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int WaitForExit(pid_t pid)
{
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/** Runs the program and returns what it wrote to its standard output; exitCode -1 when it could
    not be started or did not exit normally, started false when it could not be started. */
std::string RunForOutput(const std::vector<std::string>& args, int& exitCode, bool& started)
{
  exitCode = -1;
  started = false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const pid_t pid = Spawn(args, &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  started = pid > 0;

  std::string output;
  if (pid > 0)
  {
    constexpr std::size_t kMaxOutput = 64 * 1024;
    char buffer[4096];
    for (;;)
    {
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      if (output.size() < kMaxOutput) output.append(buffer, std::size_t(n));
    }
    exitCode = WaitForExit(pid);
  }
  close(fds[0]);
  return output;
}

bool IsKDialog(const std::string& program)
{
  const std::size_t slash = program.rfind('/');
  return program.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, "kdialog") == 0;
}

/** The arguments of a file dialog in zenity's or kdialog's words. */
std::vector<std::string> DialogArgs(const std::string& program, int action, const IString& folder,
                                    const std::string& extension)
{
  std::string start = folder.Get();
  if (!start.empty() && start.back() != '/') start += '/';
  if (IsKDialog(program))
  {
    std::vector<std::string> args{program, action == 1 ? "--getsavefilename" : "--getopenfilename",
                                  start.empty() ? "." : start};
    if (!extension.empty()) args.push_back("*." + extension);
    return args;
  }
  std::vector<std::string> args{program, "--file-selection"};
  if (action == 1)
  {
    args.emplace_back("--save");
    args.emplace_back("--confirm-overwrite");
  }
  if (!start.empty()) args.push_back("--filename=" + start);
  if (!extension.empty()) args.push_back("--file-filter=*." + extension);
  return args;
}

} // namespace

bool NetworkConnectionUp()
{
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (const ifaddrs* a = list; a && !up; a = a->ifa_next)
  {
    if (!a->ifa_addr || (a->ifa_addr->sa_family != AF_INET && a->ifa_addr->sa_family != AF_INET6)) continue;
    const unsigned flags = a->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

DesktopShellServices::DesktopShellServices(std::string opener, std::string fileDialog,
                                           std::function<bool()> networkUp, std::string fallbackFileDialog)
    : mOpener(std::move(opener)), mFileDialog(std::move(fileDialog)),
      mFallbackFileDialog(std::move(fallbackFileDialog)), mNetworkUp(std::move(networkUp))
{
}

DesktopShellServices::~DesktopShellServices()
{
  ReapChildren();
}

IShellServices& DesktopShellServices::Default()
{
  static DesktopShellServices services;
  return services;
}

void DesktopShellServices::ReapChildren()
{
  std::lock_guard<std::mutex> lock(mChildrenMutex);
  std::erase_if(mChildren,
                [](pid_t pid)
                {
                  int status = 0;
                  return waitpid(pid, &status, WNOHANG) != 0;
                });
}

bool DesktopShellServices::OpenWebAddress(const char* address)
{
  ReapChildren();
  if (!address || !*address) return false;
  if (mNetworkUp && !mNetworkUp()) return false;
  // The opener may wait for the browser; its exit is collected at a later call, not awaited here.
  const pid_t pid = Spawn({mOpener, address}, nullptr);
  if (pid <= 0) return false;
  std::lock_guard<std::mutex> lock(mChildrenMutex);
  mChildren.push_back(pid);
  return true;
}

void DesktopShellServices::AskForFile(IString& fileName, IString& folder, int action, const char* ext)
{
  const std::string extension = ext ? ext : "";
  int exitCode = -1;
  bool started = false;
  std::string chosen = RunForOutput(DialogArgs(mFileDialog, action, folder, extension), exitCode, started);
  if (!started && !mFallbackFileDialog.empty())
    chosen = RunForOutput(DialogArgs(mFallbackFileDialog, action, folder, extension), exitCode, started);
  while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
  if (exitCode != 0 || chosen.empty())
  {
    fileName.Set("");
    return;
  }

  const std::size_t slash = chosen.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // Like the platform's save dialog: a name typed without an extension gets the default one.
  if (action == 1 && !extension.empty() && chosen.find('.', nameStart) == std::string::npos)
    chosen += "." + extension;
  fileName.Set(chosen.c_str());
  if (slash != std::string::npos) folder.Set(chosen.substr(0, slash == 0 ? 1 : slash).c_str());
}

} // namespace iplug
