#include "plugin/ferrolun2.h"

Ferrolun2::Ferrolun2(const iplug::PluginConfig& config) : ferrolun2::FormatBase(config)
{
  // The engine starts at the framework's values before any host set-up.
  mSampleRate = GetSampleRate();
  mLatency = GetLatency();
  mBlockSize = GetBlockSize();
  ResetDsp();
}

Ferrolun2::~Ferrolun2() = default;
