// The audio entry, the processing reset and when each host is told the latency.
#include "plugin/ferrolun2.h"

#include "plugin/host_numbers.h"

void Ferrolun2::ProcessAudioBlock(double** inputs, double** outputs, int nFrames)
{
  const iplug::IMutexLock lock(mMutex);
  // This host takes a new latency only between blocks.
  if (GetHost() == kHostProtools && mRequestedLatency != GetLatency()) ChangeLatency(mRequestedLatency);
  const int nIn = ConnectedChannelCount(0);
  const int nOut = ConnectedChannelCount(1);
  ProcessRideBlock(inputs, outputs, nFrames, nIn, nOut);
}

void Ferrolun2::OnProcessingReset()
{
  const iplug::IMutexLock lock(mMutex);
  // A NaN never compares equal, so it counts as a change.
  if (!(GetSampleRate() == mSampleRate) || GetBlockSize() != mBlockSize)
  {
    mBlockSize = GetBlockSize();
    mSampleRate = GetSampleRate();
    ResetDsp();
    mRequestedLatency = mLatency.Get();
    if (GetLatency() != mLatency) ApplyLatency(*this, mLatency);
  }
}
