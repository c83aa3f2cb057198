// `info`: what a host learns about a bundle, and one pass through the life cycle.
#include "vst3host/cli_support.h"
#include "vst3host/commands.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <ostream>

namespace vst3host::cli
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// A fixed setup for the life-cycle pass: 48 kHz, 512-frame blocks, four silent blocks.
constexpr double kSampleRate = 48000.0;
constexpr int32 kBlockSize = 512;
constexpr int kSilentBlocks = 4;

struct InfoOptions
{
  std::string bundle;
  // The name the plug-in will read through getName.
  std::string hostName = host_audio::kDefaultHostName;
};

InfoOptions parseInfo(const std::vector<std::string>& args)
{
  InfoOptions options;
  const auto positional = host_audio::CommandOptions("info")
                              .value("--host-name", [&](const std::string& v) { options.hostName = v; })
                              .parse(args);
  // The bundle path is the single positional argument.
  options.bundle = host_audio::onlyPlugin(positional, "info", kPlugin);
  return options;
}

// Joins the names of set factory flags with commas in a fixed order. For example, license-check
// and unicode set give "license-check,unicode". When no named flag is set, the result is "-", and
// other bits are not named.
std::string factoryFlagNames(int32 flags)
{
  std::string names;
  const auto add = [&](int32 flag, const char* name)
  {
    if ((flags & flag) == 0) return;
    if (!names.empty()) names += ',';
    names += name;
  };
  add(PFactoryInfo::kClassesDiscardable, "classes-discardable");
  add(PFactoryInfo::kLicenseCheck, "license-check");
  add(PFactoryInfo::kComponentNonDiscardable, "component-non-discardable");
  add(PFactoryInfo::kUnicode, "unicode");
  return names.empty() ? "-" : names;
}

// Prints the factory fields, then each class by index. The IPluginFactory2 fields appear only when
// the class has them, while cardinality is always printed.
void printModule(const Module& module, std::ostream& out)
{
  const auto& factory = module.factoryInfo();
  out << "Module: " << module.libraryPath().string() << '\n'
      << "Factory:\n"
      << "  vendor        \"" << factory.vendor << "\"\n"
      << "  url           \"" << factory.url << "\"\n"
      << "  email         \"" << factory.email << "\"\n"
      << "  flags         " << hex(static_cast<std::uint32_t>(factory.flags)) << " ("
      << factoryFlagNames(factory.flags) << ")\n"
      << "Classes: " << module.classes().size() << '\n';
  for (std::size_t i = 0; i < module.classes().size(); ++i)
  {
    const auto& c = module.classes()[i];
    out << "  [" << i << "] cid " << toHex(c.cid) << '\n'
        << "      category      \"" << c.category << "\"\n"
        << "      name          \"" << c.name << "\"\n";
    if (c.hasInfo2)
    {
      out << "      subCategories \"" << c.subCategories << "\"\n"
          << "      vendor        \"" << c.vendor << "\"\n"
          << "      version       \"" << c.version << "\"\n"
          << "      sdkVersion    \"" << c.sdkVersion << "\"\n"
          << "      classFlags    " << hex(c.classFlags) << '\n';
    }
    else
    {
      out << "      (no IPluginFactory2: no sub-categories, versions or flags)\n";
    }
    out << "      cardinality   " << hex(static_cast<std::uint32_t>(c.cardinality)) << '\n';
  }
}

// A failed getBusInfo is printed and the loop goes on, so one bad bus does not hide the rest.
void printBuses(const Instance& instance, std::ostream& out)
{
  for (const auto dir : {kInput, kOutput})
  {
    const auto count = instance.busCount(dir);
    out << (dir == kInput ? "Audio inputs: " : "Audio outputs: ") << count << '\n';
    for (int32 i = 0; i < count; ++i)
    {
      BusDescription bus;
      if (const auto result = instance.busInfo(dir, i, bus); result != kResultOk)
      {
        out << "  [" << i << "] getBusInfo failed: " << resultName(result) << '\n';
        continue;
      }
      out << "  [" << i << "] \"" << bus.name << "\" " << busTypeName(bus.busType) << ", " << bus.channelCount
          << (bus.channelCount == 1 ? " channel" : " channels")
          << ((bus.flags & BusInfo::kDefaultActive) ? ", default active" : "") << '\n';
    }
  }
}

