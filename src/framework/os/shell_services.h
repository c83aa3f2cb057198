#pragma once

#include "framework/core/istring.h"

#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace iplug
{

/** The desktop services the editor uses; tests put a fake in their place. */
class IShellServices
{
public:
  virtual ~IShellServices() = default;
  /** Opens a web or file address in the user's browser or file manager; false when it could not. */
  virtual bool OpenWebAddress(const char* address) = 0;
  /** Shows a file dialog. On a choice, fileName is the chosen path and folder its folder; when
      cancelled, fileName is empty. action 0 opens, 1 saves; ext is the file extension without dot. */
  virtual void AskForFile(IString& fileName, IString& folder, int action, const char* ext) = 0;
};

/** True while a network interface other than loopback is up and has an address. */
bool NetworkConnectionUp();

/**
 * The services on a Linux desktop: xdg-open for addresses, zenity (else kdialog) for file dialogs.
 * They run as child processes with an argument vector (no shell). An address opens only while a
 * network interface other than loopback is up; with neither dialog program a dialog counts as
 * cancelled.
 */
class DesktopShellServices final : public IShellServices
{
public:
  DesktopShellServices(std::string opener = "xdg-open", std::string fileDialog = "zenity",
                       std::function<bool()> networkUp = NetworkConnectionUp,
                       std::string fallbackFileDialog = "kdialog");
  ~DesktopShellServices() override;

  bool OpenWebAddress(const char* address) override;
  void AskForFile(IString& fileName, IString& folder, int action, const char* ext) override;

  /** The services the editor uses unless told otherwise. */
  static IShellServices& Default();

private:
  void ReapChildren();

  std::string mOpener;
  std::string mFileDialog;
  std::string mFallbackFileDialog;
  std::function<bool()> mNetworkUp;
  std::mutex mChildrenMutex;
  std::vector<pid_t> mChildren;
};

} // namespace iplug
