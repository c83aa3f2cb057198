#pragma once

#include "framework/core/iplugin_base.h"
#include "presets/preset_lists.h"

/** Copies a record's name and chunk into the framework's preset slot 0 and marks it filled. */
void CopyPresetToSlot0(iplug::IPluginBase& plugin, const PresetRecord& record);
