#pragma once

#include "dsp/biquad.h"
#include "dsp/db_mirror.h"
#include "dsp/decibels.h"
#include "dsp/delay_ring.h"
#include "dsp/envelopes.h"

#include <atomic>
#include <cstdint>

// The gain-ride engine. It is driven one stereo frame at a time: ProcessSample takes the main and
// key pairs and every setting that may change per sample, and leaves the output pair in
// mOutL/mOutR and the meter values in their mirrors. Pre-filter, times, look-ahead switch and
// sample rate are configured beforehand (Reset, then Configure; SetAttackRelease and SetFilter
// for single changes). Memory is taken only in Reset; ProcessSample allocates nothing, takes no
// lock and never throws.
//
// Threads: the meter mirrors, mGain_db and mLookAheadLength may be read from any thread while
// the engine runs. Everything else belongs to the thread that drives the engine; calls that
// change the configuration must not overlap ProcessSample.
class GainRider
{
public:
  // Pre-filter modes (kPreFilter); 7 to 9 behave like Off.
  static constexpr int kPreFilterOff = 0;
  static constexpr int kPreFilterLowCut = 1;
  static constexpr int kPreFilterHighCut = 2;
  static constexpr int kPreFilterLowCutHighCut = 3;
  static constexpr int kPreFilterSpeech = 4;
  static constexpr int kPreFilterVocal = 5;
  static constexpr int kPreFilterBass = 6;
  // Side-chain modes (kSideChainMode).
  static constexpr int kSideChainOff = 0;
  static constexpr int kSideChainFollow = 1;
  static constexpr int kSideChainFix = 2;
  // Gain automation modes (kGainAutomationMode).
  static constexpr int kAutomationOff = 0;
  static constexpr int kAutomationWrite = 1;
  static constexpr int kAutomationRead = 2;

  // The release time that the "Bass" mode forces: the gain rises only on transients.
  static constexpr double kBassRelease_ms = 999999.0;
  // Sample rate used in place of one that is not a positive finite number.
  static constexpr double kFallbackSampleRate = 48000.0;

  GainRider();
  GainRider(const GainRider&) = delete;
  GainRider& operator=(const GainRider&) = delete;

  // Re-creates everything that depends on the sample rate: look-ahead rings, detectors, filter
  // history, ride gain (back to 0). Must be followed by Configure.
  void Reset(double fs);
  void Configure(int preFilterMode, double lowCut_hz, double highCut_hz, int lookAheadOn, double attack_ms,
                 double release_ms, double fs);
  void SetAttackRelease(double attack_ms, double release_ms, int preFilterMode, double fs);
  void SetFilter(int preFilterMode, double lowCut_hz, double highCut_hz, double fs);

  void ProcessSample(double mainL, double mainR, double keyL, double keyR, int preFilterMode,
                     double threshold_db, int autoRelease, double target_db, double minGain_db,
                     double maxGain_db, double idleGain_db, int power, double outputGain_db, int filterFocus,
                     int automationMode, double automationGain_db, int sideChainMode);

  EnvelopeFollower mTransientFast;
  EnvelopeFollower mTransientSlow;
  LevelDetector mKeyDetectorFast;
  LevelDetector mMainDetectorFast;
  LevelDetector mKeyDetectorSlow;
  PeakEnvelope mInputPeakEnvelope;
  LevelDetector mOutputDetectorSlow;
  PeakEnvelope mOutputPeakEnvelope;
  // The ride gain (linear) in value. Its rise coefficient is brought up to date lazily: after an
  // automatic-release step it is computed only when the gain next rises.
  EnvelopeFollower mGainFollower;
  DelayRing mDelayKeyFilteredL, mDelayKeyFilteredR;
  DelayRing mDelayKeyL, mDelayKeyR;
  DelayRing mDelayMainL, mDelayMainR;
  EnvelopeFollower mIdleFollower;
  PeakEnvelope mClipEnvelope;
  Biquad mHighPassL, mHighPassR, mLowPassL, mLowPassR;
  std::int32_t mLookAheadCapacity = 0;
  // Look-ahead in samples, reported as latency; 0 when off.
  std::atomic<int> mLookAheadLength{0};
  LevelDbMirror mInputLevel_db;
  PeakDbMirror mInputPeak_db;
  LevelDbMirror mOutputLevel_db;
  PeakDbMirror mOutputPeak_db;
  LevelDbMirror mGain_db;
  std::atomic<double> mIdleIndicator{0.0};
  std::atomic<double> mClipIndicator{0.0};
  double mAttack_ms = 0.0;
  double mRelease_ms = 0.0;
  double mSampleRate = 0.0;
  std::int32_t mLookAheadOn = 0;
  double mOutL = 0.0;
  double mOutR = 0.0;

private:
  void ApplyLookAheadLength();
  void SetRiseCoefficient(double c)
  {
    mGainFollower.rise = c;
    mRisePending = false;
  }

  // Coefficients that only change with the times or the sample rate.
  double mReleaseCoefficient = 0.0;       // tenth in mRelease_ms
  double mAttackCoefficient = 0.0;        // tenth in mAttack_ms
  double mTransientRiseCoefficient = 0.0; // tenth in ten times mAttack_ms
  // Automatic release: the time (s) of a rise coefficient not yet computed.
  double mPendingRiseTime_s = 0.0;
  bool mRisePending = false;
  LastResultCache mAutoReleaseRise;
  // Linear values of dB settings that rarely change between samples.
  LastResultCache mRideGain;
  LastResultCache mIdleGain;
  LastResultCache mAutomationGain;
  LastResultCache mOutputGain;
  LastResultCache mTransientThreshold;
};
