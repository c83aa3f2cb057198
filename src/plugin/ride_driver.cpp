// Feeds the host's audio to the gain-ride engine.
#include "plugin/ferrolun2.h"

#include <algorithm>

Ferrolun2::DspMemory Ferrolun2::DspMemory::Make(double fs)
{
  DspMemory memory;
  memory.lookAhead = LookAheadMemory::Make(fs);
  memory.smootherRing = AutomationGainSmoother::MakeRing(fs);
  return memory;
}

void Ferrolun2::ResetDsp()
{
  // ResetDsp() makes the memory with mSampleRate, the same rate the overload below reads, so the
  // buffers fit the rate the rider and the smoother are reset to.
  DspMemory memory = DspMemory::Make(mSampleRate);
  ResetDsp(memory);
}

void Ferrolun2::ResetDsp(DspMemory& memory)
{
  const double fs = mSampleRate;
  // ProcessRideBlock advances both timers by each block's frame count and raises mMetersDue or
  // mAutomationWriteDue when they fire.
  mMeterTimer.Setup(25.0, fs);
  mAutomationTimer.Setup(50.0, fs);
  mRider.Reset(fs, memory.lookAhead);
  mAutomationGainSmoother.Reset(fs, memory.smootherRing);
  // The whole configuration is made anew. A copy taken during a span of changes is not used: the
  // changes are applied before the next block instead.
  const std::uint32_t pending = mEngineChanges.exchange(0, std::memory_order_acquire);
  // The bits taken by the exchange are put back together with kEngineFrameSettings, so the next
  // ApplyEngineChanges finds a nonzero set and reads again; mSettings meanwhile keeps its earlier
  // values.
  if (!ReadSettings(mSettings)) MarkEngineChanged(pending | kEngineFrameSettings);
  // Runs even when the read above failed, then with the settings that mSettings already held.
  mRider.Configure(mSettings.frame.preFilterMode, mSettings.lowCut_hz, mSettings.highCut_hz,
                   mSettings.preDelay, mSettings.attack_ms, mSettings.release_ms, fs);
  // Read only after Configure, so any look-ahead length Configure sets is the latency reported.
  mLatency = mRider.mLookAheadLength.load(std::memory_order_relaxed);
}

bool Ferrolun2::ReadSettings(EngineSettings& settings)
{
  EngineSettings read;
  // The fields are gathered into a local copy; settings is overwritten only when TryRead reports
  // the read as whole, so on false the caller's settings stay exactly as they were.
  const bool whole = ParamChanges().TryRead(
      [&]
      {
        GainRider::Settings& f = read.frame;
        f.preFilterMode = mPreFilterMode;
        // The threshold is the target plus the noise level: a target of -20 dB and a noise level
        // of -25 dB give -45 dB.
        f.threshold_db = mTargetLevel_db + mNoiseLevel_db;
        f.autoRelease = mAutoRelease;
        f.target_db = mTargetLevel_db;
        f.minGain_db = mMinGain_db;
        f.maxGain_db = mMaxGain_db;
        f.idleGain_db = mIdleGain_db;
        f.power = mPower;
        f.outputGain_db = mOutputGain_db;
        f.filterFocus = mFilterFocus;
        f.automationMode = mGainAutomationMode;
        f.sideChainMode = mSideChainMode;
        read.automationGain_db = mAutomationGain_db;
        read.lowCut_hz = mLowCut_hz;
        read.highCut_hz = mHighCut_hz;
        read.attack_ms = mAttack_ms;
        read.release_ms = mRelease_ms;
        read.preDelay = mPreDelay;
      });
  if (whole) settings = read;
  return whole;
}

void Ferrolun2::ApplyEngineChanges()
{
  // Taking and clearing every bit in one exchange means a change marked after this point stays set
  // for the next call instead of being lost.
  const std::uint32_t changes = mEngineChanges.exchange(0, std::memory_order_acquire);
  if (changes == 0) return;
  if (!ReadSettings(mSettings))
  {
    // A span of changes is in progress: this block keeps the settings it had.
    MarkEngineChanged(changes);
    return;
  }
  const EngineSettings& s = mSettings;
  const double fs = mSampleRate;
  // Configure receives the filter and the attack and release settings too, so the other bits need
  // no separate step once it has run.
  if (changes & kEngineLookAhead)
  {
    mRider.Configure(s.frame.preFilterMode, s.lowCut_hz, s.highCut_hz, s.preDelay, s.attack_ms, s.release_ms,
                     fs);
    return;
  }
  if (changes & kEngineFilter) mRider.SetFilter(s.frame.preFilterMode, s.lowCut_hz, s.highCut_hz, fs);
  if (changes & kEngineAttackRelease)
    mRider.SetAttackRelease(s.attack_ms, s.release_ms, s.frame.preFilterMode, fs);
}

