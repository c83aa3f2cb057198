#include "framework/os/shell_services.h"

#include "framework/os/file_dialog_process.h"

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

/** Starts a program found on PATH with an argument vector; -1 when it cannot be started. */
pid_t Spawn(const std::vector<std::string>& args)
{
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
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

EOpenResult DesktopShellServices::OpenWebAddress(const char* address)
{
  ReapChildren();
  if (!address || !*address) return EOpenResult::kNotOpened;
  if (mNetworkUp && !mNetworkUp()) return EOpenResult::kNotOpened;
  // The opener may wait for the browser; its exit is collected at a later call, not awaited here.
  const pid_t pid = Spawn({mOpener, address});
  if (pid <= 0) return EOpenResult::kOpenerMissing;
  std::lock_guard<std::mutex> lock(mChildrenMutex);
  mChildren.push_back(pid);
  return EOpenResult::kOpened;
}

std::unique_ptr<IFileDialog> DesktopShellServices::StartFileDialog(const char* folder, int action,
                                                                   const char* ext)
{
  if (auto dialog = FileDialogProcess::Start(mFileDialog, folder, action, ext)) return dialog;
  return FileDialogProcess::Start(mFallbackFileDialog, folder, action, ext);
}

} // namespace iplug
