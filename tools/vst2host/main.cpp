// ferrolun2-vst2host: loads a VST2 library like a Linux host and shows or renders through it.
#include "vst2host/commands.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace
{
constexpr const char* kUsage =
    "usage:\n"
    "  ferrolun2-vst2host info <library.so> [--host-name NAME] [--load-chunk FILE]\n"
    "  ferrolun2-vst2host render <library.so> [input.wav] [-o output.wav] [--sidechain key.wav]\n"
    "                     [--param NAME_OR_INDEX=normalized ...] [--block N] [--double]\n"
    "                     [--channels 1|2] [--host-name NAME] [--load-chunk FILE] [--save-chunk FILE]\n"
    "  ferrolun2-vst2host editor <library.so> [--seconds S] [--stop-file FILE] [--host-name NAME]\n"
    "editor opens the effect's editor in an X11 window and prints the edits and resize requests that\n"
    "arrive; standard input takes: close, quit, param INDEX NORMALIZED.\n";
}

int main(int argc, char** argv)
{
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "-h" || args[0] == "--help" || args[0] == "help")
  {
    std::cout << kUsage;
    return args.empty() ? 2 : 0;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  try
  {
    if (args[0] == "info")
      vst2host::cli::runInfo(rest, std::cout);
    else if (args[0] == "render")
      vst2host::cli::runRender(rest, std::cout);
    else if (args[0] == "editor")
      vst2host::cli::runEditor(rest, std::cout);
    else
    {
      std::cerr << "ferrolun2-vst2host: unknown command \"" << args[0] << "\"\n" << kUsage;
      return 2;
    }
  }
  catch (const std::exception& e)
  {
    std::cout.flush();
    std::cerr << "ferrolun2-vst2host: error: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
