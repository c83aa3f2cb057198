#include "vst3host/cli_support.h"
#include "vst3host/commands.h"

namespace vst3host::cli
{
void runRender(const std::vector<std::string>&, std::ostream&)
{
  throw Error("render is not available yet");
}
} // namespace vst3host::cli
