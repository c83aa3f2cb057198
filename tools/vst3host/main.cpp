// ferrolun2-vst3host: loads a VST3 bundle like a Linux host and shows or renders through it.
#include "vst3host/cli_support.h"
#include "vst3host/commands.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace
{
constexpr const char* kUsage =
    "usage:\n"
    "  ferrolun2-vst3host info <bundle> [--host-name NAME]\n"
    "  ferrolun2-vst3host render <bundle> [input.wav] [-o output.wav] [--sidechain key.wav]\n"
    "                     [--param NAME_OR_ID=VALUE ...] [--param-normalized NAME_OR_ID=0..1 ...]\n"
    "                     [--automate NAME_OR_ID=FROM:TO ...] [--preset FILE.kvp] [--save-preset FILE.kvp]\n"
    "                     [--state-in FILE] [--state-out FILE] [--block N] [--host-name NAME]\n"
    "                     [--channels 1|2] [--offline]\n"
    "  ferrolun2-vst3host editor <bundle> [--seconds S] [--stop-file FILE] [--content-scale F]\n"
    "                     [--host-name NAME]\n"
    "<bundle> is a .vst3 folder or the .so inside it. VALUE, FROM and TO are values as the plug-in\n"
    "shows them (\"-20\", \"-20 db\", \"Vocal\"); --automate ramps a parameter over the whole render.\n"
    "editor opens the plug-in's editor in an X11 window until the time is up, the stop file exists,\n"
    "SIGTERM or \"quit\" on standard input; it prints the parameter edits and resize requests that\n"
    "arrive. Standard input takes: close, quit, size, content-scale F, param ID NORMALIZED.\n";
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
      vst3host::cli::runInfo(rest, std::cout);
    else if (args[0] == "render")
      vst3host::cli::runRender(rest, std::cout);
    else if (args[0] == "editor")
      vst3host::cli::runEditor(rest, std::cout);
    else
    {
      std::cerr << "ferrolun2-vst3host: unknown command \"" << args[0] << "\"\n" << kUsage;
      return 2;
    }
  }
  catch (const std::exception& e)
  {
    std::cout.flush();
    std::cerr << "ferrolun2-vst3host: error: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
