// `render`: a WAV file (or the built-in test signal) through the plug-in into a WAV file.
#include "host_audio/preset_file.h"
#include "host_audio/render.h"
#include "vst3host/cli_support.h"
#include "vst3host/commands.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>

namespace vst3host::cli
{
namespace fs = std::filesystem;
using namespace Steinberg;
using namespace Steinberg::Vst;
using host_audio::Source;

namespace
{

struct ParameterSetting
{
  std::string key;   // a title or an id
  std::string value; // as the plug-in shows it, or a normalised number
  bool normalized = false;
};

// A parameter moved in a straight line over the whole render, between two values as shown.
struct ParameterRamp
{
  std::string key;
  std::string from;
  std::string to;
};

std::pair<std::string, std::string> splitSetting(const std::string& text, const std::string& option)
{
  const auto equals = text.rfind('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == text.size())
    throw Error(option + " needs NAME=VALUE, got " + text);
  return {text.substr(0, equals), text.substr(equals + 1)};
}

ParameterSetting parseParameter(const std::string& text, bool normalized)
{
  auto [key, value] = splitSetting(text, normalized ? "--param-normalized" : "--param");
  if (normalized)
  {
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    if (*end != '\0' || !(v >= 0.0 && v <= 1.0))
      throw Error("--param-normalized needs a number from 0 to 1, got " + value);
  }
  return {key, value, normalized};
}

ParameterRamp parseRamp(const std::string& text)
{
  const auto [key, range] = splitSetting(text, "--automate");
  const auto colon = range.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == range.size())
    throw Error("--automate needs NAME=FROM:TO, got " + text);
  return {key, range.substr(0, colon), range.substr(colon + 1)};
}

struct RenderOptions
{
  std::string bundle;
  std::string input;
  std::string output = "ferrolun2-out.wav";
  std::string sidechain;
  std::vector<ParameterSetting> parameters;
  std::vector<ParameterRamp> ramps;
  std::string presetIn;
  std::string presetOut;
  std::string stateIn;
  std::string stateOut;
  int blockSize = 512;
  std::string hostName = "Ferrolun2 Host";
  int testSignalChannels = 2;
  bool offline = false;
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
      options.parameters.push_back(parseParameter(value(), false));
    else if (arg == "--param-normalized")
      options.parameters.push_back(parseParameter(value(), true));
    else if (arg == "--automate")
      options.ramps.push_back(parseRamp(value()));
    else if (arg == "--preset")
      options.presetIn = value();
    else if (arg == "--save-preset")
      options.presetOut = value();
    else if (arg == "--state-in")
      options.stateIn = value();
    else if (arg == "--state-out")
      options.stateOut = value();
    else if (arg == "--block")
      options.blockSize = host_audio::parseWholeNumber(value(), arg);
    else if (arg == "--host-name")
      options.hostName = value();
    else if (arg == "--sidechain")
      options.sidechain = value();
    else if (arg == "--channels")
      options.testSignalChannels = host_audio::parseWholeNumber(value(), arg);
    else if (arg == "--offline")
      options.offline = true;
    else if (arg.starts_with("-") && arg != "-")
      throw Error("unknown option for render: " + arg);
    else
      positional.push_back(arg);
  }
  if (positional.empty())
    throw Error("render needs a bundle: ferrolun2-vst3host render <bundle> [input.wav]");
  if (positional.size() > 2)
    throw Error("render takes a bundle and at most one input file, got " + positional[2]);
  options.bundle = positional[0];
  if (positional.size() == 2) options.input = positional[1];
  if (options.blockSize < 1 || options.blockSize > 65536) throw Error("--block must be from 1 to 65536");
  if (options.testSignalChannels != 1 && options.testSignalChannels != 2)
    throw Error("--channels must be 1 or 2");
  if (!options.input.empty() && std::find(args.begin(), args.end(), "--channels") != args.end())
    throw Error("--channels applies only to the built-in test signal");
  return options;
}

ParamID resolveParameter(const std::vector<ParameterDescription>& parameters, const std::string& key)
{
  for (const auto& p : parameters)
    if (host_audio::sameName(p.title, key) ||
        (!p.shortTitle.empty() && host_audio::sameName(p.shortTitle, key)))
      return p.id;
  ParamID id = 0;
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
  if (ec == std::errc{} && end == key.data() + key.size())
    for (const auto& p : parameters)
      if (p.id == id) return id;
  std::string known;
  for (const auto& p : parameters) known += "\n  " + std::to_string(p.id) + " \"" + p.title + "\"";
  throw Error("the plug-in has no parameter \"" + key + "\"; its parameters are:" + known);
}

// A value as the plug-in shows it ("-20", "-20 db", "Vocal"), read by the plug-in itself.
double parseShownValue(Instance& instance, ParamID id, const std::string& text)
{
  std::u16string units = toUtf16(text);
  units.push_back(0);
  ParamValue normalized = 0.0;
  if (instance.controller()->getParamValueByString(id, reinterpret_cast<TChar*>(units.data()), normalized) !=
      kResultOk)
    throw Error("the plug-in does not take \"" + text + "\" as a value of parameter " + std::to_string(id));
  return normalized;
}

/** A parameter ramped from one plain value to another over the render's length. */
struct Ramp
{
  ParamID id;
  double fromPlain;
  double toPlain;
};

SpeakerArrangement arrangementFor(int channels)
{
  return channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
}

// The index of the first main bus of a direction, and of the first aux input.
std::optional<int32> busOfType(const Instance& instance, BusDirection dir, BusType type)
{
  for (int32 i = 0; i < instance.busCount(dir); ++i)
  {
    BusDescription bus;
    if (instance.busInfo(dir, i, bus) == kResultOk && bus.busType == type) return i;
  }
  return std::nullopt;
}

/** The bundle's effect as the shared render loop drives it: buffers for every bus it has. */
class Vst3Target final : public host_audio::RenderTarget
{
public:
  Vst3Target(Instance& instance, HostContext& host, int32 mainIn, int32 mainOut, std::optional<int32> keyIn,
             std::size_t frames, ParameterChanges* firstBlockChanges, std::vector<Ramp> ramps,
             std::int64_t rampFrames)
      : instance_(instance), host_(host), mainIn_(static_cast<std::size_t>(mainIn)),
        mainOut_(static_cast<std::size_t>(mainOut)), firstBlockChanges_(firstBlockChanges),
        ramps_(std::move(ramps)), rampFrames_(std::max<std::int64_t>(rampFrames, 1))
  {
    if (keyIn) keyIn_ = static_cast<std::size_t>(*keyIn);
    for (const auto channels : channelCounts(instance, kInput))
      inputStorage_.emplace_back(static_cast<std::size_t>(channels), frames);
    for (const auto channels : channelCounts(instance, kOutput))
      outputStorage_.emplace_back(static_cast<std::size_t>(channels), frames);
    for (auto& bus : inputStorage_) inputBuses_.push_back(bus.bus());
    for (auto& bus : outputStorage_) outputBuses_.push_back(bus.bus());
  }

