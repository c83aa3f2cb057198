// `render`: a WAV file (or the built-in test signal) through the plug-in into a WAV file.
#include "host_audio/render_command.h"
#include "host_audio/byte_file.h"
#include "host_audio/preset_file.h"
#include "vst3host/cli_support.h"
#include "vst3host/commands.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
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

// A parameter moved in a straight line over the whole render, between two values as shown.
struct ParameterRamp
{
  std::string key;
  std::string from;
  std::string to;
};

ParameterRamp parseRamp(const std::string& text)
{
  // The range must have a colon with text on both sides. So "gain=-20:0" gives from "-20" and to
  // "0", while "gain=:0" and "gain=-20:" are refused.
  const auto [key, range] = host_audio::splitSetting(text, "--automate");
  const auto colon = range.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == range.size())
    throw Error("--automate needs NAME=FROM:TO, got " + text);
  return {key, range.substr(0, colon), range.substr(colon + 1)};
}

struct Vst3RenderOptions
{
  host_audio::RenderOptions common;
  std::vector<ParameterRamp> ramps;
  std::string presetIn;
  std::string presetOut;
  std::string stateIn;
  std::string stateOut;
  bool offline = false;
};

Vst3RenderOptions parseRender(const std::vector<std::string>& args)
{
  Vst3RenderOptions options;
  auto own = host_audio::CommandOptions("render")
                 .value("--automate", [&](const std::string& v) { options.ramps.push_back(parseRamp(v)); })
                 .value("--preset", [&](const std::string& v) { options.presetIn = v; })
                 .value("--save-preset", [&](const std::string& v) { options.presetOut = v; })
                 .value("--state-in", [&](const std::string& v) { options.stateIn = v; })
                 .value("--state-out", [&](const std::string& v) { options.stateOut = v; })
                 .flag("--offline", [&] { options.offline = true; });
  // The render-specific handlers go to the shared option parser together with the args, and its
  // result fills common.
  options.common = host_audio::parseRenderOptions(args, std::move(own), kPlugin);
  return options;
}

/**
 * The plug-in's parameters by id, set as a host sets them before the first block: the controller
 * through setParamNormalized, the processor through the first block's parameter changes.
 */
class Vst3Parameters final : public host_audio::ParameterAccess
{
public:
  Vst3Parameters(Instance& instance, ParameterChanges& firstBlockChanges)
      : instance_(instance), firstBlockChanges_(firstBlockChanges)
  {
  }

  std::vector<host_audio::ParameterName> names() override
  {
    std::vector<host_audio::ParameterName> names;
    // Each parameter's id comes with its title and short title, and settings and ramps are looked
    // up by these names.
    for (const auto& p : instance_.parameters()) names.push_back({p.id, p.title, p.shortTitle});
    return names;
  }
  bool setShown(std::uint32_t id, const std::string& text) override
  {
    // A text the plug-in cannot read leaves the parameter untouched, and the call returns false.
    const auto normalized = parse(id, text);
    if (normalized) setNormalized(id, *normalized);
    return normalized.has_value();
  }
  void setNormalized(std::uint32_t id, double value) override
  {
    check(instance_.setParamNormalized(id, value), "setParamNormalized(" + std::to_string(id) + ")");
    // The change goes at offset 0 of the first block. Setting the same id twice replaces the
    // earlier point, so the last setting wins.
    firstBlockChanges_.add(id, 0, value);
  }
  std::string shown(std::uint32_t id) override
  {
    std::string text;
    // The current normalized value is formatted by the plug-in itself, so the text carries the
    // plug-in's own units.
    instance_.paramStringByValue(id, instance_.paramNormalized(id), text);
    return text;
  }

