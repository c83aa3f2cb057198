#include "framework/os/file_dialog_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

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

/** Starts the program with its output on writeFd, in a process group of its own; -1 on failure. */
pid_t SpawnDialog(const std::vector<std::string>& args, int writeFd)
{
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writeFd, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The host's own descriptors stay with the host.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own group: ending the dialog ends whatever it started too.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

} // namespace

std::unique_ptr<FileDialogProcess> FileDialogProcess::Start(const std::string& program, const char* folder,
                                                            int action, const char* ext)
{
  if (program.empty()) return nullptr;
  const std::string extension = ext ? ext : "";
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return nullptr;
  const pid_t pid = SpawnDialog(DialogArgs(program, action, folder, extension), fds[1]);
  close(fds[1]);
  if (pid <= 0)
  {
    close(fds[0]);
    return nullptr;
  }
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<FileDialogProcess>(new FileDialogProcess(pid, fds[0], action, extension));
}

FileDialogProcess::FileDialogProcess(pid_t pid, int fd, int action, std::string extension)
    : mPid(pid), mFd(fd), mAction(action), mExtension(std::move(extension))
{
}

FileDialogProcess::~FileDialogProcess()
{
  if (mPid > 0)
  {
    // Killed, not asked: the host's UI thread waits here only for the process to be gone.
    kill(-mPid, SIGKILL);
    kill(mPid, SIGKILL);
    int status = 0;
    while (waitpid(mPid, &status, 0) < 0 && errno == EINTR)
    {
    }
  }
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
  if (mPid <= 0) return false;
  ReadAvailable();
  int status = 0;
  const pid_t ended = waitpid(mPid, &status, WNOHANG);
  if (ended == 0 || (ended < 0 && errno == EINTR)) return false;
  // A host that lets the system reap its children leaves no exit code: the output tells.
  int exitCode = 0;
  if (ended == mPid) exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  mPid = -1;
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
