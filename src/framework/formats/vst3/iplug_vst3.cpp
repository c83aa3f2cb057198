#include "framework/formats/vst3/iplug_vst3.h"

#include "framework/formats/vst3/iplug_vst3_host_entry.h"
#include "framework/formats/vst3/vst3_library_context.h"
#include "framework/formats/vst3/vst3_run_loop_timer.h"

#include "pluginterfaces/vst/ivsthostapplication.h"

#include <string>

using namespace Steinberg;

namespace iplug
{

namespace
{
// A host may answer a call by calling back in and queueing more (a restart that re-activates); a few
// rounds hand that on, without letting two parties ping-pong for ever.
constexpr int kMaxDeliveryRounds = 4;
} // namespace

/** Hands queued calls to the host's component handler. */
class IPlugVST3::HostCallSink final : public iplug::HostCallSink
{
public:
  explicit HostCallSink(IPtr<Vst::IComponentHandler> handler) : mHandler(std::move(handler)) {}

  void Restart(int flags) override
  {
    int32 vstFlags = 0;
    if (flags & HostCallQueue::kRestartLatency) vstFlags |= Vst::kLatencyChanged;
    if (flags & HostCallQueue::kRestartParamValues) vstFlags |= Vst::kParamValuesChanged;
    if (vstFlags) mHandler->restartComponent(vstFlags);
  }
  void BeginEdit(int paramIdx) override { mHandler->beginEdit(static_cast<Vst::ParamID>(paramIdx)); }
  void PerformEdit(int paramIdx, double normalized) override
  {
    mHandler->performEdit(static_cast<Vst::ParamID>(paramIdx), normalized);
  }
  void EndEdit(int paramIdx) override { mHandler->endEdit(static_cast<Vst::ParamID>(paramIdx)); }

private:
  IPtr<Vst::IComponentHandler> mHandler; // kept alive while a call re-enters and changes handlers
};

IPlugVST3::IPlugVST3(const PluginConfig& config, const InstanceInfo& /*info*/)
    : IPlugAPIBase(config, kAPIVST3), IPlugProcessor(config), mUIThread(std::this_thread::get_id()),
      mBusLayout(IOConfigs())
{
}

IPlugVST3::~IPlugVST3()
{
  StopTimer();
}

tresult PLUGIN_API IPlugVST3::queryInterface(const TUID queried, void** obj)
{
  if (!obj) return kInvalidArgument;
  void* found = nullptr;
  if (FUnknownPrivate::iidEqual(queried, FUnknown::iid))
    found = static_cast<FUnknown*>(static_cast<Vst::IComponent*>(this));
  else if (FUnknownPrivate::iidEqual(queried, Steinberg::IPluginBase::iid))
    found = static_cast<Steinberg::IPluginBase*>(static_cast<Vst::IComponent*>(this));
  else if (FUnknownPrivate::iidEqual(queried, Vst::IComponent::iid))
    found = static_cast<Vst::IComponent*>(this);
  else if (FUnknownPrivate::iidEqual(queried, Vst::IAudioProcessor::iid))
    found = static_cast<Vst::IAudioProcessor*>(this);
  else if (FUnknownPrivate::iidEqual(queried, Vst::IEditController::iid))
    found = static_cast<Vst::IEditController*>(static_cast<Vst3ControllerStateRole*>(this));
  else if (FUnknownPrivate::iidEqual(queried, Vst::IUnitInfo::iid))
    found = static_cast<Vst::IUnitInfo*>(this);
  else if (FUnknownPrivate::iidEqual(queried, Presonus::IGainReductionInfo::iid))
    found = static_cast<Presonus::IGainReductionInfo*>(this);
  if (!found)
  {
    *obj = nullptr;
    return kNoInterface;
  }
  addRef();
  *obj = found;
  return kResultOk;
}

uint32 PLUGIN_API IPlugVST3::addRef()
{
  return ++mRefCount;
}

uint32 PLUGIN_API IPlugVST3::release()
{
  const uint32 count = --mRefCount;
  if (count == 0)
  {
    // No tick may reach the plug-in while its destructors run.
    StopTimer();
    delete this;
  }
  return count;
}

tresult PLUGIN_API IPlugVST3::initialize(FUnknown* context)
{
  // Single-component hosts initialise the object once per role; only the first call sets it up.
  if (mInitCount > 0)
  {
    ++mInitCount;
    return kResultOk;
  }
  mUIThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  const HostEntry entry(*this);
  ++mInitCount;

  // The host's name as 8-bit text: the low byte of each unit, at most 127 characters. A host
  // that gives no name is identified as an unknown one.
  std::string name;
  if (FUnknownPtr<Vst::IHostApplication> host(context); host)
  {
    Vst::String128 units{};
    if (host->getName(units) == kResultOk)
      for (int i = 0; i < 127 && units[i]; ++i) name += static_cast<char>(units[i] & 0xFF);
  }
  SetHost(name.c_str());

  {
    const ParamChangeGate::Write batch(ParamChanges());
    for (int i = 0; i < NParams(); ++i) OnParamChange(i, kSourceReset, -1);
  }
  StartTimer(context);
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::terminate()
{
  const HostEntry entry(*this);
  if (mInitCount == 0) return kResultOk;
  if (--mInitCount > 0) return kResultOk;
  StopTimer();
  mComponentHandler = nullptr;
  return kResultOk;
}

void IPlugVST3::StartTimer(FUnknown* context)
{
  IPtr<Linux::IRunLoop> runLoop = FUnknownPtr<Linux::IRunLoop>(context);
  if (!runLoop) runLoop = Vst3LibraryRunLoop();
  if (runLoop)
  {
    auto timer = owned(new Vst3RunLoopTimer([this] { OnRunLoopTick(); }));
    if (runLoop->registerTimer(timer, UITimer::kPeriodMs) == kResultOk)
    {
      mRunLoop = runLoop;
      mRunLoopTimer = timer;
      return;
    }
  }
  StartUITimerThread();
}

void IPlugVST3::StopTimer()
{
  if (mRunLoop && mRunLoopTimer)
  {
    mRunLoopTimer->Disconnect();
    mRunLoop->unregisterTimer(mRunLoopTimer);
  }
  mRunLoopTimer = nullptr;
  mRunLoop = nullptr;
  StopUITimer();
}

void IPlugVST3::OnRunLoopTick()
{
  TickUITimer();
  // The run loop is the host's UI thread at its leisure: the moment to tell the host what waits.
  if (OnUIThread() && mUIDepth == 0) DeliverHostCalls();
}

void IPlugVST3::DeliverHostCalls()
{
  if (mDelivering || !mComponentHandler) return;
  mDelivering = true;
  HostCallSink sink(mComponentHandler);
  for (int round = 0; round < kMaxDeliveryRounds && HostCalls().Pending(); ++round) HostCalls().Deliver(sink);
  mDelivering = false;
}

void IPlugVST3::ChangeLatency(int samples)
{
  IPlugProcessor::ChangeLatency(samples);
  HostCalls().RequestRestart(HostCallQueue::kRestartLatency);
}

void IPlugVST3::SetVST3ParamNormalized(int paramIdx, double normalized)
{
  if (IParam* param = GetParam(paramIdx)) param->SetNormalized(normalized);
}

} // namespace iplug
