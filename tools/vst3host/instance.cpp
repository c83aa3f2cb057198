/*
 * Wraps one plug-in's component, processor and edit controller behind host-side calls that answer
 * kNotInitialized or kNoInterface when the needed object is missing. create() makes the component
 * through the factory and initialises it. It then takes the controller from the same object or
 * from a separate class, which it initialises, connects and seeds with the component's state.
 * terminate() undoes this and also runs from the destructor. processBlock reuses its
 * AudioBusBuffers arrays and parameter-change queues between blocks, and the state calls move
 * bytes through MemoryStream in both directions.
 */
#include "vst3host/instance.h"

#include "vst3host/host_context.h"
#include "vst3host/library.h"

#include "public.sdk/source/common/memorystream.h"

#include <new>

namespace vst3host
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Room for the output changes of a block, so that processing does not allocate.
constexpr std::size_t kReservedQueues = 64;
constexpr std::size_t kReservedPoints = 16;

template <typename Sample>
constexpr int32 sampleSizeOf()
{
  // Picks the symbolic size from the width of Sample: double-sized gives kSample64, anything else
  // kSample32.
  return sizeof(Sample) == sizeof(double) ? kSample64 : kSample32;
}

template <typename Sample>
void setChannels(AudioBusBuffers& buffers, AudioBus<Sample>& bus)
{
  buffers.numChannels = static_cast<int32>(bus.channels.size());
  buffers.silenceFlags = bus.silenceFlags;
  // Only the pointer field that matches Sample is set. An empty bus passes null instead of an
  // empty vector's data pointer.
  if constexpr (sizeof(Sample) == sizeof(double))
    buffers.channelBuffers64 = bus.channels.empty() ? nullptr : bus.channels.data();
  else
    buffers.channelBuffers32 = bus.channels.empty() ? nullptr : bus.channels.data();
}

// What a plug-in wrote into a stream.
std::vector<std::uint8_t> bytesOf(const Steinberg::MemoryStream& stream)
{
  const auto* data = reinterpret_cast<const std::uint8_t*>(stream.getData());
  // A stream with no buffer gives an empty vector.
  return data ? std::vector<std::uint8_t>(data, data + stream.getSize()) : std::vector<std::uint8_t>{};
}

// A stream over bytes the plug-in reads; it does not own them.
Steinberg::MemoryStream readOnlyStream(std::span<const std::uint8_t> bytes)
{
  // The span's bytes must stay alive while the stream is used; const_cast only satisfies the
  // constructor's non-const pointer.
  return Steinberg::MemoryStream(const_cast<std::uint8_t*>(bytes.data()),
                                 static_cast<Steinberg::TSize>(bytes.size()));
}

template <typename Sample>
bool fill(std::vector<AudioBusBuffers>& buffers, std::span<AudioBus<Sample>> buses)
{
  try
  {
    // The array grows only when there are more buses than entries, and never shrinks. An
    // allocation failure becomes false, so processBlock returns kOutOfMemory instead of throwing.
    if (buffers.size() < buses.size()) buffers.resize(buses.size());
  }
  catch (const std::bad_alloc&)
  {
    return false;
  }
  for (std::size_t i = 0; i < buses.size(); ++i) setChannels(buffers[i], buses[i]);
  return true;
}
} // namespace

Instance::Instance(Key, std::shared_ptr<detail::Library> library, HostContext& host)
    : library_(std::move(library)), host_(host), handler_(std::make_unique<ComponentHandler>())
{
  outputChanges_.reserve(kReservedQueues, kReservedPoints);
  // Four entries per direction are prepared up front, so up to four buses per side need no growth.
  inputBuffers_.resize(4);
  outputBuffers_.resize(4);
}

Instance::~Instance()
{
  // terminate() returns kNotInitialized at once after a failed create or an earlier terminate, so
  // it does no further work here.
  terminate();
}

