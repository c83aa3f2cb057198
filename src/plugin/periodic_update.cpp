// The work the audio thread and the commands leave to the UI side, every 20 ms.
#include "plugin/ferrolun2.h"

#include "plugin/host_numbers.h"

namespace
{

// Hosts that record an automation write only inside an edit gesture.
bool WantsEditGesture(int host)
{
  return host == kHostCakewalk || host == kHostLogicPro || host == kHostGarageband ||
         host == kHostBitwigStudio;
}

constexpr int kAutomationGainParam = 2;

} // namespace

void Ferrolun2::OnPeriodicUpdate()
{
  const int host = GetHost();
  if (host != kHostProtools && host != kHostUnidentified && mRequestedLatency != GetLatency())
    ChangeLatency(mRequestedLatency);

  if (mAutomationWriteDue && mGainAutomationMode == 1)
  {
    mAutomationWriteDue = false;
    const double gain = mRider.mGain_db.load();
    mAutomationGain_db = gain;
    const bool gesture = WantsEditGesture(host);
    if (gesture) BeginHostEdit(kAutomationGainParam);
    const double normalized = GetParam(kAutomationGainParam)->NormalizeValue(gain);
#if defined(FERROLUN2_VST3)
    SetVST3ParamNormalized(kAutomationGainParam, normalized);
#endif
    SetParamFromNormalized(kAutomationGainParam, normalized, false);
    if (gesture) EndHostEdit(kAutomationGainParam);
  }

  if (!mEditorOpen) return;
}
