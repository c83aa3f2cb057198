#include "plugin/ferrolun2.h"

Ferrolun2::Ferrolun2(const iplug::InstanceInfo& info) : ferrolun2::FormatBase(ferrolun2::MakeConfig(), info)
{
  // The engine starts at the framework's values before any host set-up, configured from the
  // mirrors' starting values.
  mSampleRate = GetSampleRate();
  mLatency = GetLatency();
  mBlockSize = GetBlockSize();
  ResetDsp();
  InitParameters();
  mGUIScale = GetParam(kGUIScale)->Value();
}

Ferrolun2::~Ferrolun2() = default;
