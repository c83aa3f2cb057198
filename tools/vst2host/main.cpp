// ferrolun2-vst2host: loads a VST2 library like a Linux host and shows or renders through it.
#include "host_audio/command_main.h"
#include "vst2host/commands.h"

namespace
{
// Usage text handed to RunHostCommand together with the program name; the VALUE note refers to the
// --param option of render.
constexpr const char* kUsage = R"(usage:
  ferrolun2-vst2host info <library.so> [--host-name NAME] [--load-chunk FILE]
  ferrolun2-vst2host render <library.so> [input.wav] [-o output.wav] [--sidechain key.wav]
                     [--param NAME_OR_INDEX=VALUE ...] [--param-normalized NAME_OR_INDEX=0..1 ...]
                     [--block N] [--double] [--channels 1|2] [--host-name NAME] [--load-chunk FILE]
                     [--save-chunk FILE]
  ferrolun2-vst2host editor <library.so> [--seconds S] [--stop-file FILE] [--host-name NAME]
VALUE is a value as the plug-in shows it ("-20", "-20 dB", "Vocal").
editor opens the effect's editor in an X11 window and prints the edits and resize requests that
arrive; standard input takes: close, quit, param INDEX NORMALIZED.
)";
}

int main(int argc, char** argv)
{
  using namespace vst2host::cli;
  // The subcommand name picks one of the three run functions, each taking an argument list and the
  // output stream, as runInfo and runRender here do.
  return host_audio::RunHostCommand(argc, argv, "ferrolun2-vst2host", kUsage,
                                    {{"info", runInfo}, {"render", runRender}, {"editor", runEditor}});
}