// Asks for stereo on the main buses, then reads back every bus's arrangement whether or not the
// request was accepted. A refusal therefore still shows what the plug-in kept.
void negotiateStereo(Instance& instance, std::ostream& out)
{
  const auto inputs = arrangementsWithMain(instance, kInput, SpeakerArr::kStereo);
  const auto outputs = arrangementsWithMain(instance, kOutput, SpeakerArr::kStereo);
  const auto result = instance.setBusArrangements(inputs, outputs);
  out << "Stereo arrangement: " << (result == kResultOk ? "accepted" : "refused (" + resultName(result) + ")")
      << '\n';
  for (const auto dir : {kInput, kOutput})
  {
    for (int32 i = 0; i < instance.busCount(dir); ++i)
    {
      SpeakerArrangement arrangement = SpeakerArr::kEmpty;
      const auto got = instance.getBusArrangement(dir, i, arrangement);
      out << "  " << (dir == kInput ? "input " : "output ") << i << ": "
          << (got == kResultOk ? arrangementName(arrangement)
                               : "getBusArrangement failed: " + resultName(got))
          << '\n';
    }
  }
}

// The default is shown normalized and, when the controller gives one, as its display string. A
// failed getParameterInfo is printed and skipped.
void printParameters(const Instance& instance, std::ostream& out)
{
  const auto count = instance.parameterCount();
  out << "Parameters: " << count << '\n';
  for (int32 i = 0; i < count; ++i)
  {
    ParameterDescription p;
    if (const auto result = instance.parameterInfo(i, p); result != kResultOk)
    {
      out << "  [" << i << "] getParameterInfo failed: " << resultName(result) << '\n';
      continue;
    }
    std::string shown;
    instance.paramStringByValue(p.id, p.defaultNormalizedValue, shown);
    out << "  [" << i << "] id " << p.id << " \"" << p.title << "\""
        << (p.units.empty() ? "" : " [" + p.units + "]") << " default " << p.defaultNormalizedValue
        << (shown.empty() ? "" : " (" + shown + ")") << ", steps " << p.stepCount << ", flags "
        << hex(static_cast<std::uint32_t>(p.flags)) << " (" << parameterFlagNames(p.flags) << ")\n";
  }
}

// Activates main buses and buses flagged default-active. Other buses stay inactive, and a bus
// whose info fails is skipped.
void activateBuses(Instance& instance)
{
  for (const auto dir : {kInput, kOutput})
  {
    for (int32 i = 0; i < instance.busCount(dir); ++i)
    {
      BusDescription bus;
      if (instance.busInfo(dir, i, bus) != kResultOk) continue;
      if (bus.busType == kMain || (bus.flags & BusInfo::kDefaultActive))
        check(instance.activateBus(dir, i, true), "activateBus");
    }
  }
}

