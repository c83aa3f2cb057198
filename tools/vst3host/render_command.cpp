// `render`: a WAV file (or the built-in test signal) through the plug-in into a WAV file.
#include "vst3host/audio_file.h"
#include "vst3host/cli_support.h"
#include "vst3host/commands.h"
#include "vst3host/level_stats.h"
#include "vst3host/test_signal.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace vst3host::cli
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr double kTestSignalRate = 48000.0;
constexpr double kTestSignalSeconds = 20.0;
constexpr double kStatisticsWindowSeconds = 0.4;
// The UI timer of a host runs about this often; it is pumped between blocks of audio time.
constexpr double kTimerSeconds = 0.02;
// Files longer than this show progress even when stderr is not a terminal.
constexpr double kLongFileSeconds = 60.0;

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

struct RenderOptions
{
  std::string bundle;
  std::string input;
  std::string output = "ferrolun2-out.wav";
  std::string sidechain;
  std::vector<ParameterSetting> parameters;
  std::vector<ParameterRamp> ramps;
  int blockSize = 512;
  std::string hostName = "Ferrolun2 Host";
  int testSignalChannels = 2;
  bool offline = false;
};

int parseInt(const std::string& text, const std::string& option)
{
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size())
    throw Error(option + " needs a whole number, got " + text);
  return value;
}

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
    else if (arg == "--block")
      options.blockSize = parseInt(value(), arg);
    else if (arg == "--host-name")
      options.hostName = value();
    else if (arg == "--sidechain")
      options.sidechain = value();
    else if (arg == "--channels")
      options.testSignalChannels = parseInt(value(), arg);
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

// Where the input frames come from: a file, or the test signal copied to every channel.
class Source
{
public:
  Source(const std::string& path, const std::string& what)
  {
    std::string error;
    reader_ = AudioFileReader::open(path, error);
    if (!reader_) throw Error("cannot open " + what + ": " + error);
    const auto& format = reader_->format();
    if (format.channels != 1 && format.channels != 2)
      throw Error(what + " " + path + " has " + std::to_string(format.channels) +
                  " channels; only mono and stereo are supported");
    sampleRate_ = format.sampleRate;
    channels_ = format.channels;
    frames_ = format.frames;
    description_ = path;
    if (format.announcedFrames > format.frames)
      std::cerr << "warning: " << what << ' ' << path << " is cut short: its header announces "
                << format.announcedFrames << " frames, it holds " << format.frames << "; rendering those\n";
  }

  explicit Source(int channels)
      : signal_(makeVoiceLikeSignal(kTestSignalRate, kTestSignalSeconds)),
        sampleRate_(static_cast<int>(kTestSignalRate)), channels_(channels),
        frames_(static_cast<std::int64_t>(signal_.samples.size())), description_("the built-in test signal")
  {
  }

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::int64_t frames() const { return frames_; }
  const std::string& description() const { return description_; }

  // Fills `frames` frames; after the end (or for a short file) the rest is silence.
  // Returns the frames that came from the source.
  std::size_t read(std::span<float* const> channels, std::size_t frames)
  {
    std::size_t got = 0;
    if (reader_)
    {
      got = reader_->read(channels, frames);
      if (reader_->failed()) throw Error("cannot read " + description_);
    }
    else
    {
      got = std::min(frames, signal_.samples.size() - std::min(signal_.samples.size(), position_));
      for (auto* channel : channels)
        std::copy_n(signal_.samples.begin() + static_cast<std::ptrdiff_t>(position_), got, channel);
      position_ += got;
    }
    for (auto* channel : channels) std::fill(channel + got, channel + frames, 0.0f);
    return got;
  }

private:
  std::unique_ptr<AudioFileReader> reader_;
  TestSignal signal_;
  std::size_t position_ = 0;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::int64_t frames_ = 0;
  std::string description_;
};

