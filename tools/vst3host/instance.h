// One initialised plug-in object and the host calls made on it.
#pragma once

#include "vst3host/component_handler.h"
#include "vst3host/parameter_changes.h"
#include "vst3host/strings.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vst3host
{

class HostContext;
class Module;

namespace detail
{
class Library;
}

// Channel pointers of one bus for one process call, owned by the caller. Inputs and
// outputs may point at the same memory (in-place processing).
template <typename Sample>
struct AudioBus
{
  std::vector<Sample*> channels;
  // Input: set by the caller. Output: what the plug-in reported after process().
  std::uint64_t silenceFlags = 0;
};

// A bus with its own zeroed sample memory.
template <typename Sample>
class OwnedAudioBus
{
public:
  OwnedAudioBus(std::size_t channelCount, std::size_t frames)
      : samples_(channelCount, std::vector<Sample>(frames))
  {
    for (auto& channel : samples_) bus_.channels.push_back(channel.data());
  }
  OwnedAudioBus(const OwnedAudioBus&) = delete;
  OwnedAudioBus& operator=(const OwnedAudioBus&) = delete;
  // Moving the outer vector keeps every channel's memory where it is.
  OwnedAudioBus(OwnedAudioBus&&) noexcept = default;
  OwnedAudioBus& operator=(OwnedAudioBus&&) noexcept = default;

  AudioBus<Sample>& bus() { return bus_; }
  std::vector<Sample>& channel(std::size_t index) { return samples_[index]; }
  std::size_t channelCount() const { return samples_.size(); }

private:
  std::vector<std::vector<Sample>> samples_;
  AudioBus<Sample> bus_;
};

struct BusDescription
{
  std::string name;
  Steinberg::Vst::MediaType mediaType = 0;
  Steinberg::Vst::BusDirection direction = 0;
  Steinberg::Vst::BusType busType = 0;
  Steinberg::int32 channelCount = 0;
  Steinberg::uint32 flags = 0;
};

struct ParameterDescription
{
  Steinberg::Vst::ParamID id = 0;
  std::string title;
  std::string shortTitle;
  std::string units;
  Steinberg::int32 stepCount = 0;
  Steinberg::Vst::ParamValue defaultNormalizedValue = 0.0;
  Steinberg::Vst::UnitID unitId = 0;
  Steinberg::int32 flags = 0;
};

// Every call that reaches the plug-in returns its tresult; after terminate() (or when the
// plug-in lacks an interface) calls return kNotInitialized / kNoInterface and touch nothing.
// Threads: process() may run on one thread while the parameter and controller calls run on
// another, as in a host; set-up, activation, state and terminate() belong to one thread.
class Instance
{
  struct Key
  {
    explicit Key() = default;
  };
  friend class Module;

public:
  Instance(Key, std::shared_ptr<detail::Library> library, HostContext& host);
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;
  // Stops processing, deactivates, terminates and releases (see terminate()).
  ~Instance();

  // Raw interfaces, for deliberately wrong calls in tests; null after terminate().
  Steinberg::Vst::IComponent* component() const { return component_; }
  Steinberg::Vst::IAudioProcessor* processor() const { return processor_; }
  Steinberg::Vst::IEditController* controller() const { return controller_; }
  bool controllerIsComponent() const { return !separateController_; }
  HostContext& hostContext() const { return host_; }
  ComponentHandler& componentHandler() { return *handler_; }

  // Buses
  Steinberg::int32 busCount(Steinberg::Vst::BusDirection dir,
                            Steinberg::Vst::MediaType type = Steinberg::Vst::kAudio) const;
  Steinberg::tresult busInfo(Steinberg::Vst::BusDirection dir, Steinberg::int32 index, BusDescription& out,
                             Steinberg::Vst::MediaType type = Steinberg::Vst::kAudio) const;
  Steinberg::tresult setBusArrangements(const std::vector<Steinberg::Vst::SpeakerArrangement>& inputs,
                                        const std::vector<Steinberg::Vst::SpeakerArrangement>& outputs);
  Steinberg::tresult getBusArrangement(Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                       Steinberg::Vst::SpeakerArrangement& arrangement) const;
  Steinberg::tresult activateBus(Steinberg::Vst::BusDirection dir, Steinberg::int32 index, bool state,
                                 Steinberg::Vst::MediaType type = Steinberg::Vst::kAudio);

  // Processing set-up and state
  Steinberg::tresult setupProcessing(double sampleRate, Steinberg::int32 maxSamplesPerBlock,
                                     Steinberg::int32 symbolicSampleSize = Steinberg::Vst::kSample32,
                                     Steinberg::int32 processMode = Steinberg::Vst::kRealtime);
  Steinberg::tresult canProcessSampleSize(Steinberg::int32 symbolicSampleSize) const;
  Steinberg::tresult setActive(bool state);
  Steinberg::tresult setProcessing(bool state);
  bool isActive() const { return active_; }
  bool isProcessing() const { return processing_; }
  Steinberg::uint32 latencySamples() const;
  Steinberg::uint32 tailSamples() const;

  // Processes one block. The sample size passed to the plug-in follows the sample type.
  // inputChanges may be null (an empty change list is passed then). The buses' channel
  // pointers are handed over as they are, so a test may pass fewer buses or null channels.
  Steinberg::tresult process(Steinberg::int32 numSamples, std::span<AudioBus<float>> inputs,
                             std::span<AudioBus<float>> outputs, ParameterChanges* inputChanges = nullptr);
  Steinberg::tresult process(Steinberg::int32 numSamples, std::span<AudioBus<double>> inputs,
                             std::span<AudioBus<double>> outputs, ParameterChanges* inputChanges = nullptr);
  // What the plug-in wrote to the output parameter changes in the last process() call.
  const ParameterChanges& outputParameterChanges() const { return outputChanges_; }
  // With false, process() passes no ProcessContext.
  void setProcessContextEnabled(bool enabled) { contextEnabled_ = enabled; }
  Steinberg::Vst::ProcessContext& processContext() { return context_; }

  // State
  Steinberg::tresult getState(std::vector<std::uint8_t>& out) const;
  Steinberg::tresult setState(std::span<const std::uint8_t> bytes);
  Steinberg::tresult setComponentState(std::span<const std::uint8_t> bytes);
  Steinberg::tresult getControllerState(std::vector<std::uint8_t>& out) const;
  Steinberg::tresult setControllerState(std::span<const std::uint8_t> bytes);

  // Parameters
  Steinberg::int32 parameterCount() const;
  Steinberg::tresult parameterInfo(Steinberg::int32 index, ParameterDescription& out) const;
  // Every parameter whose info the plug-in gives, in index order.
  std::vector<ParameterDescription> parameters() const;
  Steinberg::Vst::ParamValue paramNormalized(Steinberg::Vst::ParamID id) const;
  Steinberg::tresult setParamNormalized(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);
  Steinberg::tresult paramStringByValue(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value,
                                        std::string& out) const;
  Steinberg::Vst::ParamValue normalizedToPlain(Steinberg::Vst::ParamID id,
                                               Steinberg::Vst::ParamValue value) const;

  // setProcessing(false) and setActive(false) when needed, disconnect, terminate the
  // controller (when separate) and the component, release all. Returns the component's
  // terminate() result; later calls return kNotInitialized.
  Steinberg::tresult terminate();

private:
  bool create(Steinberg::IPluginFactory* factory, const ClassId& cid, std::string& error);
  template <typename Sample>
  Steinberg::tresult processBlock(Steinberg::int32 numSamples, std::span<AudioBus<Sample>> inputs,
                                  std::span<AudioBus<Sample>> outputs, ParameterChanges* inputChanges);

  // Declared first so that it is destroyed last: the plug-in's code lives in it.
  std::shared_ptr<detail::Library> library_;
  HostContext& host_;
  std::unique_ptr<ComponentHandler> handler_;
  Steinberg::IPtr<Steinberg::Vst::IComponent> component_;
  Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor_;
  Steinberg::IPtr<Steinberg::Vst::IEditController> controller_;
  Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection_;
  Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> controllerConnection_;
  bool separateController_ = false;
  bool active_ = false;
  bool processing_ = false;
  Steinberg::int32 processMode_ = Steinberg::Vst::kRealtime;
  bool contextEnabled_ = true;
  Steinberg::Vst::ProcessContext context_{};
  std::vector<Steinberg::Vst::AudioBusBuffers> inputBuffers_;
  std::vector<Steinberg::Vst::AudioBusBuffers> outputBuffers_;
  ParameterChanges emptyChanges_;
  ParameterChanges outputChanges_;
};

} // namespace vst3host
