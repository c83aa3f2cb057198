// ferrolun2-vst3host: loads a VST3 bundle like a Linux host and shows or renders through it.
#include "host_audio/command_main.h"
#include "vst3host/cli_support.h"
#include "vst3host/commands.h"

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
  static constexpr host_audio::HostCommand kCommands[] = {
      {"info", vst3host::cli::runInfo},
      {"render", vst3host::cli::runRender},
      {"editor", vst3host::cli::runEditor},
  };
  return host_audio::RunHostCommand(argc, argv, "ferrolun2-vst3host", kUsage, kCommands);
}
