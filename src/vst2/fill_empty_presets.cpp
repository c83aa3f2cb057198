/*
 * Gives each uninitialised preset slot the plug-in's current state under the name "Empty". Each
 * pass takes the first such slot and stops when none remain.
 */
#include "vst2/fill_empty_presets.h"

#include "plugin/ferrolun2.h"

void FillEmptyPresets(Ferrolun2& plugin)
{
  const int n = plugin.NPresets();
  for (int i = 0; i < n; ++i)
  {
    iplug::IPreset* slot = nullptr;
    for (int j = 0; j < n && !slot; ++j)
      if (iplug::IPreset* preset = plugin.GetPreset(j); !preset->mInitialized) slot = preset;
    if (!slot) return;
    slot->mInitialized = true;
    slot->mName = "Empty";
    slot->mChunk.Clear();
    plugin.WriteState(slot->mChunk);
  }
}
