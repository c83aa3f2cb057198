/*
 * Dispatches a host's command line to the first HostCommand whose name matches argv[1], turning
 * any std::exception the command throws into an error line and exit status 1.
 */
#include "host_audio/command_main.h"

#include <exception>
#include <iostream>

namespace host_audio
{
int RunHostCommand(int argc, char** argv, std::string_view program, std::string_view usage,
                   std::initializer_list<HostCommand> commands)
{
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "-h" || args[0] == "--help" || args[0] == "help")
  {
    std::cout << usage;
    return args.empty() ? 2 : 0;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  for (const HostCommand& command : commands)
  {
    if (args[0] != command.name) continue;
    try
    {
      command.run(rest, std::cout);
    }
    catch (const std::exception& e)
    {
      // Flushing standard output first keeps the command's partial output ahead of the error
      // message when both streams go to one terminal.
      std::cout.flush();
      std::cerr << program << ": error: " << e.what() << '\n';
      return 1;
    }
    return 0;
  }
  std::cerr << program << ": unknown command \"" << args[0] << "\"\n" << usage;
  return 2;
}
} // namespace host_audio
