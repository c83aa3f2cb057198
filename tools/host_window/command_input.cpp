/*
 * Blocks SIGINT and SIGTERM and reads them through a signalfd, restoring the old mask on
 * destruction. CommandInput splits its descriptor's bytes into lines.
 */
#include "host_window/command_input.h"

#include <sys/signalfd.h>
#include <unistd.h>

namespace host_window
{

StopSignals::StopSignals()
{
  sigemptyset(&mask_);
  sigaddset(&mask_, SIGINT);
  sigaddset(&mask_, SIGTERM);
  sigprocmask(SIG_BLOCK, &mask_, &previous_);
  fd_ = signalfd(-1, &mask_, SFD_CLOEXEC);
}

StopSignals::~StopSignals()
{
  if (fd_ >= 0) close(fd_);
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

std::vector<std::string> CommandInput::read()
{
  std::vector<std::string> lines;
  if (!open_) return lines;
  char buffer[256];
  // There is one read per call, and a line without its newline waits in pending_ for later calls.
  // A result of 0 (end of input) or an error closes the input, and fd() then returns -1.
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n <= 0)
  {
    open_ = false;
    return lines;
  }
  pending_.append(buffer, static_cast<std::size_t>(n));
  for (std::size_t eol; (eol = pending_.find('\n')) != std::string::npos;)
  {
    lines.push_back(pending_.substr(0, eol));
    pending_.erase(0, eol + 1);
  }
  return lines;
}

} // namespace host_window