bool Instance::create(IPluginFactory* factory, const ClassId& cid, std::string& error)
{
  if (!factory)
  {
    error = "no factory";
    return false;
  }
  TUID tuid;
  // The class id is copied byte for byte into the TUID the factory takes.
  std::copy(cid.begin(), cid.end(), reinterpret_cast<std::uint8_t*>(tuid));

  void* object = nullptr;
  if (const auto result = factory->createInstance(tuid, IComponent::iid, &object);
      result != kResultOk || !object)
  {
    error = "factory createInstance(" + toHex(cid) + ", IComponent) failed: " + resultName(result) +
            (object ? "" : " (null object)");
    return false;
  }
  // createInstance hands over a reference of its own.
  component_ = IPtr<IComponent>(static_cast<IComponent*>(object), false);
  processor_ = FUnknownPtr<IAudioProcessor>(component_);
  if (!processor_)
  {
    error = "component has no IAudioProcessor";
    component_ = nullptr;
    return false;
  }
  // On failure both pointers are dropped, so a later terminate() finds no component and does
  // nothing.
  if (const auto result = component_->initialize(static_cast<IHostApplication*>(&host_)); result != kResultOk)
  {
    error = "component initialize failed: " + resultName(result);
    processor_ = nullptr;
    component_ = nullptr;
    return false;
  }

  // A component that also implements IEditController is its own controller; otherwise
  // getControllerClassId names a separate class. If that lookup or creation fails, the instance
  // has no controller, and parameter calls answer kNoInterface.
  controller_ = FUnknownPtr<IEditController>(component_);
  if (!controller_)
  {
    TUID controllerId{};
    void* controllerObject = nullptr;
    if (component_->getControllerClassId(controllerId) == kResultOk &&
        factory->createInstance(controllerId, IEditController::iid, &controllerObject) == kResultOk &&
        controllerObject)
    {
      controller_ = IPtr<IEditController>(static_cast<IEditController*>(controllerObject), false);
      if (const auto result = controller_->initialize(static_cast<IHostApplication*>(&host_));
          result != kResultOk)
      {
        error = "controller initialize failed: " + resultName(result);
        controller_ = nullptr;
        // controller_ is already null and separateController_ still false here, so only the
        // component is terminated.
        terminate();
        return false;
      }
      separateController_ = true;
      componentConnection_ = FUnknownPtr<IConnectionPoint>(component_);
      controllerConnection_ = FUnknownPtr<IConnectionPoint>(controller_);
      // The connection is made in both directions or not at all.
      if (componentConnection_ && controllerConnection_)
      {
        componentConnection_->connect(controllerConnection_);
        controllerConnection_->connect(componentConnection_);
      }
      else
      {
        componentConnection_ = nullptr;
        controllerConnection_ = nullptr;
      }
      // A separate controller starts from the component's state, as in any host.
      std::vector<std::uint8_t> state;
      if (getState(state) == kResultOk) setComponentState(state);
    }
  }
  // The component handler goes to whichever controller was found, shared or separate.
  if (controller_) controller_->setComponentHandler(handler_.get());
  return true;
}

tresult Instance::terminate()
{
  // Stops processing and deactivates first, disconnects, then terminates a separate controller
  // before the component. A shared controller is the component itself, so it is terminated once.
  if (!component_) return kNotInitialized;
  if (processing_) setProcessing(false);
  if (active_) setActive(false);
  if (componentConnection_ && controllerConnection_)
  {
    componentConnection_->disconnect(controllerConnection_);
    controllerConnection_->disconnect(componentConnection_);
  }
  componentConnection_ = nullptr;
  controllerConnection_ = nullptr;
  if (separateController_ && controller_) controller_->terminate();
  const auto result = component_->terminate();
  controller_ = nullptr;
  processor_ = nullptr;
  component_ = nullptr;
  return result;
}

int32 Instance::busCount(BusDirection dir, MediaType type) const
{
  return component_ ? component_->getBusCount(type, dir) : 0;
}

tresult Instance::busInfo(BusDirection dir, int32 index, BusDescription& out, MediaType type) const
{
  if (!component_) return kNotInitialized;
  BusInfo info{};
  const auto result = component_->getBusInfo(type, dir, index, info);
  if (result != kResultOk) return result;
  out = {fromFixed(info.name), info.mediaType, info.direction, info.busType, info.channelCount, info.flags};
  return result;
}

