/*
 * Implements the render command the hosts share. parseRenderOptions adds the common options to the
 * host's own and checks the result. RenderInputs opens the input and the optional side-chain key
 * and checks that they fit together. render forwards both to the block loop, and printRenderReport
 * formats the run, the levels and the ride gain. A host parses, opens the inputs, sets up its
 * target, renders, then reports.
 */
#include "host_audio/render_command.h"

#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace host_audio
{

namespace
{

std::string db(double value)
{
  // Infinite levels, such as -inf for silence, print as text instead of a number.
  if (std::isinf(value)) return value < 0 ? "-inf" : "+inf";
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << value;
  return text.str();
}

std::string db(const std::optional<double>& value)
{
  return value ? db(*value) : "n/a";
}

std::string signedDb(const std::optional<double>& value)
{
  if (!value) return "n/a";
  auto text = db(*value);
  // Positive values get an explicit sign: 0.04 prints as "+0.0" and -3.21 as "-3.2".
  if (*value > 0) text.insert(0, 1, '+');
  return text;
}

void printLevels(std::ostream& out, const char* label, const LevelSummary& s)
{
  // The widths line up with the column headings printed in printRenderReport.
  out << "  " << std::left << std::setw(8) << label << std::right << std::setw(8) << db(s.peakDb)
      << std::setw(9) << db(s.rmsDb) << std::setw(13) << db(s.quietDb) << std::setw(12) << db(s.loudDb)
      << '\n';
}

} // namespace

RenderOptions parseRenderOptions(const std::vector<std::string>& args, CommandOptions own,
                                 const PluginArgument& plugin)
{
  RenderOptions options;
  bool channelsGiven = false;
  // `own` is taken by value, so the common options are added to a copy of the host's own. --param
  // values are parsed as they are met, so a malformed setting throws before any later check.
  own.value("-o", [&](const std::string& v) { options.output = v; })
      .value("--output", [&](const std::string& v) { options.output = v; })
      .value("--sidechain", [&](const std::string& v) { options.sidechain = v; })
      .value("--param",
             [&](const std::string& v) { options.parameters.push_back(parseParameterSetting(v, false)); })
      .value("--param-normalized",
             [&](const std::string& v) { options.parameters.push_back(parseParameterSetting(v, true)); })
      .value("--block", [&](const std::string& v) { options.blockSize = parseWholeNumber(v, "--block"); })
      .value("--host-name", [&](const std::string& v) { options.hostName = v; })
      .value("--channels",
             [&](const std::string& v)
             {
               options.testSignalChannels = parseWholeNumber(v, "--channels");
               // channelsGiven separates an explicit --channels from the default of 2, so it can
               // be rejected when an input file is named.
               channelsGiven = true;
             });
  // The checks below run only after all arguments are parsed, so they see the final values
  // whatever the option order.
  const auto positional = own.parse(args);
  const std::string noun(plugin.noun);
  if (positional.empty())
    throw RenderError("render needs a " + noun + ": " + std::string(plugin.program) + " render " +
                      std::string(plugin.placeholder) + " [input.wav]");
  // The first surplus positional argument is quoted in the message.
  if (positional.size() > 2)
    throw RenderError("render takes a " + noun + " and at most one input file, got " + positional[2]);
  options.plugin = positional[0];
  if (positional.size() == 2) options.input = positional[1];
  if (options.blockSize < 1 || options.blockSize > 65536)
    throw RenderError("--block must be from 1 to 65536");
  if (options.testSignalChannels != 1 && options.testSignalChannels != 2)
    throw RenderError("--channels must be 1 or 2");
  if (!options.input.empty() && channelsGiven)
    throw RenderError("--channels applies only to the built-in test signal");
  return options;
}

// The input is chosen in the initializer: the test signal with the chosen channel count when no
// file is named, else the file. A file that cannot be used throws from Source.
RenderInputs::RenderInputs(const RenderOptions& options, KeyChannels keyChannels)
    : input(options.input.empty() ? Source(options.testSignalChannels) : Source(options.input, "input"))
{
  if (options.sidechain.empty()) return;
  key.emplace(options.sidechain, "side-chain input");
  // The rates must match because both sources are fed in the same blocks at the input's rate.
  if (key->sampleRate() != input.sampleRate())
    throw RenderError("the side-chain input runs at " + std::to_string(key->sampleRate()) +
                      " Hz, the input at " + std::to_string(input.sampleRate()) + " Hz");
  // With KeyChannels::Any a mono key may feed a stereo input.
  if (keyChannels == KeyChannels::SameAsInput && key->channels() != input.channels())
    throw RenderError("the side-chain input must have the input's channel count (" +
                      channelsName(input.channels()) + ")");
}

RenderResult render(RenderInputs& inputs, RenderTarget& target, const RenderOptions& options)
{
  // A missing key is passed as a null pointer, which the loop treats as no key.
  return render(inputs.input, inputs.key ? &*inputs.key : nullptr, target, options.blockSize, options.output);
}

void printRenderReport(std::ostream& out, const RenderOptions& options, const RenderInputs& inputs,
                       const RenderReport& report, const RenderResult& result)
{
  const auto& input = inputs.input;
  // result.frames equals the input's frame count, so this is the input's length in seconds.
  const double seconds = static_cast<double>(result.frames) / input.sampleRate();
  out << "Rendered " << std::fixed << std::setprecision(2) << seconds << " s of " << input.description()
      << " (" << channelsName(input.channels()) << ", " << input.sampleRate() << " Hz) through \""
      << report.pluginName << "\" in blocks of " << options.blockSize << " frames"
      << (report.mode.empty() ? "" : " (" + report.mode + ")") << '\n';
  if (inputs.key) out << "Side-chain key: " << inputs.key->description() << '\n';
  for (const auto& text : report.parameters) out << "Parameter " << text << '\n';
  out << "Latency: " << result.latency << " samples, compensated\n";
  if (result.laterLatency)
    out << "Warning: the plug-in reported a latency of " << *result.laterLatency
        << " samples during the render; the output is aligned for " << result.latency << '\n';
  // setprecision(0) combined with the fixed notation set above prints the 0.4 s window as "400".
  out << "Levels in dBFS      peak      RMS  quiet (p10)  loud (p90)   (" << std::setprecision(0)
      << kStatisticsWindowSeconds * 1000 << " ms windows)\n";
  printLevels(out, "input", summarize(result.inputMeter));
  printLevels(out, "output", summarize(result.outputMeter));
  // rideGain's default floor of -60 dB matches the figure printed in the line below.
  const auto ride = rideGain(result.inputMeter.windowMeanSquares(), result.outputMeter.windowMeanSquares());
  out << "Ride gain over " << ride.windows << " windows with input above -60 dBFS: min "
      << signedDb(ride.minDb) << " dB, median " << signedDb(ride.medianDb) << " dB, max "
      << signedDb(ride.maxDb) << " dB\n";
  out << "Output: " << options.output << " (32-bit float WAV, " << channelsName(input.channels()) << ", "
      << input.sampleRate() << " Hz)\n";
}

} // namespace host_audio
