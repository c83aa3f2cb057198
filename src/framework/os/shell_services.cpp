/*
 * Provides the Linux desktop services: a check for a live non-loopback interface, opening
 * addresses through an opener program, and file dialogs from a primary program with a fallback.
 * OpenWebAddress asks the injected network check before starting anything. StartFileDialog leaves
 * the running dialog to FileDialogProcess.
 */
#include "framework/os/shell_services.h"

#include "framework/os/child_process.h"
#include "framework/os/file_dialog_process.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace iplug
{

bool NetworkConnectionUp()
{
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (const ifaddrs* a = list; a && !up; a = a->ifa_next)
  {
    // Entries lacking an IPv4 or IPv6 address are skipped.
    if (!a->ifa_addr || (a->ifa_addr->sa_family != AF_INET && a->ifa_addr->sa_family != AF_INET6)) continue;
    const unsigned flags = a->ifa_flags;
    // Loopback alone never counts: a machine with only lo up reports false.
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

IShellServices& DesktopShellServices::Default()
{
  static DesktopShellServices services;
  return services;
}

EOpenResult DesktopShellServices::OpenWebAddress(const char* address)
{
  if (!address || !*address) return EOpenResult::kNotOpened;
  // An empty check function lets every address through; a down network gives kNotOpened, not
  // kOpenerMissing.
  if (mNetworkUp && !mNetworkUp()) return EOpenResult::kNotOpened;
  // The opener may wait for the browser, which must outlive the host: it is let go of, and reaped
  // once it ends.
  const ChildProcess opener = ChildProcess::Start({.args = {mOpener, address}});
  return opener ? EOpenResult::kOpened : EOpenResult::kOpenerMissing;
}

std::unique_ptr<IFileDialog> DesktopShellServices::StartFileDialog(const char* folder, int action,
                                                                   const char* ext)
{
  // The fallback runs only when the first program cannot start; null when neither can.
  if (auto dialog = FileDialogProcess::Start(mFileDialog, folder, action, ext)) return dialog;
  return FileDialogProcess::Start(mFallbackFileDialog, folder, action, ext);
}

} // namespace iplug
