// The audio-processor role of the VST3 object: buses, processing set-up and the block entry.
#include "framework/formats/vst3/iplug_vst3.h"

#include "framework/core/denormals.h"
#include "framework/formats/vst3/iplug_vst3_host_entry.h"

#include "framework/formats/vst3/vst3_strings.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <array>
#include <cmath>
#include <limits>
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
  vst3::Utf8ToUnits(bus.name, 128, input ? (index == 0 ? "Input" : "Sidechain") : "Output");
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

namespace
{

// The host's automation of one block: every queue's points in offset order, walked together so that
// each point is applied at the sample where it falls.
class AutomationCursor
{
public:
  static constexpr int kMaxQueues = 64;

  AutomationCursor(Vst::IParameterChanges* changes, IPlugVST3& plug) : mPlug(plug)
  {
    const int32 nQueues = changes ? changes->getParameterCount() : 0;
    for (int32 q = 0; q < nQueues; ++q)
    {
      Vst::IParamValueQueue* queue = changes->getParameterData(q);
      if (!queue || queue->getPointCount() <= 0 || !plug.GetParam(static_cast<int>(queue->getParameterId())))
        continue;
      if (mCount == kMaxQueues)
      {
        // Beyond what a host can mean: such a parameter takes its last value at the block's start.
        int32 offset = 0;
        Vst::ParamValue value = 0.0;
        if (queue->getPoint(queue->getPointCount() - 1, offset, value) == kResultOk)
          Apply(static_cast<int>(queue->getParameterId()), value, 0);
        continue;
      }
      mQueues[size_t(mCount++)] = {queue, 0, queue->getPointCount()};
    }
  }

  /** The offset of the next point not yet applied, or `limit` when none lies before it. */
  int32 NextOffset(int32 limit) const
  {
    int32 next = limit;
    for (int i = 0; i < mCount; ++i)
    {
      const Entry& e = mQueues[size_t(i)];
      int32 offset = 0;
      Vst::ParamValue value = 0.0;
      if (e.next < e.count && e.queue->getPoint(e.next, offset, value) == kResultOk && offset < next)
        next = offset;
    }
    return next;
  }

  /** Applies every point whose offset is at or before `offset`. */
  void ApplyUpTo(int32 offset)
  {
    for (int i = 0; i < mCount; ++i)
    {
      Entry& e = mQueues[size_t(i)];
      int32 pointOffset = 0;
      Vst::ParamValue value = 0.0;
      while (e.next < e.count && e.queue->getPoint(e.next, pointOffset, value) == kResultOk &&
             pointOffset <= offset)
      {
        Apply(static_cast<int>(e.queue->getParameterId()), value, pointOffset);
        ++e.next;
      }
      // A point the queue cannot give is skipped, so the walk always ends.
      if (e.next < e.count && e.queue->getPoint(e.next, pointOffset, value) != kResultOk) ++e.next;
    }
  }

private:
  struct Entry
  {
    Vst::IParamValueQueue* queue;
    int32 next;
    int32 count;
  };

  void Apply(int paramIdx, Vst::ParamValue value, int32 offset)
  {
    IParam* param = mPlug.GetParam(paramIdx);
    const double before = param->Value();
    param->SetNormalized(value);
    // Hosts repeat values they already sent (at every block's start and end): only changes count.
    if (param->Value() != before) mPlug.OnParamChange(paramIdx, kSourceHost, offset);
  }

  IPlugVST3& mPlug;
  std::array<Entry, kMaxQueues> mQueues{};
  int mCount = 0;
};

} // namespace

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

/**
 * Silences the output channels the host handed over that the plug-in does not drive (channels
 * beyond a bus's arrangement, inactive buses), so that none keeps what was in its memory before.
 */
template <typename T>
void SilenceUndrivenOutputs(const Vst3BusLayout& layout, Vst::AudioBusBuffers* buses, int32 nBuses,
                            int32 frames)
{
  for (int bus = 0; bus < nBuses; ++bus)
  {
    Vst::AudioBusBuffers& buffers = buses[bus];
    T** hostChannels = ChannelsOf<T>(buffers);
    if (!hostChannels || buffers.numChannels <= 0) continue;
    const int count = layout.BusChannels(false, bus);
    const bool driven =
        bus < layout.NBuses(false) && layout.IsBusActive(false, bus) && buffers.numChannels >= count;
    for (int c = driven ? count : 0; c < buffers.numChannels; ++c)
    {
      if (hostChannels[c]) std::fill_n(hostChannels[c], frames, T(0));
      if (c < 64) buffers.silenceFlags |= uint64(1) << c;
    }
  }
}

} // namespace

template <typename T>
void IPlugVST3::ProcessHostBuffers(Vst::ProcessData& data)
{
  std::array<const T*, kMaxChannels> in{};
  std::array<T*, kMaxChannels> out{};
  const int nIn = GatherChannels<T>(mBusLayout, true, data.inputs, data.numInputs, in);
  const int nOut = GatherChannels<T>(mBusLayout, false, data.outputs, data.numOutputs, out);

  // The block is split where the host's automation changes a value, so that each change is heard
  // from its own sample on.
  AutomationCursor automation(data.inputParameterChanges, *this);
  const int32 frames = std::max(data.numSamples, 0);
  int32 done = 0;
  automation.ApplyUpTo(0);
  do
  {
    const int32 next = std::max(automation.NextOffset(frames), done + 1);
    const int32 end = std::min(next, frames);
    ProcessBuffers<T>(in.data(), out.data(), done, end - done, nIn, nOut);
    done = end;
    automation.ApplyUpTo(done);
  } while (done < frames);
  // Points at or beyond the block's end hold from the next block on.
  automation.ApplyUpTo(std::numeric_limits<int32>::max());
  SilenceUndrivenOutputs<T>(mBusLayout, data.outputs, data.numOutputs, frames);
}

tresult PLUGIN_API IPlugVST3::process(Vst::ProcessData& data)
{
  if (!mProcessingSetUp) return kNotInitialized;
  if (data.numSamples < 0 || (data.numInputs > 0 && !data.inputs) || (data.numOutputs > 0 && !data.outputs))
    return kInvalidArgument;
  if (data.symbolicSampleSize != Vst::kSample32 && data.symbolicSampleSize != Vst::kSample64)
    return kInvalidArgument;

  const ScopedFlushDenormals noDenormals;

  if (data.symbolicSampleSize == Vst::kSample32)
    ProcessHostBuffers<float>(data);
  else
    ProcessHostBuffers<double>(data);
  return kResultOk;
}

} // namespace iplug