void Ferrolun2::RouteChannels(double** inputs, double*& mainL, double*& mainR, double*& keyL, double*& keyR,
                              int nIn, double** outputs, double*& outL, double*& outR, int nOut,
                              bool sideChainOn) const
{
  double** in = inputs;
  outL = outputs[0];
  // With one output both output pointers name the same buffer, so the rider writes both sides into
  // it.
  outR = nOut == 1 ? outputs[0] : outputs[1];
  if (!sideChainOn)
  {
    // Without a side chain only 2 outputs with 2 to 4 inputs count as stereo; one input with two
    // outputs, for example, feeds in[0] to both sides.
    const bool stereo = nOut == 2 && nIn >= 2 && nIn <= 4;
    mainL = in[0];
    mainR = stereo ? in[1] : in[0];
    keyL = mainL;
    keyR = mainR;
    return;
  }
  // A mono plug-in keys on its second (and third) input, a stereo one on its third and fourth.
  if (nIn == 1 && nOut == 1)
  {
    mainL = mainR = keyL = keyR = in[0];
  }
  else if (nIn == 2 && nOut == 1)
  {
    mainL = mainR = in[0];
    keyL = keyR = in[1];
  }
  else if (nIn == 2 && nOut == 2)
  {
    mainL = keyL = in[0];
    mainR = keyR = in[1];
  }
  else if (nIn == 3 && nOut == 1)
  {
    mainL = mainR = in[0];
    keyL = in[1];
    keyR = in[2];
  }
  else if (nIn == 3 && nOut == 2)
  {
    mainL = in[0];
    mainR = in[1];
    // A single key channel feeds both key sides.
    keyL = keyR = in[2];
  }
  else if (nIn == 4 && nOut == 2)
  {
    mainL = in[0];
    mainR = in[1];
    keyL = in[2];
    keyR = in[3];
  }
  else
  {
    // Any other count takes the first two inputs as both the main and the key signal, as with two
    // inputs and two outputs.
    mainL = keyL = in[0];
    mainR = keyR = in[1];
  }
}

void Ferrolun2::ProcessRideBlock(double** inputs, double** outputs, int nFrames, int nIn, int nOut)
{
  const GainRider::Settings& settings = mSettings.frame;
  double *mainL, *mainR, *keyL, *keyR, *outL, *outR;
  RouteChannels(inputs, mainL, mainR, keyL, keyR, nIn, outputs, outL, outR, nOut,
                settings.sideChainMode > GainRider::kSideChainOff);
  // Routing runs first, but an empty block processes nothing and does not advance the timers.
  if (nFrames < 1) return;

  // The engine takes the smoothed automation gain per frame; it is made a piece at a time.
  double* const automationGain = mAutomationGainPiece.data();
  // The block is split into pieces of at most kRidePiece frames: if kRidePiece were 64, a
  // 150-frame block would run as 64, 64 and 22 frames.
  for (int done = 0; done < nFrames; done += kRidePiece)
  {
    const int n = std::min(kRidePiece, nFrames - done);
    // The smoother moves toward the current automation gain over n frames and fills one value per
    // frame, so mAutomationGainPiece must hold at least kRidePiece values.
    mAutomationGainSmoother.ProcessBlock(mSettings.automationGain_db, automationGain, n);
    // Inputs are read before outputs are written, so buffers may be shared.
    mRider.ProcessBlock(mainL + done, mainR + done, keyL + done, keyR + done, outL + done, outR + done, n,
                        settings, automationGain);
  }

  // Both timers count the whole block, not the pieces.
  if (mMeterTimer.Advance(nFrames)) mMetersDue = true;
  // The automation timer advances in every mode, but only the write mode raises the flag.
  if (mAutomationTimer.Advance(nFrames) && settings.automationMode == GainRider::kAutomationWrite)
    mAutomationWriteDue = true;
}
