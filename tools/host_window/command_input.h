// Stop signals and commands on standard input for a host's poll loop.
#pragma once

#include <signal.h>

#include <optional>
#include <string>
#include <vector>

namespace host_window
{

// SIGINT and SIGTERM arrive as a readable descriptor while this lives, so a poll loop ends cleanly.
class StopSignals
{
public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  int fd() const { return fd_; }

private:
  sigset_t mask_{};
  sigset_t previous_{};
  int fd_ = -1;
};

// Lines from a descriptor (standard input), read when poll says it is readable.
class CommandInput
{
public:
  explicit CommandInput(int fd) : fd_(fd) {}
  // -1 once the input has ended: nothing left to poll.
  int fd() const { return open_ ? fd_ : -1; }
  // Reads what is there; returns the complete lines.
  std::vector<std::string> read();

private:
  int fd_;
  bool open_ = true;
  std::string pending_;
};

} // namespace host_window
