#include "plugin/ferrolun2.h"

Ferrolun2::Ferrolun2(const iplug::InstanceInfo& info) : ferrolun2::FormatBase(ferrolun2::MakeConfig(), info)
{
  // The engine starts at the framework's values before any host set-up.
  mSampleRate = GetSampleRate();
  mLatency = GetLatency();
  mBlockSize = GetBlockSize();
  ResetDsp();
}

Ferrolun2::~Ferrolun2() = default;
