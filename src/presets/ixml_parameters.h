#pragma once

#include "framework/core/ichunk.h"
#include "framework/core/iplug_api_base.h"
#include "presets/preset_param_table.h"

#include <string>

/**
 * Turns the parameters into the XML text the state and the preset records carry, and back. Keeps no
 * state of its own; the plug-in passes itself for its parameters, names and preset slot.
 */
class IXMLParameters
{
public:
  /** Appends the current values of all parameters as a length-prefixed text; false for an empty text. */
  bool SerializeParams2XMLString(const iplug::IPluginBase& plugin, iplug::IChunkBuffer& chunk) const;
  /** The same with given values (one per parameter) and a preset name. */
  bool SerializePresetParams2XMLString(const iplug::IPluginBase& plugin, const double* values,
                                       iplug::IChunkBuffer& chunk, const std::string& presetName) const;
  /**
   * Reads the length-prefixed text at `start` into the parameters (with presetParamsOnly, only those
   * the table lists), then reports every parameter with kSourcePreset. Returns the position behind
   * the text, or 0 when it is refused; the host is not told.
   */
  int UnSerializeXMLString2Params(iplug::IPlugAPIBase& plugin, const iplug::IChunkBuffer& chunk, int start,
                                  bool presetParamsOnly, const ferrolun2::PresetParamInfo* table) const;
};
