// ferrolun2-vst2host: loads a VST2 library like a Linux host and shows or renders through it.
#include "host_audio/command_main.h"
#include "vst2host/commands.h"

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
  static constexpr host_audio::HostCommand kCommands[] = {
      {"info", vst2host::cli::runInfo},
      {"render", vst2host::cli::runRender},
      {"editor", vst2host::cli::runEditor},
  };
  return host_audio::RunHostCommand(argc, argv, "ferrolun2-vst2host", kUsage, kCommands);
}
