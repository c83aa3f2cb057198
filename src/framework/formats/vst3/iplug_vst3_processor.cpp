// The audio-processor role of the VST3 object: buses, processing set-up and the block entry.
#include "framework/formats/vst3/iplug_vst3.h"

#include "framework/core/denormals.h"
#include "framework/formats/vst3/iplug_vst3_host_entry.h"

#include "framework/formats/vst3/vst3_strings.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <array>
#include <cmath>
#include <type_traits>

using namespace Steinberg;

namespace iplug
{

namespace
{

constexpr int kMaxChannels = 8;
// The highest sample rate a host may set up: far above any audio interface, far below what would
// ask the engine for absurd amounts of memory.
constexpr double kMaxSampleRate = 768000.0;

bool IsAudioBus(Vst::MediaType type)
{
  return type == Vst::kAudio;
}

Vst::SpeakerArrangement ArrangementOf(int channels)
{
  switch (channels)
  {
  case 0:
    return Vst::SpeakerArr::kEmpty;
  case 1:
    return Vst::SpeakerArr::kMono;
  case 2:
    return Vst::SpeakerArr::kStereo;
  default:
    return (Vst::SpeakerArrangement(1) << channels) - 1;
  }
}

} // namespace

int32 PLUGIN_API IPlugVST3::getBusCount(Vst::MediaType type, Vst::BusDirection dir)
{
  const HostEntry entry(*this);
  if (!IsAudioBus(type)) return 0;
  return mBusLayout.NBuses(dir == Vst::kInput);
}

tresult PLUGIN_API IPlugVST3::getBusInfo(Vst::MediaType type, Vst::BusDirection dir, int32 index,
                                         Vst::BusInfo& bus)
{
  const HostEntry entry(*this);
  const bool input = dir == Vst::kInput;
  if (!IsAudioBus(type) || index < 0 || index >= mBusLayout.NBuses(input)) return kInvalidArgument;
  bus.mediaType = Vst::kAudio;
  bus.direction = dir;
  bus.channelCount = mBusLayout.BusChannels(input, index);
  bus.busType = index == 0 ? Vst::kMain : Vst::kAux;
  bus.flags = index == 0 ? static_cast<uint32>(Vst::BusInfo::kDefaultActive) : 0u;
  vst3::CopyToUnits(bus.name, 128, input ? (index == 0 ? "Input" : "Sidechain") : "Output");
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::getRoutingInfo(Vst::RoutingInfo&, Vst::RoutingInfo&)
{
  return kNotImplemented;
}

tresult PLUGIN_API IPlugVST3::activateBus(Vst::MediaType type, Vst::BusDirection dir, int32 index,
                                          TBool state)
{
  const HostEntry entry(*this);
  if (!IsAudioBus(type)) return kInvalidArgument;
  return mBusLayout.SetBusActive(dir == Vst::kInput, index, state != 0) ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API IPlugVST3::setIoMode(Vst::IoMode)
{
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::setBusArrangements(Vst::SpeakerArrangement* inputs, int32 numIns,
                                                 Vst::SpeakerArrangement* outputs, int32 numOuts)
{
  const HostEntry entry(*this);
  if (numIns < 0 || numOuts < 0 || numIns > Vst3BusLayout::kMaxBuses || numOuts > Vst3BusLayout::kMaxBuses ||
      (numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
    return kInvalidArgument;
  std::array<int, Vst3BusLayout::kMaxBuses> in{};
  std::array<int, Vst3BusLayout::kMaxBuses> out{};
  for (int32 i = 0; i < numIns; ++i) in[size_t(i)] = Vst::SpeakerArr::getChannelCount(inputs[i]);
  for (int32 i = 0; i < numOuts; ++i) out[size_t(i)] = Vst::SpeakerArr::getChannelCount(outputs[i]);
  return mBusLayout.SetArrangement(in.data(), numIns, out.data(), numOuts) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API IPlugVST3::getBusArrangement(Vst::BusDirection dir, int32 index,
                                                Vst::SpeakerArrangement& arr)
{
  const HostEntry entry(*this);
  const bool input = dir == Vst::kInput;
  if (index < 0 || index >= mBusLayout.NBuses(input)) return kInvalidArgument;
  arr = ArrangementOf(mBusLayout.BusChannels(input, index));
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::canProcessSampleSize(int32 symbolicSampleSize)
{
  return symbolicSampleSize == Vst::kSample32 || symbolicSampleSize == Vst::kSample64 ? kResultTrue
                                                                                      : kResultFalse;
}

uint32 PLUGIN_API IPlugVST3::getLatencySamples()
{
  return static_cast<uint32>(GetLatency());
}

uint32 PLUGIN_API IPlugVST3::getTailSamples()
{
  return Vst::kNoTail;
}

tresult PLUGIN_API IPlugVST3::setupProcessing(Vst::ProcessSetup& setup)
{
  const HostEntry entry(*this);
  // Rates are checked once, here: everything behind trusts them.
  if ((setup.symbolicSampleSize != Vst::kSample32 && setup.symbolicSampleSize != Vst::kSample64) ||
      !std::isfinite(setup.sampleRate) || !(setup.sampleRate > 0.0) || setup.sampleRate > kMaxSampleRate ||
      setup.maxSamplesPerBlock <= 0)
    return kInvalidArgument;
  if (mActive) return kResultFalse;
  SetSampleRate(setup.sampleRate);
  SetBlockSize(setup.maxSamplesPerBlock);
  mProcessingSetUp = true;
  OnProcessingReset();
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::setActive(TBool state)
{
  const HostEntry entry(*this);
  mActive = state != 0;
  OnProcessingReset();
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::setProcessing(TBool)
{
  const HostEntry entry(*this);
  return kResultOk;
}

void IPlugVST3::ApplyParameterChanges(Vst::IParameterChanges* changes)
{
  if (!changes) return;
  const int32 nQueues = changes->getParameterCount();
  for (int32 q = 0; q < nQueues; ++q)
  {
    Vst::IParamValueQueue* queue = changes->getParameterData(q);
    if (!queue) continue;
    const auto index = static_cast<int>(queue->getParameterId());
    const int32 nPoints = queue->getPointCount();
    IParam* param = GetParam(index);
    if (!param || nPoints <= 0) continue;
    int32 offset = 0;
    Vst::ParamValue value = 0.0;
    // The block sees one value per parameter: the last one the host queued.
    if (queue->getPoint(nPoints - 1, offset, value) != kResultOk) continue;
    param->SetNormalized(value);
    OnParamChange(index, kSourceHost, offset);
  }
}

namespace
{

template <typename T>
T** ChannelsOf(Vst::AudioBusBuffers& buffers)
{
  if constexpr (std::is_same_v<T, float>)
    return buffers.channelBuffers32;
  else
    return buffers.channelBuffers64;
}

/**
 * Appends the channel pointers of a direction's buses, main bus first. A bus counts when it is
 * active and the host gave buffers for all its channels. Returns the number of channels.
 */
template <typename T, typename Ptr>
int GatherChannels(const Vst3BusLayout& layout, bool input, Vst::AudioBusBuffers* buses, int32 nBuses,
                   std::array<Ptr, kMaxChannels>& channels)
{
  int n = 0;
  for (int bus = 0; bus < layout.NBuses(input) && bus < nBuses; ++bus)
  {
    Vst::AudioBusBuffers& buffers = buses[bus];
    if (!input) buffers.silenceFlags = 0;
    const int count = layout.BusChannels(input, bus);
    T** hostChannels = ChannelsOf<T>(buffers);
    if (!layout.IsBusActive(input, bus) || buffers.numChannels < count || !hostChannels) continue;
    for (int c = 0; c < count && n < kMaxChannels; ++c) channels[size_t(n++)] = hostChannels[c];
  }
  return n;
}

} // namespace

template <typename T>
void IPlugVST3::ProcessHostBuffers(Vst::ProcessData& data)
{
  std::array<const T*, kMaxChannels> in{};
  std::array<T*, kMaxChannels> out{};
  const int nIn = GatherChannels<T>(mBusLayout, true, data.inputs, data.numInputs, in);
  const int nOut = GatherChannels<T>(mBusLayout, false, data.outputs, data.numOutputs, out);
  ProcessBuffers<T>(in.data(), out.data(), data.numSamples, nIn, nOut);
}

tresult PLUGIN_API IPlugVST3::process(Vst::ProcessData& data)
{
  if (!mProcessingSetUp) return kNotInitialized;
  if (data.numSamples < 0 || (data.numInputs > 0 && !data.inputs) || (data.numOutputs > 0 && !data.outputs))
    return kInvalidArgument;
  if (data.symbolicSampleSize != Vst::kSample32 && data.symbolicSampleSize != Vst::kSample64)
    return kInvalidArgument;

  const ScopedFlushDenormals noDenormals;
  ApplyParameterChanges(data.inputParameterChanges);

  if (data.symbolicSampleSize == Vst::kSample32)
    ProcessHostBuffers<float>(data);
  else
    ProcessHostBuffers<double>(data);
  return kResultOk;
}

} // namespace iplug
