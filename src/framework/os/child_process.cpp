#include "framework/os/child_process.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace iplug
{

namespace
{

// pidfd_send_signal to the process group the pidfd's process leads, also after it was reaped
// (Linux 6.9); older kernels refuse the flag with EINVAL.
constexpr unsigned kSignalProcessGroup = 1u << 2;

// glibc 2.36 declares pidfd_open and pidfd_send_signal without C linkage: the system calls serve.
int PidFdOpen(pid_t pid)
{
  return int(syscall(SYS_pidfd_open, pid, 0u));
}

int PidFdSendSignal(int pidFd, int sig, unsigned flags)
{
  return int(syscall(SYS_pidfd_send_signal, pidFd, sig, nullptr, flags));
}

/** A descriptor this file owns. */
class OwnedFd
{
public:
  explicit OwnedFd(int fd = -1) : mFd(fd) {}
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  ~OwnedFd() { Close(); }
  int Get() const { return mFd; }
  void Close()
  {
    if (mFd >= 0) close(mFd);
    mFd = -1;
  }

private:
  int mFd;
};

/** Everything the child needs between vfork and exec, made before: the child only makes system
    calls, in the memory it shares with the waiting host. */
struct ChildPlan
{
  char* const* argv;
  const char* const* paths;
  std::size_t pathCount;
  int output; // -1: the host's standard descriptors stay
  int devNull;
  int report; // the exec's errno goes here when no path runs; closes at exec
  bool ownGroup;
  bool endsWithHost;
  pid_t parent;
  long maxFd; // where closing one by one stops, on a kernel without close_range
};

/** The paths execvp would try for program, in its order. */
std::vector<std::string> ProgramPaths(const std::string& program)
{
  if (program.find('/') != std::string::npos) return {program};
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/bin:/usr/bin";
  std::vector<std::string> paths;
  for (;;)
  {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    paths.push_back(std::string(dir.empty() ? std::string_view(".") : dir) + "/" + program);
    if (colon == std::string_view::npos) return paths;
    dirs.remove_prefix(colon + 1);
  }
}

/** fd moved above the standard descriptors, which a host may have closed; -1 stays -1. */
int AboveStandard(int fd)
{
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  close(fd);
  return moved;
}

void CloseRange(long first, long last, long maxFd)
{
  if (first > last || close_range(unsigned(first), unsigned(last), 0) == 0) return;
  for (long fd = first; fd <= last && fd < maxFd; ++fd) close(int(fd));
}

[[noreturn]] void RunChild(const ChildPlan& plan)
{
  // No handler of the host may run here, in its memory, and no signal it ignores stays ignored.
  struct sigaction byDefault = {};
  byDefault.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &byDefault, nullptr);
  if (plan.ownGroup) setpgid(0, 0);
  if (plan.endsWithHost)
  {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The host ended before the death signal was set: nobody is left to read an answer.
    if (getppid() != plan.parent) _exit(127);
  }
  if (plan.output >= 0)
  {
    dup2(plan.devNull, STDIN_FILENO);
    dup2(plan.output, STDOUT_FILENO);
    dup2(plan.devNull, STDERR_FILENO);
  }
  // None of the host's sockets, devices and files reaches the program.
  CloseRange(STDERR_FILENO + 1, plan.report - 1, plan.maxFd);
  CloseRange(plan.report + 1, UINT_MAX, plan.maxFd);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  int error = ENOENT;
  for (std::size_t i = 0; i < plan.pathCount; ++i)
  {
    execve(plan.paths[i], plan.argv, environ);
    if (errno == EACCES)
      error = EACCES;
    else if (errno != ENOENT && errno != ENOTDIR)
    {
      error = errno;
      break;
    }
  }
  while (write(plan.report, &error, sizeof error) < 0 && errno == EINTR)
  {
  }
  _exit(127);
}

/** vfork, not fork: the host's memory, which may be large and locked, is not copied, and the
    calling thread waits only until the program runs. */
pid_t Spawn(const ChildPlan& plan)
{
  const pid_t pid = vfork();
  if (pid == 0) RunChild(plan);
  return pid;
}

} // namespace

