#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>
#include <vector>

namespace iplug
{

/** How a child process starts. */
struct ChildCommand
{
  /** The program (found on PATH, or a path) and its arguments; no shell is involved. */
  std::vector<std::string> args;
  /** When set, the child's standard output, with its input and error on /dev/null; else the child
      shares the host's standard descriptors. */
  int output = -1;
  /** In a process group of its own, which Kill() ends with it. */
  bool ownGroup = false;
  /** Killed by the system when the thread that starts it ends: with the host, also when it crashes. */
  bool endsWithHost = false;
};

/**
 * A program the plug-in started. It starts with no signal blocked, every signal at its default and
 * none of the host's descriptors but 0, 1 and 2. The child is named by a pidfd, which keeps naming it
 * after a host that ignores SIGCHLD or waits for any child has reaped it and its number was reused.
 * Whoever holds it reaps it with Reap(); a child let go of while it may still run is reaped by a
 * thread of its own once it ends, so that no zombie stays and no one waits for it.
 */
class ChildProcess
{
public:
  enum class EState
  {
    kRunning,
    kEnded, // reaped here, with its exit code
    kGone,  // reaped by someone else (the host): its exit code is lost
  };

  /** Starts the program; an empty object (false) when it cannot be started. */
  static ChildProcess Start(const ChildCommand& command);

  ChildProcess() = default;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  explicit operator bool() const { return mPid > 0; }
  pid_t Pid() const { return mPid; }

  /** Never waits. exitCode is set with kEnded: the program's, or -1 when a signal ended it. */
  EState Reap(int& exitCode);
  /** Kills the child, and its process group when it has one, unless someone else has reaped it. */
  void Kill();

private:
  ChildProcess(pid_t pid, int pidFd, bool ownGroup, bool reaped);
  /** waitid on this child, by its pidfd where there is one. */
  int Wait(siginfo_t& info, int options) const;
  /** Hands a child that may still run to a thread that reaps it once it ends; then empties this. */
  void LetGo();
  static void* ReapOnEnd(void* child);

  pid_t mPid = -1;
  int mPidFd = -1;
  bool mOwnGroup = false;
  bool mReaped = false;
};

} // namespace iplug