class Progress
{
public:
  Progress(std::int64_t totalFrames, double sampleRate)
      : total_(totalFrames), terminal_(isatty(STDERR_FILENO) == 1),
        enabled_(totalFrames > 0 &&
                 (terminal_ || static_cast<double>(totalFrames) / sampleRate > kLongFileSeconds))
  {
  }

  void update(std::int64_t done)
  {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    // A terminal line is redrawn a few times a second; a log gets a line every few seconds.
    const auto interval = terminal_ ? std::chrono::milliseconds(250) : std::chrono::milliseconds(5000);
    if (shown_ && now - last_ < interval) return;
    const auto percent = static_cast<int>(100 * std::min(done, total_) / total_);
    if (shown_ && percent == lastPercent_) return;
    last_ = now;
    lastPercent_ = percent;
    shown_ = true;
    std::cerr << (terminal_ ? "\rrendering " : "rendering ") << percent << '%' << (terminal_ ? "" : "\n")
              << std::flush;
  }

  void finish()
  {
    if (enabled_ && shown_)
      std::cerr << (terminal_ ? "\rrendering 100%\n" : "rendering 100%\n") << std::flush;
  }

private:
  const std::int64_t total_;
  const bool terminal_;
  const bool enabled_;
  bool shown_ = false;
  int lastPercent_ = -1;
  std::chrono::steady_clock::time_point last_;
};