ChildProcess ChildProcess::Start(const ChildCommand& command)
{
  if (command.args.empty() || command.args[0].empty()) return {};
  std::vector<char*> argv;
  argv.reserve(command.args.size() + 1);
  for (const std::string& a : command.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::vector<std::string> paths = ProgramPaths(command.args[0]);
  std::vector<const char*> pathPointers;
  pathPointers.reserve(paths.size());
  for (const std::string& p : paths) pathPointers.push_back(p.c_str());

  const bool ownOutput = command.output >= 0;
  const OwnedFd devNull(ownOutput ? AboveStandard(open("/dev/null", O_RDWR | O_CLOEXEC)) : -1);
  const bool outputLow = ownOutput && command.output <= STDERR_FILENO;
  const OwnedFd movedOutput(outputLow ? fcntl(command.output, F_DUPFD_CLOEXEC, STDERR_FILENO + 1) : -1);
  const int output = outputLow ? movedOutput.Get() : command.output;
  if (ownOutput && (devNull.Get() < 0 || output < 0)) return {};
  int reportFds[2];
  if (pipe2(reportFds, O_CLOEXEC) != 0) return {};
  const OwnedFd reportIn(reportFds[0]);
  OwnedFd reportOut(AboveStandard(reportFds[1]));
  if (reportOut.Get() < 0) return {};
  rlimit files = {};
  const long maxFd = getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < rlim_t(1 << 20)
                         ? long(files.rlim_cur)
                         : 1L << 20;

  const ChildPlan plan{argv.data(),     pathPointers.data(), pathPointers.size(),  output,   devNull.Get(),
                       reportOut.Get(), command.ownGroup,    command.endsWithHost, getpid(), maxFd};
  // Blocked until the child has reset every handler: none of the host's may run in the child.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t pid = Spawn(plan);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  reportOut.Close();
  if (pid < 0) return {};

  int error = 0;
  ssize_t n = 0;
  while ((n = read(reportIn.Get(), &error, sizeof error)) < 0 && errno == EINTR)
  {
  }
  siginfo_t info = {};
  if (n == ssize_t(sizeof error))
  {
    // No path ran: the child has exited already.
    while (waitid(P_PID, id_t(pid), &info, WEXITED) != 0 && errno == EINTR)
    {
    }
    return {};
  }

  // The pidfd names the child only while it is still ours: a host may have reaped it at once.
  int pidFd = PidFdOpen(pid);
  if (pidFd >= 0 && waitid(P_PIDFD, id_t(pidFd), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
  {
    close(pidFd);
    pidFd = -1;
  }
  const bool reaped =
      pidFd < 0 && waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD;
  return ChildProcess(pid, pidFd, command.ownGroup, reaped);
}

ChildProcess::ChildProcess(pid_t pid, int pidFd, bool ownGroup, bool reaped)
    : mPid(pid), mPidFd(pidFd), mOwnGroup(ownGroup), mReaped(reaped)
{
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : mPid(std::exchange(other.mPid, -1)), mPidFd(std::exchange(other.mPidFd, -1)),
      mOwnGroup(other.mOwnGroup), mReaped(other.mReaped)
{
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
  if (this == &other) return *this;
  LetGo();
  mPid = std::exchange(other.mPid, -1);
  mPidFd = std::exchange(other.mPidFd, -1);
  mOwnGroup = other.mOwnGroup;
  mReaped = other.mReaped;
  return *this;
}

ChildProcess::~ChildProcess()
{
  LetGo();
}

int ChildProcess::Wait(siginfo_t& info, int options) const
{
  info.si_pid = 0;
  if (mPidFd >= 0) return waitid(P_PIDFD, id_t(mPidFd), &info, options);
  return waitid(P_PID, id_t(mPid), &info, options);
}

ChildProcess::EState ChildProcess::Reap(int& exitCode)
{
  if (mPid <= 0 || mReaped) return EState::kGone;
  siginfo_t info = {};
  if (Wait(info, WEXITED | WNOHANG) != 0)
  {
    if (errno == EINTR) return EState::kRunning;
    // ECHILD: a host that ignores SIGCHLD, or waits for any child, has taken it.
    mReaped = true;
    return EState::kGone;
  }
  if (info.si_pid == 0) return EState::kRunning;
  mReaped = true;
  exitCode = info.si_code == CLD_EXITED ? info.si_status : -1;
  return EState::kEnded;
}

void ChildProcess::Kill()
{
  if (mPid <= 0 || mReaped) return;
  // Once someone else has reaped the child its number may name another process: then only the
  // pidfd, which still names the child, may be signalled.
  siginfo_t info = {};
  const bool unreaped = Wait(info, WEXITED | WNOHANG | WNOWAIT) == 0;
  if (!unreaped && errno == ECHILD) mReaped = true;
  if (mOwnGroup)
  {
    const bool byPidFd =
        mPidFd >= 0 && (PidFdSendSignal(mPidFd, SIGKILL, kSignalProcessGroup) == 0 || errno != EINVAL);
    if (!byPidFd && unreaped) kill(-mPid, SIGKILL);
  }
  if (mPidFd >= 0)
    PidFdSendSignal(mPidFd, SIGKILL, 0);
  else if (unreaped)
    kill(mPid, SIGKILL);
}

void ChildProcess::LetGo()
{
  if (mPid > 0 && !mReaped)
  {
    auto held = std::make_unique<ChildProcess>(std::move(*this));
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // The thread takes none of the host's signals.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, &ChildProcess::ReapOnEnd, held.get()) == 0)
      held.release();
    else
      held->mReaped = true; // no thread to be had: the child stays for the system to collect
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    pthread_attr_destroy(&attributes);
    return;
  }
  if (mPidFd >= 0) close(mPidFd);
  mPid = -1;
  mPidFd = -1;
  mReaped = false;
}

void* ChildProcess::ReapOnEnd(void* child)
{
  const std::unique_ptr<ChildProcess> held(static_cast<ChildProcess*>(child));
  siginfo_t info = {};
  // Returns once the child has ended; ECHILD when the host reaped it first.
  while (held->Wait(info, WEXITED) != 0 && errno == EINTR)
  {
  }
  held->mReaped = true;
  return nullptr;
}

} // namespace iplug