tresult Instance::setBusArrangements(const std::vector<SpeakerArrangement>& inputs,
                                     const std::vector<SpeakerArrangement>& outputs)
{
  if (!processor_) return kNotInitialized;
  // The interface takes non-const arrays.
  auto in = inputs;
  auto out = outputs;
  return processor_->setBusArrangements(in.empty() ? nullptr : in.data(), static_cast<int32>(in.size()),
                                        out.empty() ? nullptr : out.data(), static_cast<int32>(out.size()));
}

tresult Instance::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arrangement) const
{
  if (!processor_) return kNotInitialized;
  return processor_->getBusArrangement(dir, index, arrangement);
}

tresult Instance::activateBus(BusDirection dir, int32 index, bool state, MediaType type)
{
  if (!component_) return kNotInitialized;
  return component_->activateBus(type, dir, index, state ? 1 : 0);
}

tresult Instance::setupProcessing(double sampleRate, int32 maxSamplesPerBlock, int32 symbolicSampleSize,
                                  int32 processMode)
{
  if (!processor_) return kNotInitialized;
  ProcessSetup setup{processMode, symbolicSampleSize, maxSamplesPerBlock, sampleRate};
  const auto result = processor_->setupProcessing(setup);
  // processMode_ and the sample rate are kept only when the plug-in accepts the setup; later
  // blocks report that mode.
  if (result == kResultOk)
  {
    processMode_ = processMode;
    context_.sampleRate = sampleRate;
  }
  return result;
}

tresult Instance::canProcessSampleSize(int32 symbolicSampleSize) const
{
  if (!processor_) return kNotInitialized;
  return processor_->canProcessSampleSize(symbolicSampleSize);
}

tresult Instance::setActive(bool state)
{
  if (!component_) return kNotInitialized;
  const auto result = component_->setActive(state ? 1 : 0);
  if (result == kResultOk)
  {
    active_ = state;
    // Each successful activation restarts project time at sample 0.
    if (state) context_.projectTimeSamples = 0;
  }
  return result;
}

tresult Instance::setProcessing(bool state)
{
  if (!processor_) return kNotInitialized;
  const auto result = processor_->setProcessing(state ? 1 : 0);
  // Many plug-ins answer kNotImplemented; the host's side of the state changes anyway, so
  // that terminate() still stops processing.
  processing_ = state;
  return result;
}

uint32 Instance::latencySamples() const
{
  return processor_ ? processor_->getLatencySamples() : 0;
}

uint32 Instance::tailSamples() const
{
  return processor_ ? processor_->getTailSamples() : 0;
}

template <typename Sample>
tresult Instance::processBlock(int32 numSamples, std::span<AudioBus<Sample>> inputs,
                               std::span<AudioBus<Sample>> outputs, ParameterChanges* inputChanges)
{
  // Sends empty input changes when none are given, and clears the output queue each block. The
  // context is attached only when contextEnabled_ is set, and always as playing. Output silence
  // flags are copied back afterwards, and project time advances only on success: two 512-frame
  // blocks after setActive reach 1024.
  if (!processor_) return kNotInitialized;
  if (!fill(inputBuffers_, inputs) || !fill(outputBuffers_, outputs)) return kOutOfMemory;

  ProcessData data;
  data.processMode = processMode_;
  data.symbolicSampleSize = sampleSizeOf<Sample>();
  data.numSamples = numSamples;
  data.numInputs = static_cast<int32>(inputs.size());
  data.numOutputs = static_cast<int32>(outputs.size());
  data.inputs = inputs.empty() ? nullptr : inputBuffers_.data();
  data.outputs = outputs.empty() ? nullptr : outputBuffers_.data();
  emptyChanges_.clear();
  outputChanges_.clear();
  data.inputParameterChanges = inputChanges ? inputChanges : &emptyChanges_;
  data.outputParameterChanges = &outputChanges_;
  if (contextEnabled_)
  {
    context_.state = ProcessContext::kPlaying;
    data.processContext = &context_;
  }

  const auto result = processor_->process(data);
  for (std::size_t i = 0; i < outputs.size(); ++i) outputs[i].silenceFlags = outputBuffers_[i].silenceFlags;
  if (result == kResultOk && numSamples > 0) context_.projectTimeSamples += numSamples;
  return result;
}

