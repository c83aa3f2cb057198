// What a parameter change or an editor command does.
#include "plugin/ferrolun2.h"

#include "plugin/host_numbers.h"

#include "controls/ib_preset_menu_kv.h"
#include "framework/core/text_encoding.h"
#include "framework/graphics/igraphics.h"
#include "presets/ixml_preset.h"
#include "presets/preset_messages.h"

namespace
{

// Hosts that take a new latency at once from a parameter change (Ableton Live only in the VST2 build).
bool TakesLatencyFromParamChange(int host, iplug::PluginApi api)
{
  switch (host)
  {
  case kHostFLStudio:
  case kHostLogicPro:
  case kHostGarageband:
  case kHostStudioOne:
  case kHostWaveform:
  case kHostSadie:
    return true;
  // With any other API this host returns false and gets the new latency from OnPeriodicUpdate,
  // which reports mRequestedLatency to every identified host except kHostProtools.
  case kHostAbletonLive:
    return api == iplug::kAPIVST2;
  default:
    return false;
  }
}

// The scale an entry of "Fixed GUI Scale" stands for: 50 %, then 75 % to 275 % in quarters, 300 %.
double FixedGUIScale(int entry, const iplug::IParam& guiScale)
{
  // Entries 0 and 10 take the parameter's own bounds (0.5 and 3.0 in the table). The rest step by
  // 0.25: entry 1 gives 0.75, entry 2 gives 1.0 and entry 9 gives 2.75, matching the labels in
  // kFixedGUIScales.
  if (entry <= 0) return guiScale.GetMin();
  if (entry >= 10) return guiScale.GetMax();
  return 0.75 + 0.25 * (entry - 1);
}

// A load or save the user asked for failed: the editor says which file and why.
void TellPresetFailure(iplug::igraphics::IGraphics* g, ferrolun2::PresetFileAction action,
                       const std::string& path, ferrolun2::FileError error, const std::string& pluginName)
{
  // Without an editor the failure goes unreported.
  if (!g) return;
  const ferrolun2::PresetFileMessage message =
      ferrolun2::DescribePresetFailure(action, path, error, pluginName);
  g->ShowMessageDialog(message.text.c_str(), message.caption.c_str(), iplug::igraphics::kMB_OK);
}

} // namespace

std::string PresetNameFromPath(const std::string& path)
{
  // Only '/' counts as a separator. For "/p/Loud.kvp", start is 3 and the dot is at 7, so the name
  // is "Loud". In "/a.b/x" the dot lies before start, so the name runs to the end: "x".
  const size_t slash = path.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of('.');
  const size_t stop = dot != std::string::npos && dot > start ? dot : path.size();
  return std::string(iplug::CutAtCharacter(std::string_view(path).substr(start, stop - start), 259));
}

std::string Ferrolun2::ChosenPresetFile() const
{
  const iplug::igraphics::IGraphics* g = GetGraphics();
  // The result is empty when there is no editor, or when the control tagged kPresetMenuTag is
  // missing or is not an IBPresetMenuKV; the load and save commands then do nothing.
  const auto* menu = g ? dynamic_cast<const IBPresetMenuKV*>(g->ControlByTag(kPresetMenuTag)) : nullptr;
  return menu ? menu->mFileName.Get() : std::string();
}

