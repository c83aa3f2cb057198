// The VST2 format base: the effect record, its entry points, the life cycle and the calls to the host.
#include "framework/formats/vst2/iplug_vst2.h"

#include "framework/core/denormals.h"
#include "framework/graphics/x11_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace iplug
{

namespace
{

// A host may answer a call by calling back in and queueing more (a latency change it answers by
// suspending and resuming); a few rounds hand that on, without letting two parties ping-pong for ever.
constexpr int kMaxDeliveryRounds = 4;
// The highest sample rate a host may set: far above any audio interface, far below what would ask the
// engine for absurd amounts of memory.
constexpr double kMaxSampleRate = 768000.0;
// Room for the host's name; the interface promises at most 64 bytes.
constexpr int kHostNameBufferSize = 256;

/** The record's version number: 2.0.19 gives 2190. */
int VersionNumber(int vendorVersion)
{
  const int major = (vendorVersion >> 16) & 0xFFFF;
  const int minor = (vendorVersion >> 8) & 0xFF;
  const int patch = vendorVersion & 0xFF;
  return major * 1000 + minor * 100 + patch * 10;
}

vst2::HostCallback CallbackOf(const InstanceInfo& info)
{
  vst2::HostCallback callback = nullptr;
  static_assert(sizeof callback == sizeof info.hostCallback);
  std::memcpy(&callback, &info.hostCallback, sizeof callback);
  return callback;
}

} // namespace

/**
 * Marks a dispatcher call. On the way out of the outermost such call on the host's UI thread, with the
 * object's work done and no lock held, what waits for the host is handed to it.
 */
class IPlugVST2::HostEntry
{
public:
  explicit HostEntry(IPlugVST2& plug) : mPlug(plug), mOnUIThread(plug.OnUIThread())
  {
    if (mOnUIThread) ++mPlug.mUIDepth;
  }
  ~HostEntry()
  {
    if (mOnUIThread && --mPlug.mUIDepth == 0) mPlug.LeaveUICall();
  }
  HostEntry(const HostEntry&) = delete;
  HostEntry& operator=(const HostEntry&) = delete;

private:
  IPlugVST2& mPlug;
  const bool mOnUIThread;
};

/** Hands queued calls to the host's callback. */
class IPlugVST2::HostCallSink final : public iplug::HostCallSink
{
public:
  explicit HostCallSink(IPlugVST2& plug) : mPlug(plug) {}

  void Restart(int flags) override
  {
    if (flags & HostCallQueue::kRestartLatency)
    {
      // The host reads the new latency from the record when it hears of the change.
      mPlug.mAEffect.initialDelay = mPlug.GetLatency();
      Call(vst2::audioMasterIOChanged);
    }
    // Told once the edits of this delivery are: a value an edit tells is not told twice.
    if (flags & HostCallQueue::kRestartParamValues) mValuesChanged = true;
  }
  void BeginEdit(int paramIdx) override { Call(vst2::audioMasterBeginEdit, paramIdx); }
  void PerformEdit(int paramIdx, double normalized) override
  {
    const float value = static_cast<float>(normalized);
    mPlug.mHostValues[static_cast<size_t>(paramIdx)].store(value, std::memory_order_relaxed);
    Call(vst2::audioMasterAutomate, paramIdx, value);
  }
  void EndEdit(int paramIdx) override { Call(vst2::audioMasterEndEdit, paramIdx); }

  bool TakeValuesChanged() { return std::exchange(mValuesChanged, false); }

private:
  // A host that closed the effect meanwhile hears nothing more of it.
  void Call(int32_t opcode, int32_t index = 0, float opt = 0.0f)
  {
    if (!mPlug.mClosePending) mPlug.CallHost(opcode, index, 0, nullptr, opt);
  }

  IPlugVST2& mPlug;
  bool mValuesChanged = false;
};

IPlugVST2::IPlugVST2(const PluginConfig& config, const InstanceInfo& info)
    : IPlugAPIBase(config, kAPIVST2), IPlugProcessor(config), mHostCallback(CallbackOf(info)),
      mPlugType(config.plugType), mUIThread(std::this_thread::get_id()), mHostSampleRate(GetSampleRate()),
      mHostBlockSize(GetBlockSize()), mConnectedIn(MaxNChannels(0)), mConnectedOut(MaxNChannels(1)),
      mHostValues(std::make_unique<std::atomic<float>[]>(static_cast<size_t>(std::max(NParams(), 0))))
{
  // Everything else, the fields for the host included, stays zero.
  vst2::AEffect& e = mAEffect;
  e.magic = vst2::kEffectMagic;
  e.dispatcher = &DispatcherEntry;
  // The deprecated accumulating entry gets the replacing one: a host that still calls it hears the
  // effect instead of silence.
  e.process = &ProcessReplacingEntry;
  e.setParameter = &SetParameterEntry;
  e.getParameter = &GetParameterEntry;
  e.numPrograms = NPresets();
  e.numParams = NParams();
  e.numInputs = MaxNChannels(0);
  e.numOutputs = MaxNChannels(1);
  e.flags = vst2::effFlagsCanReplacing | vst2::effFlagsCanDoubleReplacing;
  if (DoesStateChunks()) e.flags |= vst2::effFlagsProgramChunks;
  if (HasUI()) e.flags |= vst2::effFlagsHasEditor;
  if (mPlugType == 1) e.flags |= vst2::effFlagsIsSynth;
  e.initialDelay = GetLatency();
  e.ioRatio = 1.0f;
  e.object = this;
  e.uniqueID = GetUniqueID();
  e.version = VersionNumber(GetPluginVersion());
  e.processReplacing = &ProcessReplacingEntry;
  e.processDoubleReplacing = &ProcessDoubleReplacingEntry;
}

IPlugVST2::~IPlugVST2()
{
  StopUITimer();
  mEditorWindow.reset();
}

IPlugVST2* IPlugVST2::FromEffect(vst2::AEffect* effect)
{
  if (!effect || effect->magic != vst2::kEffectMagic) return nullptr;
  return static_cast<IPlugVST2*>(effect->object);
}

intptr_t IPlugVST2::DispatcherEntry(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                    void* ptr, float opt)
{
  IPlugVST2* plug = FromEffect(effect);
  if (!plug) return 0;
  // The record shows an editor exactly while the object has one, from the first call on. Written only
  // when it changes: hosts read the record from several threads.
  const int32_t flags = plug->HasUI() ? (plug->mAEffect.flags | vst2::effFlagsHasEditor)
                                      : (plug->mAEffect.flags & ~vst2::effFlagsHasEditor);
  if (flags != plug->mAEffect.flags) plug->mAEffect.flags = flags;
  if (opcode == vst2::effClose)
  {
    plug->Close();
    return 0;
  }
  const HostEntry entry(*plug);
  return plug->Dispatch(opcode, index, value, ptr, opt);
}

void IPlugVST2::ProcessReplacingEntry(vst2::AEffect* effect, float** inputs, float** outputs, int32_t frames)
{
  if (IPlugVST2* plug = FromEffect(effect)) plug->ProcessHost<float>(inputs, outputs, frames);
}

void IPlugVST2::ProcessDoubleReplacingEntry(vst2::AEffect* effect, double** inputs, double** outputs,
                                            int32_t frames)
{
  if (IPlugVST2* plug = FromEffect(effect)) plug->ProcessHost<double>(inputs, outputs, frames);
}

void IPlugVST2::SetParameterEntry(vst2::AEffect* effect, int32_t index, float value)
{
  if (IPlugVST2* plug = FromEffect(effect)) plug->SetParameterFromHost(index, value);
}

float IPlugVST2::GetParameterEntry(vst2::AEffect* effect, int32_t index)
{
  IPlugVST2* plug = FromEffect(effect);
  const IParam* param = plug ? plug->GetParam(index) : nullptr;
  return param ? static_cast<float>(param->GetNormalized()) : 0.0f;
}

intptr_t IPlugVST2::CallHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
  return mHostCallback ? mHostCallback(&mAEffect, opcode, index, value, ptr, opt) : 0;
}