  std::size_t channelCount(BusDirection dir, std::size_t bus) const
  {
    return dir == kInput ? inputStorage_[bus].channelCount() : outputStorage_[bus].channelCount();
  }

  std::span<float* const> mainInputs() override { return inputBuses_[mainIn_].channels; }
  std::span<float* const> keyInputs() override
  {
    return keyIn_ ? std::span<float* const>(inputBuses_[*keyIn_].channels) : std::span<float* const>();
  }
  std::span<float* const> outputs() override { return outputBuses_[mainOut_].channels; }

  void process(std::size_t frames, bool mainSilent, bool keySilent) override
  {
    const std::uint64_t allSilent = ~0ull;
    for (std::size_t b = 0; b < inputBuses_.size(); ++b)
    {
      auto& bus = inputBuses_[b];
      if (b == mainIn_)
        bus.silenceFlags = mainSilent ? allSilent : 0;
      else if (keyIn_ && b == *keyIn_)
        bus.silenceFlags = keySilent ? allSilent : 0;
      else
      {
        // A host still passes silent buffers for a bus it feeds nothing.
        for (auto* channel : bus.channels) std::fill(channel, channel + frames, 0.0f);
        bus.silenceFlags = allSilent;
      }
    }
    // The first block carries the settings; every block carries the ramps' values at its start.
    ParameterChanges* changes = blocks_ == 0 ? firstBlockChanges_ : nullptr;
    if (!ramps_.empty())
    {
      ParameterChanges& c = blocks_ == 0 ? *firstBlockChanges_ : rampChanges_;
      if (blocks_ > 0) rampChanges_.clear();
      const double t = std::min(1.0, static_cast<double>(produced_) / static_cast<double>(rampFrames_));
      for (const Ramp& ramp : ramps_)
        c.add(ramp.id, 0,
              instance_.controller()->plainParamToNormalized(
                  ramp.id, ramp.fromPlain + t * (ramp.toPlain - ramp.fromPlain)));
      changes = &c;
    }
    const auto result = instance_.process(static_cast<int32>(frames), inputBuses_, outputBuses_, changes);
    if (result != kResultOk)
      throw Error("process failed at frame " + std::to_string(produced_) + ": " + resultName(result));
    ++blocks_;
    produced_ += static_cast<std::int64_t>(frames);
  }

