#include "plugin/ferrolun2.h"

Ferrolun2::Ferrolun2(const iplug::InstanceInfo& info) : ferrolun2::FormatBase(ferrolun2::MakeConfig(), info)
{
  mPlugin = this;
  InitFolders(ferrolun2::kFormatFolderName);
  mCollectFactoryPresets = true;
  mPresetParamTable = ferrolun2::kPresetParamTable;
  mPresetParams = ferrolun2::kPresetParamTable;
  mPresetParamsInUse = true;
  mAcceptedNames = ferrolun2::kAcceptedPluginNames;
  mAcceptedNamesInUse = true;
  // plugin.ini can keep the editor away: the plug-in then runs and answers without one.
  if (HasDataFolder() && ReadSettingInt("HasUI", 1) == 0) SetHasUI(false);

  // The engine starts at the framework's values before any host set-up, configured from the
  // mirrors' starting values.
  mSampleRate = GetSampleRate();
  mLatency = GetLatency();
  mBlockSize = GetBlockSize();
  ResetDsp();
  InitParameters();

  // The user's default preset, when there is one: it sets the parameters and the preset slot; the
  // mirrors follow when the format reports every parameter to the plug-in.
  std::string presetName;
  if (HasDataFolder())
    _LoadPresetXML(*this, std::string(mFormatFolder.Get()) + "/default.kvp", presetName, true, false);
  mGUIScale = GetParam(kGUIScale)->Value();
  SetEditorFunctions();
}

Ferrolun2::~Ferrolun2() = default;