  // A value as the plug-in shows it ("-20", "-20 db", "Vocal"), read by the plug-in itself.
  std::optional<double> parse(ParamID id, const std::string& text)
  {
    std::u16string units = toUtf16(text);
    // The plug-in is handed a zero-terminated string, so the terminator is appended before the
    // buffer is passed as TChar.
    units.push_back(0);
    ParamValue normalized = 0.0;
    if (instance_.controller()->getParamValueByString(id, reinterpret_cast<TChar*>(units.data()),
                                                      normalized) != kResultOk)
      return std::nullopt;
    return normalized;
  }
  double plainOf(ParamID id, const std::string& text)
  {
    const auto normalized = parse(id, text);
    if (!normalized) throw host_audio::refusedValue(text, id);
    // Ramps interpolate in plain units, so the endpoints are converted from normalized once, here.
    // A refused text ends the render with an error.
    return instance_.normalizedToPlain(id, *normalized);
  }

private:
  Instance& instance_;
  ParameterChanges& firstBlockChanges_;
};

/** A parameter ramped from one plain value to another over the render's length. */
struct Ramp
{
  ParamID id;
  double fromPlain;
  double toPlain;
};

SpeakerArrangement arrangementFor(int channels)
{
  // Any count other than 1 gets stereo. For example, a 1-channel file maps to kMono and a
  // 2-channel file to kStereo.
  return channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
}

