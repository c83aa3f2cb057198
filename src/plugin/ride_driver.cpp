// Feeds the host's audio to the gain-ride engine.
#include "plugin/ferrolun2.h"

void Ferrolun2::ResetDsp()
{
  const double fs = mSampleRate;
  mMeterTimer.Setup(25.0, fs);
  mAutomationTimer.Setup(50.0, fs);
  mRider.Reset(fs);
  mAutomationGainSmoother.Reset(fs);
  mRider.Configure(mPreFilterMode, mLowCut_hz, mHighCut_hz, mPreDelay, mAttack_ms, mRelease_ms, fs);
  mLatency = mRider.mLookAheadLength.load(std::memory_order_relaxed);
}

void Ferrolun2::RouteChannels(double** inputs, double*& mainL, double*& mainR, double*& keyL, double*& keyR,
                              int nIn, double** outputs, double*& outL, double*& outR, int nOut,
                              bool sideChainOn) const
{
  double** in = inputs;
  outL = outputs[0];
  outR = nOut == 1 ? outputs[0] : outputs[1];
  if (!sideChainOn)
  {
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
    mainL = keyL = in[0];
    mainR = keyR = in[1];
  }
}

void Ferrolun2::ProcessRideBlock(double** inputs, double** outputs, int nFrames, int nIn, int nOut)
{
  double *mainL, *mainR, *keyL, *keyR, *outL, *outR;
  RouteChannels(inputs, mainL, mainR, keyL, keyR, nIn, outputs, outL, outR, nOut, mSideChainMode > 0);
  if (nFrames < 1) return;

  for (int i = 0; i < nFrames; ++i)
  {
    // Inputs are read before outputs are written, so buffers may be shared.
    const double inL = mainL[i], inR = mainR[i], kL = keyL[i], kR = keyR[i];
    const double automationGain = mAutomationGainSmoother.Process(mAutomationGain_db);
    GainRider::Settings settings;
    settings.preFilterMode = mPreFilterMode;
    settings.threshold_db = mTargetLevel_db + mNoiseLevel_db;
    settings.autoRelease = mAutoRelease;
    settings.target_db = mTargetLevel_db;
    settings.minGain_db = mMinGain_db;
    settings.maxGain_db = mMaxGain_db;
    settings.idleGain_db = mIdleGain_db;
    settings.power = mPower;
    settings.outputGain_db = mOutputGain_db;
    settings.filterFocus = mFilterFocus;
    settings.automationMode = mGainAutomationMode;
    settings.sideChainMode = mSideChainMode;
    mRider.ProcessSample(inL, inR, kL, kR, settings, automationGain);
    outL[i] = mRider.mOutL;
    outR[i] = mRider.mOutR;

    if (mMeterTimer.Tick()) mMetersDue = true;
    if (mAutomationTimer.Tick() && mGainAutomationMode == 1) mAutomationWriteDue = true;
  }
}