tresult Instance::process(int32 numSamples, std::span<AudioBus<float>> inputs,
                          std::span<AudioBus<float>> outputs, ParameterChanges* inputChanges)
{
  return processBlock(numSamples, inputs, outputs, inputChanges);
}

tresult Instance::process(int32 numSamples, std::span<AudioBus<double>> inputs,
                          std::span<AudioBus<double>> outputs, ParameterChanges* inputChanges)
{
  return processBlock(numSamples, inputs, outputs, inputChanges);
}

tresult Instance::getState(std::vector<std::uint8_t>& out) const
{
  if (!component_) return kNotInitialized;
  Steinberg::MemoryStream stream;
  const auto result = component_->getState(&stream);
  // Bytes are copied out even when getState fails.
  out = bytesOf(stream);
  return result;
}

tresult Instance::setState(std::span<const std::uint8_t> bytes)
{
  if (!component_) return kNotInitialized;
  Steinberg::MemoryStream stream = readOnlyStream(bytes);
  return component_->setState(&stream);
}

tresult Instance::setComponentState(std::span<const std::uint8_t> bytes)
{
  // Without a controller, controller-side calls answer kNoInterface rather than kNotInitialized.
  if (!controller_) return kNoInterface;
  Steinberg::MemoryStream stream = readOnlyStream(bytes);
  return controller_->setComponentState(&stream);
}

tresult Instance::getControllerState(std::vector<std::uint8_t>& out) const
{
  if (!controller_) return kNoInterface;
  Steinberg::MemoryStream stream;
  const auto result = controller_->getState(&stream);
  out = bytesOf(stream);
  return result;
}

tresult Instance::setControllerState(std::span<const std::uint8_t> bytes)
{
  if (!controller_) return kNoInterface;
  Steinberg::MemoryStream stream = readOnlyStream(bytes);
  return controller_->setState(&stream);
}

int32 Instance::parameterCount() const
{
  return controller_ ? controller_->getParameterCount() : 0;
}

tresult Instance::parameterInfo(int32 index, ParameterDescription& out) const
{
  if (!controller_) return kNoInterface;
  ParameterInfo info{};
  const auto result = controller_->getParameterInfo(index, info);
  if (result != kResultOk) return result;
  out = {info.id,
         fromFixed(info.title),
         fromFixed(info.shortTitle),
         fromFixed(info.units),
         info.stepCount,
         info.defaultNormalizedValue,
         info.unitId,
         info.flags};
  return result;
}

std::vector<ParameterDescription> Instance::parameters() const
{
  std::vector<ParameterDescription> list;
  const auto count = parameterCount();
  for (int32 i = 0; i < count; ++i)
  {
    ParameterDescription description;
    // Parameters whose info cannot be read are left out, so list positions may differ from
    // controller indices.
    if (parameterInfo(i, description) == kResultOk) list.push_back(std::move(description));
  }
  return list;
}

ParamValue Instance::paramNormalized(ParamID id) const
{
  // Without a controller, reads give 0.0 and normalizedToPlain returns the value unchanged.
  return controller_ ? controller_->getParamNormalized(id) : 0.0;
}

tresult Instance::setParamNormalized(ParamID id, ParamValue value)
{
  if (!controller_) return kNoInterface;
  return controller_->setParamNormalized(id, value);
}

tresult Instance::paramStringByValue(ParamID id, ParamValue value, std::string& out) const
{
  if (!controller_) return kNoInterface;
  String128 text{};
  const auto result = controller_->getParamStringByValue(id, value, text);
  // out is left untouched when the controller gives no string.
  if (result == kResultOk) out = fromFixed(text);
  return result;
}

ParamValue Instance::normalizedToPlain(ParamID id, ParamValue value) const
{
  return controller_ ? controller_->normalizedParamToPlain(id, value) : value;
}

} // namespace vst3host
