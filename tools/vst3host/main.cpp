// ferrolun2-vst3host: loads a VST3 bundle like a Linux host and shows or renders through it.
#include "host_audio/command_main.h"
#include "vst3host/cli_support.h"
#include "vst3host/commands.h"

namespace
{
// Usage text for all three commands, passed to the shared command runner below along with the
// command table.
constexpr const char* kUsage = R"(usage:
  ferrolun2-vst3host info <bundle> [--host-name NAME]
  ferrolun2-vst3host render <bundle> [input.wav] [-o output.wav] [--sidechain key.wav]
                     [--param NAME_OR_ID=VALUE ...] [--param-normalized NAME_OR_ID=0..1 ...]
                     [--automate NAME_OR_ID=FROM:TO ...] [--preset FILE.kvp] [--save-preset FILE.kvp]
                     [--state-in FILE] [--state-out FILE] [--block N] [--host-name NAME]
                     [--channels 1|2] [--offline]
  ferrolun2-vst3host editor <bundle> [--seconds S] [--stop-file FILE] [--content-scale F]
                     [--host-name NAME]
<bundle> is a .vst3 folder or the .so inside it. VALUE, FROM and TO are values as the plug-in
shows them ("-20", "-20 db", "Vocal"); --automate ramps a parameter over the whole render.
editor opens the plug-in's editor in an X11 window until the time is up, the stop file exists,
SIGTERM or "quit" on standard input; it prints the parameter edits and resize requests that
arrive. Standard input takes: close, quit, size, content-scale F, param ID NORMALIZED.
)";
}

int main(int argc, char** argv)
{
  using namespace vst3host::cli;
  // Passes the argument vector, the program name, the usage text and a table that maps each of the
  // words info, render and editor to its runner in vst3host::cli; the exit status is whatever that
  // call returns.
  return host_audio::RunHostCommand(argc, argv, "ferrolun2-vst3host", kUsage,
                                    {{"info", runInfo}, {"render", runRender}, {"editor", runEditor}});
}