void IPlugVST2::Open()
{
  mUIThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  // The host is asked once for its name: its product, else its vendor. A host that names neither is
  // identified as an unknown one.
  if (!mHostAsked)
  {
    mHostAsked = true;
    char name[kHostNameBufferSize] = {};
    if (CallHost(vst2::audioMasterGetProductString, 0, 0, name) == 0 || name[0] == '\0')
    {
      std::memset(name, 0, sizeof name);
      CallHost(vst2::audioMasterGetVendorString, 0, 0, name);
    }
    name[kHostNameBufferSize - 1] = '\0';
    SetHost(name);
  }
  {
    const ParamChangeGate::Write batch(ParamChanges());
    for (int i = 0; i < NParams(); ++i) OnParamChange(i, kSourceReset, -1);
  }
  // The host reads the values of an effect it opened.
  HostKnowsAllValues();
  StartUITimerThread();
}

void IPlugVST2::Close()
{
  // No tick may reach the plug-in while its destructors run, and a host that closes without
  // closing the editor first leaves no window behind.
  EditClose();
  StopUITimer();
  if (mUIDepth > 0 || mDelivering)
  {
    // Closed from inside one of our own calls to the host: the object ends when that call returns.
    mClosePending = true;
    return;
  }
  delete this;
}

void IPlugVST2::LeaveUICall()
{
  if (!mClosePending) DeliverHostCalls();
  if (mClosePending && mUIDepth == 0 && !mDelivering) delete this;
}

