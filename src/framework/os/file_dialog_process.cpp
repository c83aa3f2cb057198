#include "framework/os/file_dialog_process.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace iplug
{

namespace
{

// More than any path a dialog gives; a program that writes on is cut off here.
constexpr std::size_t kMaxOutput = 64 * 1024;

bool IsKDialog(const std::string& program)
{
  const std::size_t slash = program.rfind('/');
  return program.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, "kdialog") == 0;
}

/** The arguments of a file dialog in zenity's or kdialog's words. */
std::vector<std::string> DialogArgs(const std::string& program, int action, const char* folder,
                                    const std::string& extension)
{
  std::string start = folder ? folder : "";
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

std::unique_ptr<FileDialogProcess> FileDialogProcess::Start(const std::string& program, const char* folder,
                                                            int action, const char* ext)
{
  if (program.empty()) return nullptr;
  const std::string extension = ext ? ext : "";
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return nullptr;
  // Its own group: ending the dialog ends whatever it started too.
  ChildProcess child = ChildProcess::Start({.args = DialogArgs(program, action, folder, extension),
                                            .output = fds[1],
                                            .ownGroup = true,
                                            .endsWithHost = true});
  close(fds[1]);
  if (!child)
  {
    close(fds[0]);
    return nullptr;
  }
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<FileDialogProcess>(
      new FileDialogProcess(std::move(child), fds[0], action, extension));
}

FileDialogProcess::FileDialogProcess(ChildProcess child, int fd, int action, std::string extension)
    : mChild(std::move(child)), mFd(fd), mAction(action), mExtension(std::move(extension))
{
}

FileDialogProcess::~FileDialogProcess()
{
  // Killed, not asked; the child is reaped once it has ended, and the host's UI thread goes on.
  mChild.Kill();
  if (mFd >= 0) close(mFd);
}

void FileDialogProcess::ReadAvailable()
{
  char buffer[4096];
  for (;;)
  {
    const ssize_t n = read(mFd, buffer, sizeof buffer);
    if (n > 0)
    {
      if (mOutput.size() < kMaxOutput) mOutput.append(buffer, std::size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return;
  }
}

bool FileDialogProcess::Poll(IString& fileName, IString& folder)
{
  if (!mChild) return false;
  ReadAvailable();
  // A host that lets the system reap its children leaves no exit code: the output tells.
  int exitCode = 0;
  if (mChild.Reap(exitCode) == ChildProcess::EState::kRunning) return false;
  mChild = ChildProcess();
  // What it wrote before it ended is still in the pipe.
  ReadAvailable();
  close(mFd);
  mFd = -1;
  Finish(exitCode, fileName, folder);
  return true;
}

void FileDialogProcess::Finish(int exitCode, IString& fileName, IString& folder)
{
  std::string chosen = mOutput;
  while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
  if (exitCode != 0 || chosen.empty())
  {
    fileName.Set("");
    return;
  }
  const std::size_t slash = chosen.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // Like the platform's save dialog: a name typed without an extension gets the default one.
  if (mAction == 1 && !mExtension.empty() && chosen.find('.', nameStart) == std::string::npos)
    chosen += "." + mExtension;
  fileName.Set(chosen.c_str());
  if (slash != std::string::npos) folder.Set(chosen.substr(0, slash == 0 ? 1 : slash).c_str());
}

} // namespace iplug