void Ferrolun2::OnParamChange(int paramIdx, iplug::ParamSource source, int /*sampleOffset*/)
{
  using iplug::ParamSource;
  // Sources ordered after kSourceUI in the enum are ignored. Host changes to parameters flagged
  // kParamCannotAutomate (GUI Scale, Toggle Tooltips, Online Update Check) are ignored too.
  if (source > iplug::kSourceUI) return;
  const iplug::IParam* param = GetParam(paramIdx);
  if (source == iplug::kSourceHost && param && !param->GetCanAutomate()) return;

  // Several mirrors may change together (linked pairs): readers see all of them or none.
  const iplug::ParamChangeGate::Write batch(ParamChanges());
  // v falls back to 0 when the index has no parameter.
  const double v = param ? param->Value() : 0.0;
  const bool editorOpen = EditorIsOpen();
  // Every change marks at least the frame settings; the cases below add bits for the parts they
  // affect.
  std::uint32_t engine = kEngineFrameSettings;

  switch (paramIdx)
  {
  case kGUIScale:
    // A scale equal to the mirror leaves the rescale flag alone, so an unchanged value never
    // resizes the editor.
    if (v != mGUIScale)
    {
      mGUIScale = v;
      // OnPeriodicUpdate performs the resize on the editor thread once no popup menu is open.
      mRescalePending = true;
    }
    break;
  case kTooltips:
    if (const int t = static_cast<int>(v); t != mTooltips)
    {
      mTooltips = t;
      // Through the control-state update, which reaches the controls on the editor's thread.
      if (editorOpen) UpdateUIState();
    }
    break;
  case kAutomationGain_db:
    mAutomationGain_db = v;
    break;
  case kPower:
    mPower = static_cast<int>(v);
    // This runs even with the editor closed, unlike the tooltip case.
    UpdateUIState();
    break;
  case kLinkAR:
    mLinkAR = static_cast<int>(v);
    // Only switching the link on with the editor open aligns the pair. A host turning it on with
    // the editor closed leaves attack and release apart.
    if (mLinkAR == 1 && editorOpen)
    {
      // Switching the link on copies attack to release, never the other way.
      mRelease_ms = mAttack_ms.Get();
      SetParamIfChanged(kRelease_ms, mAttack_ms);
      engine |= kEngineAttackRelease;
    }
    break;
  case kAttack_ms:
    mAttack_ms = v;
    // The partner follows only while the editor is open. Re-reading the mirror from the parameter
    // keeps it equal to whatever value the parameter actually took.
    if (editorOpen && mLinkAR != 0)
    {
      SetParamIfChanged(kRelease_ms, v);
      mRelease_ms = GetParam(kRelease_ms)->Value();
    }
    engine |= kEngineAttackRelease;
    break;
  case kRelease_ms:
    mRelease_ms = v;
    if (editorOpen && mLinkAR != 0)
    {
      SetParamIfChanged(kAttack_ms, v);
      mAttack_ms = GetParam(kAttack_ms)->Value();
    }
    engine |= kEngineAttackRelease;
    break;
  case kAutoRel:
    mAutoRelease = static_cast<int>(v);
    engine |= kEngineAttackRelease;
    break;
  case kTargetLevel_db:
    mTargetLevel_db = v;
    break;
  case kOutputGain_db:
    mOutputGain_db = v;
    break;
  case kVUMeterMode:
    mVUMeterMode = static_cast<int>(v);
    UpdateUIState();
    break;
  case kNoiseLevel_db:
    mNoiseLevel_db = v;
    break;
  case kLinkMinMax:
    mLinkMinMax = static_cast<int>(v);
    if (mLinkMinMax == 1 && editorOpen)
    {
      // Example: with min 3 and max 10, min becomes -10. With min -6, max is set to 6, and
      // unchanged if it already holds 6.
      if (mMinGain_db > 0.0)
      {
        SetParamIfChanged(kMinGain_db, -mMaxGain_db);
        mMinGain_db = GetParam(kMinGain_db)->Value();
      }
      else
      {
        SetParamIfChanged(kMaxGain_db, -mMinGain_db);
        mMaxGain_db = GetParam(kMaxGain_db)->Value();
      }
    }
    break;
  case kMinGain_db:
    mMinGain_db = v;
    if (editorOpen && mLinkMinMax != 0)
    {
      // Linked gains mirror each other around 0 dB: min -3 sets max to 3.
      SetParamIfChanged(kMaxGain_db, -v);
      mMaxGain_db = GetParam(kMaxGain_db)->Value();
    }
    break;
  case kMaxGain_db:
    mMaxGain_db = v;
    if (editorOpen && mLinkMinMax != 0)
    {
      SetParamIfChanged(kMinGain_db, -v);
      mMinGain_db = GetParam(kMinGain_db)->Value();
    }
    break;
  case kIdleGain_db:
    mIdleGain_db = v;
    break;
  case kPreDelay:
    // Only a real change adds the look-ahead bit, which is what can change LookAheadLength and so
    // the reported latency.
    if (const int p = static_cast<int>(v); p != mPreDelay)
    {
      mPreDelay = p;
      engine |= kEngineLookAhead;
    }
    break;
  case kPreFilter:
    mPreFilterMode = static_cast<int>(v);
    // The filter mode changes both the filter and the attack/release settings, and it alters which
    // controls the editor enables.
    engine |= kEngineFilter | kEngineAttackRelease;
    UpdateUIState();
    break;
  case kLC_hz:
    mLowCut_hz = v;
    engine |= kEngineFilter;
    break;
  case kHC_hz:
    mHighCut_hz = v;
    engine |= kEngineFilter;
    break;
  case kFilterFocus:
    mFilterFocus = static_cast<int>(v);
    break;
  case kGainAutomationMode:
    mGainAutomationMode = static_cast<int>(v);
    // The mirror only: the parameter "Out:Gain" keeps its value.
    mAutomationGain_db = 0.0;
    break;
  case kSideChainMode:
    mSideChainMode = static_cast<int>(v);
    break;
  case kOnlineUpdateCheck:
    mOnlineUpdateCheck = static_cast<int>(v);
    break;
  case kCmdShowAbout:
    // Commands only raise flags here; OnPeriodicUpdate shows the dialog or starts the check on the
    // editor thread.
    if (editorOpen) mAboutPending = true;
    break;
  case kCmdCheckForUpdate:
    if (editorOpen) mUpdateCheckPending = true;
    break;
  case kCmdLoadPreset:
    if (editorOpen)
      if (const std::string file = ChosenPresetFile(); !file.empty())
      {
        std::string name;
        ferrolun2::FileError error = ferrolun2::FileError::kNone;
        // A failed load names the file and the error in a dialog; an empty selection does nothing.
        if (!_LoadPresetXML(*this, file, name, false, false, &error))
          TellPresetFailure(GetGraphics(), ferrolun2::PresetFileAction::kLoad, file, error, GetPluginName());
      }
    break;
  case kCmdSavePreset:
    if (editorOpen)
      if (const std::string file = ChosenPresetFile(); !file.empty())
      {
        ferrolun2::FileError error = ferrolun2::FileError::kNone;
        // The preset takes its name from the file name, so saving to "/p/Loud.kvp" names it
        // "Loud".
        if (!SavePresetXML(*this, file, PresetNameFromPath(file), &error))
          TellPresetFailure(GetGraphics(), ferrolun2::PresetFileAction::kSave, file, error, GetPluginName());
      }
    break;
  case kCmdSaveAsDefault:
    if (editorOpen)
    {
      const std::string folder = mFormatFolder.Get();
      ferrolun2::FileError error = ferrolun2::FileError::kNone;
      if (!SaveDefaultPreset(*this, folder, &error))
        TellPresetFailure(GetGraphics(), ferrolun2::PresetFileAction::kSaveAsDefault, folder + "/default.kvp",
                          error, GetPluginName());
    }
    break;
  case kCmdRescanUserPresets:
    if (editorOpen) RescanUserPresets();
    break;
  case kCmdGUIScaleFromResizer:
    if (editorOpen)
    {
      // The editor is already at the resizer's scale, so no rescale flag is set; only the mirror
      // and the parameter follow.
      mGUIScale = static_cast<double>(GetGraphics()->GetDrawScale());
      SetParamIfChanged(kGUIScale, mGUIScale);
    }
    break;
  case kCmdResetGUIScale:
    // Sets the scale to 1.0, which is 100 %.
    SetGUIScale(1.0);
    break;
  case kCmdSetMinGUIScale:
    SetGUIScale(GetParam(kGUIScale)->GetMin());
    break;
  case kCmdFixedGUIScale:
    // InitParameters sets mMenuParamsFirstCommand to kCmdFixedGUIScale, so i is 0, the first menu
    // parameter pushed there. The bounds check skips the command until that list has been made.
    if (const size_t i = static_cast<size_t>(kCmdFixedGUIScale - mMenuParamsFirstCommand);
        i < mMenuParams.size())
      SetGUIScale(FixedGUIScale(static_cast<int>(mMenuParams[i]->Value()), *GetParam(kGUIScale)));
    break;
  default:
    break;
  }
  // Engine bits are marked once, after the switch and still inside the batch, so readers see the
  // mirrors and the flags together.
  MarkEngineChanged(engine);
  // Runs after every change, whether or not the look-ahead changed.
  LatencyStep();
}

void Ferrolun2::SetGUIScale(double scale)
{
  // The mirror comes first, then the parameter, and only then the flag OnPeriodicUpdate waits for.
  mGUIScale = scale;
  SetParamIfChanged(kGUIScale, scale);
  mRescalePending = true;
}

void Ferrolun2::LatencyStep()
{
  const int latency = LookAheadLength();
  mLatency = latency;
  // Both are updated every time, so OnPeriodicUpdate can still report the value to hosts that are
  // not handled here.
  mRequestedLatency = latency;
  const int host = GetHost();
  // An immediate report needs an identified host that takes latency from parameter changes, and a
  // value that differs from the current one.
  if (host != kHostUnidentified && TakesLatencyFromParamChange(host, GetAPI()) && GetLatency() != latency)
    ChangeLatency(latency);
}
