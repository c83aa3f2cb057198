// The work the audio thread and the commands leave to the UI side, every 20 ms.
#include "plugin/ferrolun2.h"

#include "plugin/host_numbers.h"

#include "framework/graphics/igraphics.h"
#include "framework/graphics/popup_menu_control.h"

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

  // The editor's work waits for a tick on the editor's own thread; its flags stay set until then.
  if (!mEditorOpen || !OnEditorThread()) return;
  iplug::igraphics::IGraphics* g = GetGraphics();
  if (!g) return;

  // Values and control states that changed on other threads.
  SyncParamsToEditor();
  if (mUIStatePending) UpdateUIState();

  // A rescale waits while a menu is opening, open or closing.
  if (mRescalePending)
  {
    const iplug::igraphics::IPopupMenuControl* menu = g->GetPopupMenuControl();
    if (!menu || menu->IsCollapsed())
    {
      mRescalePending = false;
      g->ResizeEditor(ferrolun2::kEditorWidth, ferrolun2::kEditorHeight, static_cast<float>(mGUIScale.Get()));
    }
  }
  if (mAboutPending.Exchange(false)) ShowProductInfo();
  if (mUpdateCheckPending.Exchange(false))
    CheckForUpdate(ferrolun2::kPluginName, ferrolun2::kVersionText, ferrolun2::kVersionCheckAddress);
  if (mMetersDue.Exchange(false)) UpdateMeters();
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
