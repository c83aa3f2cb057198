#pragma once

#include "dsp/gain_rider.h"

#include <cstdint>

/**
 * Everything the engine is set up with, copied from the parameter mirrors at one moment. The audio
 * side owns its copy and takes a new one only between blocks, so that no sample sees half a change.
 */
struct EngineSettings
{
  GainRider::Settings frame;
  double automationGain_db = 0.0;
  double lowCut_hz = 300.0;
  double highCut_hz = 3400.0;
  double attack_ms = 100.0;
  double release_ms = 2000.0;
  int preDelay = 0;
};

/** What a parameter change asks of the engine besides new frame settings. */
enum EngineChange : std::uint32_t
{
  kEngineFrameSettings = 1u << 0, // only the settings record GainRider::ProcessBlock takes
  kEngineAttackRelease = 1u << 1, // GainRider::SetAttackRelease
  kEngineFilter = 1u << 2,        // GainRider::SetFilter
  kEngineLookAhead = 1u << 3,     // GainRider::Configure, for a new look-ahead switch
};