std::string lower(std::string text)
{
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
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

ParamID resolveParameter(const std::vector<ParameterDescription>& parameters, const std::string& key)
{
  for (const auto& p : parameters)
    if (lower(p.title) == lower(key) || (!p.shortTitle.empty() && lower(p.shortTitle) == lower(key)))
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

std::string db(double value)
{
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
  if (*value > 0) text.insert(0, 1, '+');
  return text;
}

void printLevels(std::ostream& out, const char* label, const LevelSummary& s)
{
  out << "  " << std::left << std::setw(8) << label << std::right << std::setw(8) << db(s.peakDb)
      << std::setw(9) << db(s.rmsDb) << std::setw(13) << db(s.quietDb) << std::setw(12) << db(s.loudDb)
      << '\n';
}

std::string channelsName(int channels)
{
  return channels == 1 ? "mono" : "stereo";
}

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
    throw Error("the plug-in refused a " + channelsName(source.channels()) + " arrangement" +
                (sidechain ? " with a " + channelsName(sidechain->channels()) + " side-chain" : "") + " (" +
                resultName(result) + ")");
  }
  check(instance->activateBus(kInput, *mainIn, true), "activateBus(main input)");
  check(instance->activateBus(kOutput, *mainOut, true), "activateBus(main output)");
  if (sidechain) check(instance->activateBus(kInput, *auxIn, true), "activateBus(side-chain)");

  check(instance->setupProcessing(source.sampleRate(), options.blockSize, kSample32,
                                  options.offline ? kOffline : kRealtime),
        "setupProcessing");

  // Settings apply from the first block on; the processor learns host changes through the block's
  // parameter changes, the controller through setParamNormalized.
  ParameterChanges firstBlockChanges;
  std::vector<std::string> settingsText;
  struct Ramp
  {
    ParamID id;
    double fromPlain;
    double toPlain;
  };
  std::vector<Ramp> ramps;
  if (!options.parameters.empty() || !options.ramps.empty())
  {
    const auto parameters = instance->parameters();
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
      const double from = instance->normalizedToPlain(id, parseShownValue(*instance, id, ramp.from));
      const double to = instance->normalizedToPlain(id, parseShownValue(*instance, id, ramp.to));
      ramps.push_back({id, from, to});
      settingsText.push_back(ramp.key + " from " + ramp.from + " to " + ramp.to + " over the render");
    }
  }

  check(instance->setActive(true), "setActive(true)");
  if (const auto result = instance->setProcessing(true); result != kResultOk && result != kNotImplemented)
    check(result, "setProcessing(true)");
  // Let UI-side work that follows activation (such as a latency report) happen first.
  host.pumpTimers();
  const auto latency = static_cast<std::int64_t>(instance->latencySamples());

  // Buffers for every bus the plug-in has, in its current channel counts.
  const auto frames = static_cast<std::size_t>(options.blockSize);
  std::vector<OwnedAudioBus<float>> inputStorage;
  std::vector<OwnedAudioBus<float>> outputStorage;
  for (const auto channels : channelCounts(*instance, kInput))
    inputStorage.emplace_back(static_cast<std::size_t>(channels), frames);
  for (const auto channels : channelCounts(*instance, kOutput))
    outputStorage.emplace_back(static_cast<std::size_t>(channels), frames);
  const auto mainInputChannels = inputStorage[static_cast<std::size_t>(*mainIn)].channelCount();
  const auto mainOutputChannels = outputStorage[static_cast<std::size_t>(*mainOut)].channelCount();
  if (mainInputChannels != static_cast<std::size_t>(source.channels()) ||
      mainOutputChannels != static_cast<std::size_t>(source.channels()))
    throw Error("the plug-in reports " + std::to_string(mainInputChannels) + " in / " +
                std::to_string(mainOutputChannels) + " out channels after accepting " +
                channelsName(source.channels()));
  if (sidechain && inputStorage[static_cast<std::size_t>(*auxIn)].channelCount() !=
                       static_cast<std::size_t>(sidechain->channels()))
    throw Error("the plug-in's side-chain bus does not have the key file's channel count");
  std::vector<AudioBus<float>> inputBuses;
  std::vector<AudioBus<float>> outputBuses;
  for (auto& bus : inputStorage) inputBuses.push_back(bus.bus());
  for (auto& bus : outputStorage) outputBuses.push_back(bus.bus());
  auto& mainInput = inputBuses[static_cast<std::size_t>(*mainIn)];
  auto& mainOutput = outputBuses[static_cast<std::size_t>(*mainOut)];
  const std::uint64_t allSilent = ~0ull;

  std::string error;
  const auto writer = WavWriter::create(options.output, source.sampleRate(), source.channels(), error);
  if (!writer) throw Error("cannot write " + options.output + ": " + error);

  LevelMeter inputMeter(source.sampleRate(), kStatisticsWindowSeconds);
  LevelMeter outputMeter(source.sampleRate(), kStatisticsWindowSeconds);
  Progress progress(source.frames(), source.sampleRate());
  const auto timerEvery =
      std::max<std::int64_t>(1, std::llround(kTimerSeconds * source.sampleRate() / options.blockSize));

  const std::int64_t total = source.frames();
  std::int64_t fed = 0;      // input frames given to the plug-in
  std::int64_t produced = 0; // output frames the plug-in made
  std::int64_t written = 0;  // output frames written, after the first `latency` ones
  std::int64_t blocks = 0;
  std::optional<std::int64_t> laterLatency;
  ParameterChanges rampChanges;
  const std::vector<const float*> inputPointers(mainInput.channels.begin(), mainInput.channels.end());
  std::vector<const float*> outputPointers(mainOutput.channels.begin(), mainOutput.channels.end());
  while (written < total)
  {
    const auto want =
        static_cast<std::size_t>(std::min<std::int64_t>(options.blockSize, total + latency - produced));
    // Past the end of the input, silence flushes the plug-in's delay.
    const auto got = fed < total ? source.read(mainInput.channels, want) : 0;
    if (got == 0)
      for (auto* channel : mainInput.channels) std::fill(channel, channel + want, 0.0f);
    mainInput.silenceFlags = got == 0 ? allSilent : 0;
    if (got > 0) inputMeter.add(inputPointers, got);
    fed += static_cast<std::int64_t>(got);
    for (std::size_t b = 0; b < inputBuses.size(); ++b)
    {
      if (b == static_cast<std::size_t>(*mainIn)) continue;
      auto& bus = inputBuses[b];
      const bool key = sidechain && b == static_cast<std::size_t>(*auxIn);
      const auto keyFrames = key ? sidechain->read(bus.channels, want) : 0;
      if (!key)
        for (auto* channel : bus.channels) std::fill(channel, channel + want, 0.0f);
      bus.silenceFlags = keyFrames > 0 ? 0 : allSilent;
    }

    // The first block carries the settings; every block carries the ramps' values at its start.
    ParameterChanges* changes = blocks == 0 ? &firstBlockChanges : nullptr;
    if (!ramps.empty())
    {
      ParameterChanges& c = blocks == 0 ? firstBlockChanges : rampChanges;
      if (blocks > 0) rampChanges.clear();
      const double t = std::min(1.0, static_cast<double>(produced) /
                                         static_cast<double>(std::max<std::int64_t>(total, 1)));
      for (const auto& ramp : ramps)
        c.add(ramp.id, 0,
              instance->controller()->plainParamToNormalized(
                  ramp.id, ramp.fromPlain + t * (ramp.toPlain - ramp.fromPlain)));
      changes = &c;
    }
    const auto result = instance->process(static_cast<int32>(want), inputBuses, outputBuses, changes);
    if (result != kResultOk)
      throw Error("process failed at frame " + std::to_string(produced) + ": " + resultName(result));
    ++blocks;

    // Drop the first `latency` frames so that the output lines up with the input.
    const auto skip = std::clamp<std::int64_t>(latency - produced, 0, static_cast<std::int64_t>(want));
    produced += static_cast<std::int64_t>(want);
    const auto keep = std::min<std::int64_t>(static_cast<std::int64_t>(want) - skip, total - written);
    if (keep > 0)
    {
      for (std::size_t c = 0; c < outputPointers.size(); ++c)
        outputPointers[c] = mainOutput.channels[c] + skip;
      if (!writer->write(outputPointers, static_cast<std::size_t>(keep), error)) throw Error(error);
      outputMeter.add(outputPointers, static_cast<std::size_t>(keep));
      written += keep;
    }

    if (blocks % timerEvery == 0)
    {
      host.pumpTimers();
      const auto now = static_cast<std::int64_t>(instance->latencySamples());
      if (now != latency) laterLatency = now;
    }
    progress.update(written);
  }
  progress.finish();

  instance->setProcessing(false);
  check(instance->setActive(false), "setActive(false)");
  if (!writer->commit(error)) throw Error(error);

  const double seconds = static_cast<double>(total) / source.sampleRate();
  out << "Rendered " << std::fixed << std::setprecision(2) << seconds << " s of " << source.description()
      << " (" << channelsName(source.channels()) << ", " << source.sampleRate() << " Hz) through \""
      << className << "\" in blocks of " << options.blockSize << " frames"
      << (options.offline ? " (offline)" : "") << '\n';
  if (sidechain) out << "Side-chain key: " << sidechain->description() << '\n';
  for (const auto& text : settingsText) out << "Parameter " << text << '\n';
  out << "Latency: " << latency << " samples, compensated\n";
  if (laterLatency)
    out << "Warning: the plug-in reported a latency of " << *laterLatency
        << " samples during the render; the output is aligned for " << latency << '\n';
  out << "Levels in dBFS      peak      RMS  quiet (p10)  loud (p90)   (" << std::setprecision(0)
      << kStatisticsWindowSeconds * 1000 << " ms windows)\n";
  printLevels(out, "input", summarize(inputMeter));
  printLevels(out, "output", summarize(outputMeter));
  const auto ride = rideGain(inputMeter.windowMeanSquares(), outputMeter.windowMeanSquares());
  out << "Ride gain over " << ride.windows << " windows with input above -60 dBFS: min "
      << signedDb(ride.minDb) << " dB, median " << signedDb(ride.medianDb) << " dB, max "
      << signedDb(ride.maxDb) << " dB\n";
  out << "Output: " << options.output << " (32-bit float WAV, " << channelsName(source.channels()) << ", "
      << source.sampleRate() << " Hz)\n";
}

} // namespace vst3host::cli
