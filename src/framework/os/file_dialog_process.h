#pragma once

#include "framework/os/child_process.h"
#include "framework/os/shell_services.h"

#include <memory>
#include <string>
#include <sys/types.h>

namespace iplug
{

/**
 * A file dialog program (zenity or kdialog) running as a child process in a process group of its
 * own, its standard output on a pipe that is read without waiting. It ends with the host. Destroying
 * it while the program runs kills the group and closes the pipe; the child is reaped once it has
 * ended, without waiting for it.
 */
class FileDialogProcess final : public IFileDialog
{
public:
  /** Starts program (found on PATH, or a path) without a shell; null when it cannot be started. */
  static std::unique_ptr<FileDialogProcess> Start(const std::string& program, const char* folder, int action,
                                                  const char* ext);
  ~FileDialogProcess() override;
  FileDialogProcess(const FileDialogProcess&) = delete;
  FileDialogProcess& operator=(const FileDialogProcess&) = delete;

  bool Poll(IString& fileName, IString& folder) override;
  pid_t Pid() const { return mChild.Pid(); }

private:
  FileDialogProcess(ChildProcess child, int fd, int action, std::string extension);
  /** Reads what the pipe holds now, without waiting. */
  void ReadAvailable();
  void Finish(int exitCode, IString& fileName, IString& folder);

  ChildProcess mChild;
  int mFd;
  int mAction;
  std::string mExtension;
  std::string mOutput;
};

} // namespace iplug
