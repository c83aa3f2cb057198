// `render`: a WAV file (or the built-in test signal) through the effect into a WAV file, in 32-bit or
// 64-bit processing.
#include "vst2host/cli_support.h"
#include "vst2host/commands.h"

#include <algorithm>
#include <iostream>
#include <optional>

namespace vst2host::cli
{
using namespace iplug::vst2;
using host_audio::Source;

namespace
{

struct RenderOptions
{
  std::string library;
  std::string input;
  std::string output = "ferrolun2-out.wav";
  std::string sidechain;
  std::vector<host_audio::ParameterSetting> parameters;
  int blockSize = 512;
  bool doublePrecision = false;
  std::string hostName = "Ferrolun2 Host";
  int testSignalChannels = 2;
  std::string loadChunk;
  std::string saveChunk;
};

RenderOptions parseRender(const std::vector<std::string>& args)
{
  RenderOptions options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i)
  {
    const auto& arg = args[i];
    const auto value = [&]() -> const std::string&
    {
      if (++i == args.size()) throw Error(arg + " needs a value");
      return args[i];
    };
    if (arg == "-o" || arg == "--output")
      options.output = value();
    else if (arg == "--param")
      options.parameters.push_back(host_audio::parseParameterSetting(value()));
    else if (arg == "--block")
      options.blockSize = host_audio::parseWholeNumber(value(), arg);
    else if (arg == "--double")
      options.doublePrecision = true;
    else if (arg == "--host-name")
      options.hostName = value();
    else if (arg == "--sidechain")
      options.sidechain = value();
    else if (arg == "--channels")
      options.testSignalChannels = host_audio::parseWholeNumber(value(), arg);
    else if (arg == "--load-chunk")
      options.loadChunk = value();
    else if (arg == "--save-chunk")
      options.saveChunk = value();
    else if (arg.starts_with("-") && arg != "-")
      throw Error("unknown option for render: " + arg);
    else
      positional.push_back(arg);
  }
  if (positional.empty())
    throw Error("render needs a library: ferrolun2-vst2host render <library.so> [input.wav]");
  if (positional.size() > 2)
    throw Error("render takes a library and at most one input file, got " + positional[2]);
  options.library = positional[0];
  if (positional.size() == 2) options.input = positional[1];
  if (options.blockSize < 1 || options.blockSize > 65536) throw Error("--block must be from 1 to 65536");
  if (options.testSignalChannels != 1 && options.testSignalChannels != 2)
    throw Error("--channels must be 1 or 2");
  if (!options.input.empty() && std::find(args.begin(), args.end(), "--channels") != args.end())
    throw Error("--channels applies only to the built-in test signal");
  return options;
}

/**
 * The effect as the shared render loop drives it: a buffer for every pin of the record, the main
 * channels first, the key's after them; in 64-bit processing the samples go through double buffers.
 */
class Vst2Target final : public host_audio::RenderTarget
{
public:
  Vst2Target(Effect& effect, int mainChannels, bool keyFed, std::size_t frames, bool doublePrecision)
      : effect_(effect), mainChannels_(static_cast<std::size_t>(mainChannels)), keyFed_(keyFed),
        doublePrecision_(doublePrecision), inputs_(static_cast<std::size_t>(effect.raw()->numInputs)),
        outputs_(static_cast<std::size_t>(effect.raw()->numOutputs))
  {
    if (mainChannels_ > outputs_.channels.size() || (keyFed_ && 2 * mainChannels_ > inputs_.channels.size()))
      throw Error("the effect has too few pins for " + host_audio::channelsName(mainChannels));
    inputs_.allocate(frames);
    outputs_.allocate(frames);
  }

  std::span<float* const> mainInputs() override { return {inputs_.channels.data(), mainChannels_}; }
  std::span<float* const> keyInputs() override
  {
    return keyFed_ ? std::span<float* const>(inputs_.channels.data() + mainChannels_, mainChannels_)
                   : std::span<float* const>();
  }
  std::span<float* const> outputs() override { return {outputs_.channels.data(), mainChannels_}; }