// The index of the first main bus of a direction, and of the first aux input.
std::optional<int32> busOfType(const Instance& instance, BusDirection dir, BusType type)
{
  // A bus whose info cannot be read is skipped, and the search goes on.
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
  // rampFrames is clamped to at least 1, so computing the ramp position in process never divides
  // by zero when the source is empty.
  Vst3Target(Instance& instance, HostContext& host, int32 mainIn, int32 mainOut, std::optional<int32> keyIn,
             std::size_t frames, ParameterChanges* firstBlockChanges, std::vector<Ramp> ramps,
             std::int64_t rampFrames)
      : instance_(instance), host_(host), mainIn_(static_cast<std::size_t>(mainIn)),
        mainOut_(static_cast<std::size_t>(mainOut)), firstBlockChanges_(firstBlockChanges),
        ramps_(std::move(ramps)), rampFrames_(std::max<std::int64_t>(rampFrames, 1))
  {
    if (keyIn) keyIn_ = static_cast<std::size_t>(*keyIn);
    // Each bus in each direction gets one owned buffer, sized to the plug-in's current channel
    // count for that bus and to the block size in frames.
    for (const auto channels : channelCounts(instance, kInput))
      inputStorage_.emplace_back(static_cast<std::size_t>(channels), frames);
    for (const auto channels : channelCounts(instance, kOutput))
      outputStorage_.emplace_back(static_cast<std::size_t>(channels), frames);
    // The AudioBus lists mirror the storage one to one, so a bus index names the same bus in both.
    for (auto& bus : inputStorage_) inputBuses_.push_back(bus.bus());
    for (auto& bus : outputStorage_) outputBuses_.push_back(bus.bus());
  }

  std::size_t channelCount(BusDirection dir, std::size_t bus) const
  {
    // bus must be a valid index for the direction. No range check is made.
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
    // With every bit set, every channel of a bus is marked silent.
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
    // Without ramps, only block 0 carries parameter changes, and later blocks pass none.
    if (!ramps_.empty())
    {
      // Block 0 adds the ramps' start values to the settings' changes. Later blocks reuse
      // rampChanges_, which is cleared first so that each block carries only fresh values.
      ParameterChanges& c = blocks_ == 0 ? *firstBlockChanges_ : rampChanges_;
      if (blocks_ > 0) rampChanges_.clear();
      // t is the share of the source rendered before this block, capped at 1 for blocks past its
      // end. With 48000 ramp frames and 12000 already produced, t is 0.25, so a ramp from -20 to 0
      // sends -15, converted to normalized.
      const double t = std::min(1.0, static_cast<double>(produced_) / static_cast<double>(rampFrames_));
      for (const Ramp& ramp : ramps_)
        c.add(ramp.id, 0,
              instance_.controller()->plainParamToNormalized(
                  ramp.id, ramp.fromPlain + t * (ramp.toPlain - ramp.fromPlain)));
      changes = &c;
    }
    const auto result = instance_.process(static_cast<int32>(frames), inputBuses_, outputBuses_, changes);
    // Any result other than kResultOk ends the render, and the message names the first frame of
    // the failing block.
    if (result != kResultOk)
      throw Error("process failed at frame " + std::to_string(produced_) + ": " + resultName(result));
    ++blocks_;
    produced_ += static_cast<std::int64_t>(frames);
  }

  // Each time the shared loop calls idle, the host context's timers are pumped.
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
  const auto& common = options.common;
  // The side-chain bus takes the key's own channel count.
  host_audio::RenderInputs inputs(common, host_audio::KeyChannels::Any);
  const Source& source = inputs.input;
  const std::optional<Source>& sidechain = inputs.key;

  const auto module = loadModule(common.plugin);
  HostContext host(common.hostName, RunLoop::On);
  auto instance = createEffect(module, host);
  // The name of the first audio effect class labels the report and any saved preset.
  const auto& className = module.classes()[*module.findAudioEffectClass()].name;

  // Buses: the main pair carries the input's channel count; the side-chain bus is active
  // only when a key file is given (a host still passes silent buffers for it).
  const auto mainIn = busOfType(*instance, kInput, kMain);
  const auto mainOut = busOfType(*instance, kOutput, kMain);
  if (!mainIn || !mainOut) throw Error("the plug-in has no main audio input and output");
  const auto auxIn = busOfType(*instance, kInput, kAux);
  if (sidechain && !auxIn) throw Error("the plug-in has no side-chain input bus");

  // Outputs take an arrangement built from the input's channel count too, so a mono file renders
  // through a mono main output.
  auto inputArrangements = arrangementsWithMain(*instance, kInput, arrangementFor(source.channels()));
  const auto outputArrangements = arrangementsWithMain(*instance, kOutput, arrangementFor(source.channels()));
  // The side-chain entry is overwritten only when a key file is given. Otherwise the aux bus keeps
  // what arrangementsWithMain chose for it.
  if (sidechain) inputArrangements[static_cast<std::size_t>(*auxIn)] = arrangementFor(sidechain->channels());
  if (const auto result = instance->setBusArrangements(inputArrangements, outputArrangements);
      result != kResultOk)
  {
    throw Error(
        "the plug-in refused a " + host_audio::channelsName(source.channels()) + " arrangement" +
        (sidechain ? " with a " + host_audio::channelsName(sidechain->channels()) + " side-chain" : "") +
        " (" + resultName(result) + ")");
  }
  // Arrangements are set before the buses are activated and before setupProcessing, so the plug-in
  // has its layout before processing is set up.
  check(instance->activateBus(kInput, *mainIn, true), "activateBus(main input)");
  check(instance->activateBus(kOutput, *mainOut, true), "activateBus(main output)");
  if (sidechain) check(instance->activateBus(kInput, *auxIn, true), "activateBus(side-chain)");

  // The sample rate comes from the source and the block size from the options. --offline switches
  // the process mode from kRealtime to kOffline.
  check(instance->setupProcessing(source.sampleRate(), common.blockSize, kSample32,
                                  options.offline ? kOffline : kRealtime),
        "setupProcessing");

  // Settings apply from the first block on: the processor learns host changes through the block's
  // parameter changes, the controller through setParamNormalized.
  ParameterChanges firstBlockChanges;
  std::vector<std::string> settingsText;
  // State is applied first, then the preset, then the single settings, so each later step
  // overrides values set by an earlier one.
  if (!options.stateIn.empty())
  {
    // A whole state, as a host restores a project: the plug-in takes it in one piece.
    const auto bytes = host_audio::readBytes(options.stateIn);
    // The same bytes are given first to setState and then to setComponentState. A refusal from
    // either one ends the render.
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
  Vst3Parameters parameters(*instance, firstBlockChanges);
  // Each line returned for an applied setting is kept for the report.
  for (auto& line : host_audio::applyParameterSettings(parameters, common.parameters))
    settingsText.push_back(std::move(line));
  std::vector<Ramp> ramps;
  if (!options.ramps.empty())
  {
    const auto names = parameters.names();
    for (const auto& ramp : options.ramps)
    {
      // Ramp endpoints are parsed through the plug-in's own text reading, the same way as the
      // single settings.
      const auto id = host_audio::findParameter(names, ramp.key);
      ramps.push_back({id, parameters.plainOf(id, ramp.from), parameters.plainOf(id, ramp.to)});
      settingsText.push_back(ramp.key + " from " + ramp.from + " to " + ramp.to + " over the render");
    }
  }

  check(instance->setActive(true), "setActive(true)");
  // A plug-in may answer setProcessing with kNotImplemented, and that is accepted. Any other
  // failure ends the render.
  if (const auto result = instance->setProcessing(true); result != kResultOk && result != kNotImplemented)
    check(result, "setProcessing(true)");

  // Buffers for every bus the plug-in has, in its current channel counts.
  Vst3Target target(*instance, host, *mainIn, *mainOut, sidechain ? auxIn : std::nullopt,
                    static_cast<std::size_t>(common.blockSize), &firstBlockChanges, ramps, source.frames());
  // The plug-in may accept the arrangements and still report other channel counts. The render
  // needs the main input and output to match the source exactly, because the shared loop exchanges
  // that many channels.
  const auto expected = static_cast<std::size_t>(source.channels());
  if (target.channelCount(kInput, static_cast<std::size_t>(*mainIn)) != expected ||
      target.channelCount(kOutput, static_cast<std::size_t>(*mainOut)) != expected)
    throw Error("the plug-in reports " +
                std::to_string(target.channelCount(kInput, static_cast<std::size_t>(*mainIn))) + " in / " +
                std::to_string(target.channelCount(kOutput, static_cast<std::size_t>(*mainOut))) +
                " out channels after accepting " + host_audio::channelsName(source.channels()));
  // The key file's channels are copied into the aux bus as they are, so its count must match the
  // bus.
  if (sidechain && target.channelCount(kInput, static_cast<std::size_t>(*auxIn)) !=
                       static_cast<std::size_t>(sidechain->channels()))
    throw Error("the plug-in's side-chain bus does not have the key file's channel count");

  const auto result = host_audio::render(inputs, target, common);

  // The result of setProcessing(false) is not checked, so deactivation still runs when it fails.
  instance->setProcessing(false);
  check(instance->setActive(false), "setActive(false)");
  if (!options.stateOut.empty())
  {
    std::vector<std::uint8_t> state;
    // The state is read after deactivation, so it reflects the parameters as the render left them.
    check(instance->getState(state), "getState");
    host_audio::writeBytes(options.stateOut, state);
  }
  if (!options.presetOut.empty())
  {
    host_audio::PresetFile preset;
    preset.vendor = module.factoryInfo().vendor;
    preset.pluginName = className;
    preset.version = "v" + module.classes()[*module.findAudioEffectClass()].version;
    // The preset is named after the output file's stem. For example, "presets/warm.json" gives
    // "warm".
    preset.presetName = fs::path(options.presetOut).stem().string();
    for (const auto& p : instance->parameters())
      preset.values.emplace_back(p.title, instance->normalizedToPlain(p.id, instance->paramNormalized(p.id)));
    host_audio::writePresetFile(options.presetOut, preset);
  }

  // The word "offline" goes into the report only for offline renders.
  host_audio::printRenderReport(out, common, inputs,
                                {className, options.offline ? "offline" : "", settingsText}, result);
}

} // namespace vst3host::cli
