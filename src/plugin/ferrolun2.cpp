#include "plugin/ferrolun2.h"

#include <algorithm>

Ferrolun2::Ferrolun2(const iplug::PluginConfig& config) : ferrolun2::FormatBase(config)
{
  // What the engine is set up for starts as the framework's values before any host set-up.
  mSampleRate = GetSampleRate();
  mLatency = GetLatency();
  mBlockSize = GetBlockSize();
}

Ferrolun2::~Ferrolun2() = default;

void Ferrolun2::ProcessAudioBlock(double** inputs, double** outputs, int nFrames)
{
  const iplug::IMutexLock lock(mMutex);
  // Unity pass-through of the main channels.
  const int nIn = ConnectedChannelCount(0);
  const int nOut = ConnectedChannelCount(1);
  for (int c = 0; c < nOut; ++c)
  {
    const double* in = inputs[std::min(c, std::max(nIn - 1, 0))];
    if (outputs[c] != in) std::copy_n(in, nFrames, outputs[c]);
  }
}

void Ferrolun2::OnProcessingReset()
{
  const iplug::IMutexLock lock(mMutex);
  mSampleRate = GetSampleRate();
  mBlockSize = GetBlockSize();
}
