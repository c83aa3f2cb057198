#include "framework/formats/aax/iplug_aax.h"

namespace iplug
{

IPlugAAX::IPlugAAX(const PluginConfig& config, const InstanceInfo& /*info*/)
    : IPlugAPIBase(config, kAPIAAX), IPlugProcessor(config)
{
}

IPlugAAX::~IPlugAAX()
{
  StopUITimer();
}

AAX_Result IPlugAAX::Initialize()
{
  SetHost(kHostName);
  {
    const ParamChangeGate::Write batch(ParamChanges());
    for (int i = 0; i < NParams(); ++i) OnParamChange(i, kSourceReset, -1);
  }
  StartUITimerThread();
  return AAX_SUCCESS;
}

void IPlugAAX::Destroy()
{
  // No tick may reach the plug-in while its destructors run.
  StopUITimer();
  delete this;
}

} // namespace iplug