  void process(std::size_t frames, bool /*mainSilent*/, bool /*keySilent*/) override
  {
    // Pins nothing feeds get silence.
    const std::size_t fed = keyFed_ ? 2 * mainChannels_ : mainChannels_;
    for (std::size_t c = fed; c < inputs_.channels.size(); ++c)
      std::fill_n(inputs_.channels[c], frames, 0.0f);
    const auto n = static_cast<int32_t>(frames);
    if (!doublePrecision_)
    {
      effect_.process(inputs_.channels.data(), outputs_.channels.data(), n);
      return;
    }
    for (std::size_t c = 0; c < inputs_.channels.size(); ++c)
      std::copy_n(inputs_.channels[c], frames, inputs_.doubleChannels[c]);
    effect_.process(inputs_.doubleChannels.data(), outputs_.doubleChannels.data(), n);
    for (std::size_t c = 0; c < outputs_.channels.size(); ++c)
      for (std::size_t i = 0; i < frames; ++i)
        outputs_.channels[c][i] = static_cast<float>(outputs_.doubleChannels[c][i]);
  }

  // A host's UI thread: the editor's idle call, which also hands the effect's host calls on.
  void idle() override { effect_.dispatch(effEditIdle); }
  std::int64_t latency() override { return effect_.latency(); }

private:
  struct Pins
  {
    explicit Pins(std::size_t count) : channels(count), doubleChannels(count) {}
    void allocate(std::size_t frames)
    {
      floats.assign(channels.size(), std::vector<float>(frames));
      doubles.assign(channels.size(), std::vector<double>(frames));
      for (std::size_t c = 0; c < channels.size(); ++c)
      {
        channels[c] = floats[c].data();
        doubleChannels[c] = doubles[c].data();
      }
    }
    std::vector<std::vector<float>> floats;
    std::vector<std::vector<double>> doubles;
    std::vector<float*> channels;
    std::vector<double*> doubleChannels;
  };

  Effect& effect_;
  const std::size_t mainChannels_;
  const bool keyFed_;
  const bool doublePrecision_;
  Pins inputs_;
  Pins outputs_;
};

} // namespace

void runRender(const std::vector<std::string>& args, std::ostream& out)
{
  const auto options = parseRender(args);

  // Check the inputs before loading anything, so that their errors come first.
  Source source = options.input.empty() ? Source(options.testSignalChannels) : Source(options.input, "input");
  std::optional<Source> sidechain;
  if (!options.sidechain.empty())
  {
    sidechain.emplace(options.sidechain, "side-chain input");
    if (sidechain->sampleRate() != source.sampleRate())
      throw Error("the side-chain input runs at " + std::to_string(sidechain->sampleRate()) +
                  " Hz, the input at " + std::to_string(source.sampleRate()) + " Hz");
    if (sidechain->channels() != source.channels())
      throw Error("the side-chain input must have the input's channel count (" +
                  host_audio::channelsName(source.channels()) + ")");
  }

  Host host(options.hostName);
  auto loaded = loadEffect(options.library, host);
  Effect& effect = *loaded.effect;
  if (!options.loadChunk.empty()) loadChunk(effect, options.loadChunk);
  const auto settingsText = applyParameters(effect, options.parameters);

  effect.setSampleRate(source.sampleRate());
  effect.setBlockSize(options.blockSize);
  if (!effect.setSpeakerArrangement(source.channels(), source.channels()))
    throw Error("the effect refused a " + host_audio::channelsName(source.channels()) + " arrangement");
  if (effect.dispatch(effSetProcessPrecision, 0,
                      options.doublePrecision ? kProcessPrecision64 : kProcessPrecision32) == 0 &&
      options.doublePrecision)
    throw Error("the effect refused 64-bit processing");
  if (options.doublePrecision && !(effect.raw()->flags & effFlagsCanDoubleReplacing))
    throw Error("the effect does not process 64-bit samples");
  effect.resume();
  effect.dispatch(effStartProcess);

  Vst2Target target(effect, source.channels(), sidechain.has_value(),
                    static_cast<std::size_t>(options.blockSize), options.doublePrecision);
  const auto result = host_audio::render(source, sidechain ? &*sidechain : nullptr, target, options.blockSize,
                                         options.output);

  effect.dispatch(effStopProcess);
  effect.suspend();
  std::size_t savedBytes = 0;
  if (!options.saveChunk.empty()) savedBytes = saveChunk(effect, options.saveChunk);

  host_audio::RenderReport report;
  report.inputDescription = source.description();
  report.channels = source.channels();
  report.sampleRate = source.sampleRate();
  report.pluginName = effect.effectName();
  report.blockSize = options.blockSize;
  report.mode = options.doublePrecision ? "64-bit" : "32-bit";
  if (sidechain) report.keyDescription = sidechain->description();
  report.parameters = settingsText;
  report.output = options.output;
  host_audio::printRenderReport(out, report, result);
  if (!options.saveChunk.empty())
    out << "Chunk: " << savedBytes << " bytes saved to " << options.saveChunk << '\n';
}

} // namespace vst2host::cli
