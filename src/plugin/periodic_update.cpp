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

} // namespace

void Ferrolun2::OnPeriodicUpdate()
{
  const int host = GetHost();
  if (host != kHostProtools && host != kHostUnidentified && mRequestedLatency != GetLatency())
    ChangeLatency(mRequestedLatency);

  if (mAutomationWriteDue && mGainAutomationMode == GainRider::kAutomationWrite)
  {
    mAutomationWriteDue = false;
    const double gain = mRider.mGain_db.load();
    {
      const iplug::ParamChangeGate::Write batch(ParamChanges());
      mAutomationGain_db = gain;
      MarkEngineChanged(kEngineFrameSettings);
    }
    const bool gesture = WantsEditGesture(host);
    if (gesture) BeginHostEdit(kAutomationGain_db);
    const double normalized = GetParam(kAutomationGain_db)->NormalizeValue(gain);
#if defined(FERROLUN2_VST3)
    SetVST3ParamNormalized(kAutomationGain_db, normalized);
#endif
    SetParamFromNormalized(kAutomationGain_db, normalized, false);
    if (gesture) EndHostEdit(kAutomationGain_db);
  }

  if (!mEditorOpen) return;
}

void Ferrolun2::OnEditorOpened()
{
  ferrolun2::FormatBase::OnEditorOpened();
  mEditorOpen = true;
}

void Ferrolun2::OnEditorClosed()
{
  mEditorOpen = false;
}