  void idle() override { host_.pumpTimers(); }
  std::int64_t latency() override { return static_cast<std::int64_t>(instance_.latencySamples()); }

private:
  Instance& instance_;
  HostContext& host_;
  const std::size_t mainIn_;
  const std::size_t mainOut_;
  std::optional<std::size_t> keyIn_;
  ParameterChanges* firstBlockChanges_;
  std::vector<Ramp> ramps_;
  std::int64_t rampFrames_;
  ParameterChanges rampChanges_;
  std::vector<OwnedAudioBus<float>> inputStorage_;
  std::vector<OwnedAudioBus<float>> outputStorage_;
  std::vector<AudioBus<float>> inputBuses_;
  std::vector<AudioBus<float>> outputBuses_;
  std::int64_t blocks_ = 0;
  std::int64_t produced_ = 0;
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
  }

  const auto module = loadModule(options.bundle);
  HostContext host(options.hostName, RunLoop::On);
  auto instance = createEffect(module, host);
  const auto& className = module.classes()[*module.findAudioEffectClass()].name;

  // Buses: the main pair carries the input's channel count; the side-chain bus is active
  // only when a key file is given (a host still passes silent buffers for it).
  const auto mainIn = busOfType(*instance, kInput, kMain);
  const auto mainOut = busOfType(*instance, kOutput, kMain);
  if (!mainIn || !mainOut) throw Error("the plug-in has no main audio input and output");
  const auto auxIn = busOfType(*instance, kInput, kAux);
  if (sidechain && !auxIn) throw Error("the plug-in has no side-chain input bus");

  auto inputs = arrangementsWithMain(*instance, kInput, arrangementFor(source.channels()));
  const auto outputs = arrangementsWithMain(*instance, kOutput, arrangementFor(source.channels()));
  if (sidechain) inputs[static_cast<std::size_t>(*auxIn)] = arrangementFor(sidechain->channels());
  if (const auto result = instance->setBusArrangements(inputs, outputs); result != kResultOk)
  {
    throw Error(
        "the plug-in refused a " + host_audio::channelsName(source.channels()) + " arrangement" +
        (sidechain ? " with a " + host_audio::channelsName(sidechain->channels()) + " side-chain" : "") +
        " (" + resultName(result) + ")");
  }
  check(instance->activateBus(kInput, *mainIn, true), "activateBus(main input)");
  check(instance->activateBus(kOutput, *mainOut, true), "activateBus(main output)");
  if (sidechain) check(instance->activateBus(kInput, *auxIn, true), "activateBus(side-chain)");

  check(instance->setupProcessing(source.sampleRate(), options.blockSize, kSample32,
                                  options.offline ? kOffline : kRealtime),
        "setupProcessing");

