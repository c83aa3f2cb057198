#pragma once

#include "dsp/gain_rider.h"

#include <type_traits>

// Settings of one ride, as the plug-in's parameters would hold them, and a helper that feeds a
// frame to any engine with GainRider's interface.
struct RideSettings
{
  int preFilter = 0;
  double lowCut_hz = 120.0;
  double highCut_hz = 6000.0;
  int lookAhead = 0;
  double attack_ms = 100.0;
  double release_ms = 2000.0;
  double target_db = -18.0;
  double noise_db = -30.0;
  double minGain_db = -6.0;
  double maxGain_db = 6.0;
  double idleGain_db = 0.0;
  int autoRelease = 1;
  int power = 1;
  double outputGain_db = 0.0;
  int filterFocus = 0;
  int automationMode = 0;
  double automationGain_db = 0.0;
  int sideChainMode = 0;

  double Threshold_db() const { return target_db + noise_db; }
};

template <typename Rider>
void ResetAndConfigure(Rider& rider, const RideSettings& s, double fs)
{
  rider.Reset(fs);
  rider.Configure(s.preFilter, s.lowCut_hz, s.highCut_hz, s.lookAhead, s.attack_ms, s.release_ms, fs);
}

// The engine's settings record (what it reads per block) of a ride.
inline GainRider::Settings FrameSettings(const RideSettings& s)
{
  GainRider::Settings e;
  e.preFilterMode = s.preFilter;
  e.threshold_db = s.Threshold_db();
  e.autoRelease = s.autoRelease;
  e.target_db = s.target_db;
  e.minGain_db = s.minGain_db;
  e.maxGain_db = s.maxGain_db;
  e.idleGain_db = s.idleGain_db;
  e.power = s.power;
  e.outputGain_db = s.outputGain_db;
  e.filterFocus = s.filterFocus;
  e.automationMode = s.automationMode;
  e.sideChainMode = s.sideChainMode;
  return e;
}

// The engine takes a settings record; the reference reading takes every setting as an argument.
template <typename Rider>
void Feed(Rider& rider, const RideSettings& s, double mainL, double mainR, double keyL, double keyR)
{
  if constexpr (std::is_same_v<Rider, GainRider>)
    rider.ProcessSample(mainL, mainR, keyL, keyR, FrameSettings(s), s.automationGain_db);
  else
    rider.ProcessSample(mainL, mainR, keyL, keyR, s.preFilter, s.Threshold_db(), s.autoRelease, s.target_db,
                        s.minGain_db, s.maxGain_db, s.idleGain_db, s.power, s.outputGain_db, s.filterFocus,
                        s.automationMode, s.automationGain_db, s.sideChainMode);
}

template <typename Rider>
void Feed(Rider& rider, const RideSettings& s, double mainL, double mainR)
{
  Feed(rider, s, mainL, mainR, mainL, mainR);
}
