/*
 * Connects parameter changes to the host call queue and drives the UI timer. Edits from the
 * plug-in or an editor set the parameter, queue its normalized value for the host and tell
 * OnParamChange. Each timer tick, taken under the UI lock, ends in OnPeriodicUpdate.
 */
#include "framework/core/iplug_api_base.h"

namespace iplug
{

IPlugAPIBase::IPlugAPIBase(const PluginConfig& config, PluginApi api)
    : IPluginBase(config, api), mHostCalls(config.nParams), mTimer(mUILock, [this] { OnTimer(); })
{
}

IPlugAPIBase::~IPlugAPIBase()
{
  // Stops the timer thread before the members it reaches are destroyed.
  mTimer.StopThread();
}

void IPlugAPIBase::SetParamFromNormalized(int paramIdx, double normalized, bool callOnParamChange)
{
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  param->SetNormalized(normalized);
  // Read back after SetNormalized, so the host gets the constrained, snapped position rather than
  // the raw input.
  SendParamToHost(paramIdx, param->GetNormalized());
  if (callOnParamChange) OnParamChange(paramIdx, kSourceUI, -1);
}

void IPlugAPIBase::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  param->SetNormalized(normalizedValue);
  SendParamToHost(paramIdx, param->GetNormalized());
  OnParamChange(paramIdx, kSourceUI, -1);
}

void IPlugAPIBase::SetHost(const char* name)
{
  SetHostName(name);
  // The host id is set only while it is still unknown (-1).
  if (GetHost() == -1) SetHostId(HostNumberOf(name));
}

void IPlugAPIBase::OnTimer()
{
  OnPeriodicUpdate();
}

} // namespace iplug
