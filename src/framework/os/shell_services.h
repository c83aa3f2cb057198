#pragma once

#include "framework/core/istring.h"

#include <functional>
#include <memory>
#include <string>

namespace iplug
{

/** What became of a request to open an address. */
enum class EOpenResult
{
  kOpened,        // handed to the opener
  kNotOpened,     // no address, or no network: nothing to say
  kOpenerMissing, // the opener program is not installed
};

/**
 * A file dialog running beside the editor. Destroying it while it is open ends it; a dialog that
 * ends so chose nothing.
 */
class IFileDialog
{
public:
  virtual ~IFileDialog() = default;
  /** Never waits. True once the dialog has ended: fileName is then the chosen path (empty when
      cancelled) and, when a path was chosen, folder its folder. */
  virtual bool Poll(IString& fileName, IString& folder) = 0;
};

/** The desktop services the editor uses; tests put a fake in their place. */
class IShellServices
{
public:
  virtual ~IShellServices() = default;
  /** Opens a web or file address in the user's browser or file manager. */
  virtual EOpenResult OpenWebAddress(const char* address) = 0;
  /** Starts a file dialog that opens in folder and returns at once; null when no dialog program is
      installed. action 0 opens, 1 saves; ext is the file extension without dot. */
  virtual std::unique_ptr<IFileDialog> StartFileDialog(const char* folder, int action, const char* ext) = 0;
};

/** True while a network interface other than loopback is up and has an address. */
bool NetworkConnectionUp();

/**
 * The services on a Linux desktop: xdg-open for addresses, zenity (else kdialog) for file dialogs.
 * They run as child processes with an argument vector (no shell), each reaped once it ends. An
 * address opens only while a network interface other than loopback is up.
 */
class DesktopShellServices final : public IShellServices
{
public:
  DesktopShellServices(std::string opener = "xdg-open", std::string fileDialog = "zenity",
                       std::function<bool()> networkUp = NetworkConnectionUp,
                       std::string fallbackFileDialog = "kdialog");

  EOpenResult OpenWebAddress(const char* address) override;
  std::unique_ptr<IFileDialog> StartFileDialog(const char* folder, int action, const char* ext) override;

  /** The services the editor uses unless told otherwise. */
  static IShellServices& Default();

private:
  std::string mOpener;
  std::string mFileDialog;
  std::string mFallbackFileDialog;
  std::function<bool()> mNetworkUp;
};

} // namespace iplug