void IPlugVST2::DeliverHostCalls()
{
  if (mDelivering) return;
  mDelivering = true;
  HostCallSink sink(*this);
  for (int round = 0; round < kMaxDeliveryRounds && !mClosePending && HostCalls().Pending(); ++round)
  {
    HostCalls().Deliver(sink);
    if (sink.TakeValuesChanged()) TellChangedValues();
  }
  if (mSizeWindowPending && !mClosePending)
  {
    mSizeWindowPending = false;
    CallHost(vst2::audioMasterSizeWindow, mToldW, mToldH);
  }
  mDelivering = false;
}

void IPlugVST2::HostKnowsValue(int index)
{
  if (const IParam* param = GetParam(index))
    mHostValues[static_cast<size_t>(index)].store(static_cast<float>(param->GetNormalized()),
                                                  std::memory_order_relaxed);
}

void IPlugVST2::HostKnowsAllValues()
{
  for (int i = 0; i < NParams(); ++i) HostKnowsValue(i);
}

void IPlugVST2::TellChangedValues()
{
  for (int i = 0; i < NParams() && !mClosePending; ++i)
  {
    const float value = static_cast<float>(GetParam(i)->GetNormalized());
    // Exchanged before the call: a host that sets the parameter from inside it is not overwritten.
    if (mHostValues[static_cast<size_t>(i)].exchange(value, std::memory_order_relaxed) != value)
      CallHost(vst2::audioMasterAutomate, i, 0, nullptr, value);
  }
  if (!mClosePending) CallHost(vst2::audioMasterUpdateDisplay);
}

void IPlugVST2::ChangeLatency(int samples)
{
  IPlugProcessor::ChangeLatency(samples);
  HostCalls().RequestRestart(HostCallQueue::kRestartLatency);
}

void IPlugVST2::SetSampleRateFromHost(float sampleRate)
{
  // Rates are checked once, here: everything behind trusts them.
  const double rate = sampleRate;
  if (!std::isfinite(rate) || !(rate > 0.0) || rate > kMaxSampleRate) return;
  mHostSampleRate = rate;
  mSetupPending = true;
  if (!mMainsOn) ApplyProcessingSetup();
}

void IPlugVST2::SetBlockSizeFromHost(intptr_t blockSize)
{
  if (blockSize <= 0 || blockSize > INT32_MAX) return;
  mHostBlockSize = static_cast<int>(blockSize);
  mSetupPending = true;
  if (!mMainsOn) ApplyProcessingSetup();
}

void IPlugVST2::ApplyProcessingSetup()
{
  if (!mSetupPending) return;
  mSetupPending = false;
  SetSampleRate(mHostSampleRate);
  if (mHostBlockSize != GetBlockSize()) SetBlockSize(mHostBlockSize);
}

void IPlugVST2::SetMains(bool on)
{
  // Buffers are resized only while processing is off, never under a running audio thread.
  if (on && !mMainsOn) ApplyProcessingSetup();
  mMainsOn = on;
  OnProcessingReset();
}

bool IPlugVST2::SetSpeakerArrangement(const vst2::VstSpeakerArrangementHead* in,
                                      const vst2::VstSpeakerArrangementHead* out)
{
  if (!in || !out) return false;
  // The host may describe the main input alone or all inputs, the side-chain included.
  for (const IOConfig& config : IOConfigs())
  {
    const bool inputs = in->numChannels == config.NChannels(true) ||
                        (config.NBuses(true) > 0 && in->numChannels == config.BusChannels(true, 0));
    if (inputs && out->numChannels == config.NChannels(false))
    {
      mConnectedIn.store(config.NChannels(true), std::memory_order_relaxed);
      mConnectedOut.store(config.NChannels(false), std::memory_order_relaxed);
      return true;
    }
  }
  return false;
}

template <typename T>
void IPlugVST2::ProcessHost(T** inputs, T** outputs, int32_t frames)
{
  if (frames < 0) return;
  const ScopedFlushDenormals noDenormals;
  ProcessBuffers<T>(inputs, outputs, 0, frames, mConnectedIn.load(std::memory_order_relaxed),
                    mConnectedOut.load(std::memory_order_relaxed));
}

template void IPlugVST2::ProcessHost<float>(float**, float**, int32_t);
template void IPlugVST2::ProcessHost<double>(double**, double**, int32_t);

void IPlugVST2::SetParameterFromHost(int32_t index, float value)
{
  IParam* param = GetParam(index);
  if (!param || !std::isfinite(value)) return;
  const ParamChangeGate::Write change(ParamChanges());
  const double before = param->Value();
  param->SetNormalized(value);
  HostKnowsValue(index);
  if (param->Value() != before) OnParamChange(index, kSourceHost, -1);
}

} // namespace iplug
