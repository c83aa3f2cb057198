#include "framework/formats/vst3/iplug_vst3.h"

#include "framework/formats/vst3/vst3_run_loop_timer.h"

#include "pluginterfaces/vst/ivsthostapplication.h"

#include <string>

using namespace Steinberg;

namespace iplug
{

IPlugVST3::IPlugVST3(const PluginConfig& config)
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
    found = static_cast<Vst::IEditController*>(this);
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
  if (mInitCount++ > 0) return kResultOk;
  mUIThread = std::this_thread::get_id();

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

  for (int i = 0; i < NParams(); ++i) OnParamChange(i, kSourceReset, -1);
  StartTimer(context);
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::terminate()
{
  if (mInitCount == 0) return kResultOk;
  if (--mInitCount > 0) return kResultOk;
  StopTimer();
  mComponentHandler = nullptr;
  return kResultOk;
}

void IPlugVST3::StartTimer(FUnknown* context)
{
  if (FUnknownPtr<Linux::IRunLoop> runLoop(context); runLoop)
  {
    auto timer = owned(new Vst3RunLoopTimer([this] { TickUITimer(); }));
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

void IPlugVST3::OnTimer()
{
  if (mLatencyReportPending.exchange(false) && mComponentHandler)
    mComponentHandler->restartComponent(Vst::kLatencyChanged);
  IPlugAPIBase::OnTimer();
}

void IPlugVST3::ChangeLatency(int samples)
{
  IPlugProcessor::ChangeLatency(samples);
  // Hosts accept a latency restart only on their UI thread; elsewhere the next UI tick reports it.
  if (OnUIThread() && mComponentHandler)
    mComponentHandler->restartComponent(Vst::kLatencyChanged);
  else
    mLatencyReportPending.store(true);
}

void IPlugVST3::BeginHostEdit(int paramIdx)
{
  if (mComponentHandler && GetParam(paramIdx))
    mComponentHandler->beginEdit(static_cast<Vst::ParamID>(paramIdx));
}

void IPlugVST3::EndHostEdit(int paramIdx)
{
  if (mComponentHandler && GetParam(paramIdx))
    mComponentHandler->endEdit(static_cast<Vst::ParamID>(paramIdx));
}

void IPlugVST3::SendParamToHost(int paramIdx, double normalized)
{
  if (mComponentHandler && GetParam(paramIdx))
    mComponentHandler->performEdit(static_cast<Vst::ParamID>(paramIdx), normalized);
}

void IPlugVST3::SetVST3ParamNormalized(int paramIdx, double normalized)
{
  if (IParam* param = GetParam(paramIdx)) param->SetNormalized(normalized);
}

} // namespace iplug