  // Settings apply from the first block on: the processor learns host changes through the block's
  // parameter changes, the controller through setParamNormalized.
  ParameterChanges firstBlockChanges;
  std::vector<std::string> settingsText;
  std::vector<Ramp> ramps;
  const auto parameters = instance->parameters();
  if (!options.stateIn.empty())
  {
    // A whole state, as a host restores a project: the plug-in takes it in one piece.
    const auto bytes = host_audio::readBytes(options.stateIn);
    check(instance->setState(bytes), "setState(" + options.stateIn + ")");
    check(instance->setComponentState(bytes), "setComponentState(" + options.stateIn + ")");
    settingsText.push_back("state from " + options.stateIn);
  }
  if (!options.presetIn.empty())
  {
    // A preset file is handed to the plug-in, whose own reader checks it and applies every parameter
    // it names; one the plug-in refuses ends the render.
    const auto state = host_audio::presetFileAsState(host_audio::readBytes(options.presetIn));
    check(instance->setState(state), "setState(" + options.presetIn + ")");
    check(instance->setComponentState(state), "setComponentState(" + options.presetIn + ")");
    settingsText.push_back("preset from " + options.presetIn);
  }
  {
    for (const auto& setting : options.parameters)
    {
      const auto id = resolveParameter(parameters, setting.key);
      const double normalized = setting.normalized ? std::strtod(setting.value.c_str(), nullptr)
                                                   : parseShownValue(*instance, id, setting.value);
      check(instance->setParamNormalized(id, normalized), "setParamNormalized(" + setting.key + ")");
      firstBlockChanges.add(id, 0, normalized);
      std::string shown;
      instance->paramStringByValue(id, normalized, shown);
      settingsText.push_back(setting.key + " = " + shown);
    }
    for (const auto& ramp : options.ramps)
    {
      const auto id = resolveParameter(parameters, ramp.key);
      ramps.push_back({id, instance->normalizedToPlain(id, parseShownValue(*instance, id, ramp.from)),
                       instance->normalizedToPlain(id, parseShownValue(*instance, id, ramp.to))});
      settingsText.push_back(ramp.key + " from " + ramp.from + " to " + ramp.to + " over the render");
    }
  }

  check(instance->setActive(true), "setActive(true)");
  if (const auto result = instance->setProcessing(true); result != kResultOk && result != kNotImplemented)
    check(result, "setProcessing(true)");

  // Buffers for every bus the plug-in has, in its current channel counts.
  Vst3Target target(*instance, host, *mainIn, *mainOut, sidechain ? auxIn : std::nullopt,
                    static_cast<std::size_t>(options.blockSize), &firstBlockChanges, ramps, source.frames());
  const auto expected = static_cast<std::size_t>(source.channels());
  if (target.channelCount(kInput, static_cast<std::size_t>(*mainIn)) != expected ||
      target.channelCount(kOutput, static_cast<std::size_t>(*mainOut)) != expected)
    throw Error("the plug-in reports " +
                std::to_string(target.channelCount(kInput, static_cast<std::size_t>(*mainIn))) + " in / " +
                std::to_string(target.channelCount(kOutput, static_cast<std::size_t>(*mainOut))) +
                " out channels after accepting " + host_audio::channelsName(source.channels()));
  if (sidechain && target.channelCount(kInput, static_cast<std::size_t>(*auxIn)) !=
                       static_cast<std::size_t>(sidechain->channels()))
    throw Error("the plug-in's side-chain bus does not have the key file's channel count");

  const auto result = host_audio::render(source, sidechain ? &*sidechain : nullptr, target, options.blockSize,
                                         options.output);

  instance->setProcessing(false);
  check(instance->setActive(false), "setActive(false)");
  if (!options.stateOut.empty())
  {
    std::vector<std::uint8_t> state;
    check(instance->getState(state), "getState");
    host_audio::writeBytes(options.stateOut, std::vector<unsigned char>(state.begin(), state.end()));
  }
  if (!options.presetOut.empty())
  {
    host_audio::PresetFile preset;
    preset.vendor = module.factoryInfo().vendor;
    preset.pluginName = className;
    preset.version = "v" + module.classes()[*module.findAudioEffectClass()].version;
    preset.presetName = fs::path(options.presetOut).stem().string();
    for (const auto& p : parameters)
      preset.values.emplace_back(p.title, instance->normalizedToPlain(p.id, instance->paramNormalized(p.id)));
    host_audio::writePresetFile(options.presetOut, preset);
  }

  host_audio::RenderReport report;
  report.inputDescription = source.description();
  report.channels = source.channels();
  report.sampleRate = source.sampleRate();
  report.pluginName = className;
  report.blockSize = options.blockSize;
  report.mode = options.offline ? "offline" : "";
  if (sidechain) report.keyDescription = sidechain->description();
  report.parameters = settingsText;
  report.output = options.output;
  host_audio::printRenderReport(out, report, result);
}

} // namespace vst3host::cli
