// What the render commands of every host share: their options, their inputs, the render and the
// report.
#pragma once

#include "host_audio/command_options.h"
#include "host_audio/parameter_settings.h"
#include "host_audio/render.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace host_audio
{

struct RenderOptions
{
  std::string plugin;
  std::string input; // empty for the built-in test signal
  std::string output = "ferrolun2-out.wav";
  std::string sidechain;
  std::vector<ParameterSetting> parameters;
  int blockSize = 512;
  std::string hostName = kDefaultHostName;
  int testSignalChannels = 2;
};

/** Parses a render command's arguments, with the host's own options in `own`, and checks them. */
RenderOptions parseRenderOptions(const std::vector<std::string>& args, CommandOptions own,
                                 const PluginArgument& plugin);

/** Whether a host's plug-in takes a side-chain key only with the input's channel count. */
enum class KeyChannels
{
  Any,
  SameAsInput
};

/** The input and the side-chain key of a render, opened and checked before any plug-in loads. */
struct RenderInputs
{
  RenderInputs(const RenderOptions& options, KeyChannels keyChannels);

  Source input;
  std::optional<Source> key;
};

/** Renders the inputs through the target into the options' output file. */
RenderResult render(RenderInputs& inputs, RenderTarget& target, const RenderOptions& options);

/** What a host adds to the report of a render. */
struct RenderReport
{
  std::string pluginName;
  std::string mode; // such as "offline" or "64-bit"; empty for none
  std::vector<std::string> parameters;
};

void printRenderReport(std::ostream& out, const RenderOptions& options, const RenderInputs& inputs,
                       const RenderReport& report, const RenderResult& result);

} // namespace host_audio
