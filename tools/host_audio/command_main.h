#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace host_audio
{
// One subcommand of a host's command line; it throws on failure.
struct HostCommand
{
  std::string_view name;
  void (*run)(const std::vector<std::string>& args, std::ostream& out);
};

// A host's main: runs the command named by argv[1] with the arguments after it. Prints the usage
// and returns 0 for help, 2 without arguments or for an unknown command, 1 when the command throws
// (its message goes to standard error after "<program>: error: ").
int RunHostCommand(int argc, char** argv, std::string_view program, std::string_view usage,
                   std::initializer_list<HostCommand> commands);
} // namespace host_audio
