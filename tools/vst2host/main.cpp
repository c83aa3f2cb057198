// ferrolun2-vst2host: loads a VST2 library like a Linux host and shows or renders through it.
#include "host_audio/command_main.h"
#include "vst2host/commands.h"

namespace
{
constexpr const char* kUsage =
    "usage:\n"
    "  ferrolun2-vst2host info <library.so> [--host-name NAME] [--load-chunk FILE]\n"
    "  ferrolun2-vst2host render <library.so> [input.wav] [-o output.wav] [--sidechain key.wav]\n"
    "                     [--param NAME_OR_INDEX=VALUE ...] [--param-normalized NAME_OR_INDEX=0..1 ...]\n"
    "                     [--block N] [--double] [--channels 1|2] [--host-name NAME] [--load-chunk FILE]\n"
    "                     [--save-chunk FILE]\n"
    "  ferrolun2-vst2host editor <library.so> [--seconds S] [--stop-file FILE] [--host-name NAME]\n"
    "VALUE is a value as the plug-in shows it (\"-20\", \"-20 dB\", \"Vocal\").\n"
    "editor opens the effect's editor in an X11 window and prints the edits and resize requests that\n"
    "arrive; standard input takes: close, quit, param INDEX NORMALIZED.\n";
}

int main(int argc, char** argv)
{
  static constexpr host_audio::HostCommand kCommands[] = {
      {"info", vst2host::cli::runInfo},
      {"render", vst2host::cli::runRender},
      {"editor", vst2host::cli::runEditor},
  };
  return host_audio::RunHostCommand(argc, argv, "ferrolun2-vst2host", kUsage, kCommands);
}
