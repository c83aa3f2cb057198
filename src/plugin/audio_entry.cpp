// The audio entry, the processing reset and when each host is told the latency.
#include "plugin/ferrolun2.h"

#include "plugin/host_numbers.h"

void Ferrolun2::ProcessAudioBlock(double** inputs, double** outputs, int nFrames)
{
  const iplug::IMutexLock lock(mMutex);
  // Parameter changes since the last block, as one whole; the framework splits a host block where
  // the host's automation changes a value, so this is sample-accurate.
  ApplyEngineChanges();
  // This host takes a new latency only between blocks.
  if (GetHost() == kHostProtools && mRequestedLatency != GetLatency()) ChangeLatency(mRequestedLatency);
  const int nIn = ConnectedChannelCount(0);
  const int nOut = ConnectedChannelCount(1);
  ProcessRideBlock(inputs, outputs, nFrames, nIn, nOut);
}

void Ferrolun2::OnProcessingReset()
{
  // A NaN never compares equal, so it counts as a change.
  const auto changed = [this] { return !(GetSampleRate() == mSampleRate) || GetBlockSize() != mBlockSize; };
  if (!changed()) return;
  // The engine's memory is made before the lock is taken; under it the memory is only swapped in.
  DspMemory memory = DspMemory::Make(GetSampleRate());
  {
    const iplug::IMutexLock lock(mMutex);
    if (!changed()) return;
    mBlockSize = GetBlockSize();
    mSampleRate = GetSampleRate();
    ResetDsp(memory);
    mRequestedLatency = mLatency.Get();
    // Only stored and queued here: the host hears of it on its UI thread, outside this lock.
    if (GetLatency() != mLatency) ApplyLatency(*this, mLatency);
  }
  // The replaced memory is freed here, outside the lock.
}