void processSilence(Instance& instance, std::ostream& out)
{
  std::vector<OwnedAudioBus<float>> inputs;
  std::vector<OwnedAudioBus<float>> outputs;
  for (const auto channels : channelCounts(instance, kInput))
  {
    inputs.emplace_back(static_cast<std::size_t>(channels), static_cast<std::size_t>(kBlockSize));
    // Every input channel is flagged silent. For 2 channels the mask is (1<<2)-1 = 3; 64 or more
    // channels take all bits, since shifting by 64 is undefined.
    inputs.back().bus().silenceFlags = channels >= 64 ? ~0ull : (1ull << channels) - 1;
  }
  for (const auto channels : channelCounts(instance, kOutput))
    outputs.emplace_back(static_cast<std::size_t>(channels), static_cast<std::size_t>(kBlockSize));
  // These vectors hold the views passed to process; inputs and outputs keep the owning storage
  // alive through the loop.
  std::vector<AudioBus<float>> in;
  std::vector<AudioBus<float>> outBuses;
  for (auto& bus : inputs) in.push_back(bus.bus());
  for (auto& bus : outputs) outBuses.push_back(bus.bus());

  for (int block = 0; block < kSilentBlocks; ++block)
    check(instance.process(kBlockSize, in, outBuses), "process block " + std::to_string(block));
  // The same output buffers serve every block, so the peak reflects what they hold after the last
  // block.
  float peak = 0.0f;
  for (auto& bus : outputs)
    for (std::size_t c = 0; c < bus.channelCount(); ++c)
      for (const float sample : bus.channel(c)) peak = std::max(peak, std::abs(sample));
  out << "Processed " << kSilentBlocks << " blocks of " << kBlockSize
      << " frames of silence (32-bit), output peak " << peak << '\n';
}
} // namespace

// Walks a host's order: load and describe, create and initialise, buses and arrangements,
// parameters, bus activation, setupProcessing, setActive, setProcessing, silent blocks,
// deactivation, a state round trip, and terminate.
void runInfo(const std::vector<std::string>& args, std::ostream& out)
{
  const auto options = parseInfo(args);
  const auto module = loadModule(options.bundle);
  printModule(module, out);

  // The run loop is left at its default Off, so the plug-in finds no IRunLoop. host is declared
  // before instance, so it outlives it.
  HostContext host(options.hostName);
  const auto instance = createEffect(module, host);
  out << "Instance: created and initialised with host name \"" << options.hostName << "\"; "
      << (instance->controllerIsComponent() ? "component and controller are one object"
                                            : "separate edit controller")
      << '\n';
  printBuses(*instance, out);
  negotiateStereo(*instance, out);
  out << "64-bit samples: "
      << (instance->canProcessSampleSize(kSample64) == kResultOk ? "supported" : "not supported") << '\n';
  printParameters(*instance, out);

  activateBuses(*instance);
  check(instance->setupProcessing(kSampleRate, kBlockSize, kSample32, kRealtime), "setupProcessing");
  check(instance->setActive(true), "setActive(true)");
  out << "Latency: " << instance->latencySamples() << " samples\n";
  // Many plug-ins answer kNotImplemented here; VST3 hosts carry on.
  const auto processingResult = instance->setProcessing(true);
  if (processingResult != kResultOk && processingResult != kNotImplemented)
    check(processingResult, "setProcessing(true)");
  processSilence(*instance, out);
  // The answer to setProcessing(false) is not checked.
  instance->setProcessing(false);
  check(instance->setActive(false), "setActive(false)");

  // The component state is written back to the component. When there is a controller, the same
  // bytes also go to setComponentState. The controller's own state is round-tripped only when its
  // getState succeeds.
  std::vector<std::uint8_t> state;
  check(instance->getState(state), "getState");
  out << "State: " << state.size() << " bytes\n";
  check(instance->setState(state), "setState");
  if (instance->controller())
  {
    check(instance->setComponentState(state), "setComponentState");
    std::vector<std::uint8_t> controllerState;
    const auto got = instance->getControllerState(controllerState);
    out << "Controller state: "
        << (got == kResultOk ? std::to_string(controllerState.size()) + " bytes" : resultName(got)) << '\n';
    if (got == kResultOk) check(instance->setControllerState(controllerState), "controller setState");
  }
  out << "State written back: ok\n";

  check(instance->terminate(), "terminate");
  // Counts taken after terminate show registrations the plug-in left behind.
  out << "Terminated; the host still holds " << host.timerCount() << " timers and "
      << host.eventHandlerCount() << " event handlers of the plug-in\n";
}

} // namespace vst3host::cli
