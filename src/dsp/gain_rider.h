#pragma once

#include "dsp/biquad.h"
#include "dsp/db_mirror.h"
#include "dsp/decibels.h"
#include "dsp/delay_ring.h"
#include "dsp/envelopes.h"
#include "dsp/vector_math.h"

#include <atomic>
#include <cstdint>
#include <memory>

// The six look-ahead rings' memory for one sample rate. Made (allocating) where allocation is
// allowed and handed to GainRider::Reset, which swaps it in and hands back the memory it replaced.
class LookAheadMemory
{
public:
  static constexpr int kRings = 6;

  /** Memory for the look-ahead of a sample rate; empty (no look-ahead) when it cannot be had. */
  static LookAheadMemory Make(double fs);

  std::int32_t Capacity() const { return mCapacity; }

private:
  friend class GainRider;
  std::unique_ptr<double[]> mBuffers[kRings];
  std::int32_t mCapacity = 0;
};

// The gain-ride engine. It is driven a block at a time: ProcessBlock takes the main and key pairs of
// the block with one settings record, writes the output pair and publishes the meter values once,
// as they stand after the block's last frame (ProcessSample is a block of one frame that also leaves
// the output in mOutL/mOutR). Pre-filter, times, look-ahead switch and sample rate are configured
// beforehand (Reset, then Configure; SetAttackRelease and SetFilter for single changes). Memory is
// taken only when the look-ahead memory is made (LookAheadMemory::Make, or Reset with a sample rate
// alone); processing allocates nothing, takes no lock and never throws.
//
// Threads: the meter mirrors, mGain_db, mLookAheadLength and LookAheadCapacity() may be read from
// any thread while the engine runs. The engine carries no other threading concern: everything else
// belongs to the one thread that drives it.
class GainRider
{
public:
  // What processing reads for a block besides the audio: the plug-in's settings in the engine's
  // terms. threshold_db is the target level plus the noise level.
  struct Settings
  {
    int preFilterMode = 0;
    double threshold_db = -48.0;
    int autoRelease = 1;
    double target_db = -18.0;
    double minGain_db = -6.0;
    double maxGain_db = 6.0;
    double idleGain_db = 0.0;
    int power = 1;
    double outputGain_db = 0.0;
    int filterFocus = 0;
    int automationMode = 0;
    int sideChainMode = 0;
  };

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
  // Largest sample magnitude taken as audio: +200 dBFS, far beyond any signal. A sample beyond it is
  // taken as silence, as NaN and infinities are. Near the largest double the pre-filter's sums would
  // overflow and leave NaN in its state for good; with every input within this bound, the stable
  // filters, detectors and followers stay within a few times it, far from overflow.
  static constexpr double kLargestSample = 1e10;

  GainRider();
  GainRider(const GainRider&) = delete;
  GainRider& operator=(const GainRider&) = delete;

  // Re-creates everything that depends on the sample rate: look-ahead rings, detectors, filter
  // history. The ride gain then starts at the gain that the first frame processed asks for (normally
  // the idle gain, the detectors being empty), not at silence. Must be followed by Configure. The
  // first form swaps in memory made for fs and leaves the replaced memory in `memory` (it allocates
  // nothing); the second makes the memory itself.
  void Reset(double fs, LookAheadMemory& memory);
  void Reset(double fs);
  void Configure(int preFilterMode, double lowCut_hz, double highCut_hz, int lookAheadOn, double attack_ms,
                 double release_ms, double fs);
  void SetAttackRelease(double attack_ms, double release_ms, int preFilterMode, double fs);
  void SetFilter(int preFilterMode, double lowCut_hz, double highCut_hz, double fs);

  // n frames with one settings record. automationGain_db holds, per frame, the smoothed automation
  // gain that Read mode follows. A sample that is not a number or lies beyond kLargestSample is
  // taken as silence, so that it cannot break the filters and detectors. Outputs may share memory
  // with the inputs of the same channel position; every input frame is read before its output is
  // written.
  void ProcessBlock(const double* mainL, const double* mainR, const double* keyL, const double* keyR,
                    double* outL, double* outR, int n, const Settings& settings,
                    const double* automationGain_db);
  // One frame; the output is left in mOutL/mOutR.
  void ProcessSample(double mainL, double mainR, double keyL, double keyR, const Settings& settings,
                     double automationGain_db);

  // The processor path of the block loop: the fastest this processor has unless set otherwise (every
  // path gives the same bits; tests compare them). A path the processor lacks falls back to the
  // baseline.
  void UsePath(vector_math::Path path)
  {
    mPath = vector_math::Supports(path) ? path : vector_math::Path::kBaseline;
  }

  // Look-ahead in samples that Configure with the look-ahead on gives at the current sample rate.
  std::int32_t LookAheadCapacity() const { return mLookAheadCapacity.load(std::memory_order_relaxed); }

  EnvelopeFollower mTransientFast;
  EnvelopeFollower mTransientSlow;
  LevelDetector mKeyDetectorFast;
  LevelDetector mMainDetectorFast;
  LevelDetector mKeyDetectorSlow;
  PeakEnvelope mInputPeakEnvelope;
  LevelDetector mOutputDetectorSlow;
  PeakEnvelope mOutputPeakEnvelope;
  // The ride gain (linear) in value. After an automatic-release step its rise coefficient is that
  // step's, taken only when the gain next rises.
  EnvelopeFollower mGainFollower;
  DelayRing mDelayKeyFilteredL, mDelayKeyFilteredR;
  DelayRing mDelayKeyL, mDelayKeyR;
  DelayRing mDelayMainL, mDelayMainR;
  EnvelopeFollower mIdleFollower;
  PeakEnvelope mClipEnvelope;
  Biquad mHighPassL, mHighPassR, mLowPassL, mLowPassR;
  std::atomic<std::int32_t> mLookAheadCapacity{0};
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

  // A segment: the frames handed from the serial head (pre-filter, detectors) to the stateless math
  // done over all of them at once, and from there to the serial tail (gain follower, output, meters).
  // Pairs are stored left, right.
  static constexpr int kSegmentFrames = 64;
  struct Segment
  {
    int frames = 0;
    alignas(16) double key[2 * kSegmentFrames];      // unfiltered key
    alignas(16) double filtered[2 * kSegmentFrames]; // pre-filtered key
    alignas(16) double main[2 * kSegmentFrames];
    double keyLevel[kSegmentFrames];  // fast key detector, linear
    double mainLevel[kSegmentFrames]; // fast main detector, linear
    double target[kSegmentFrames];    // gain the follower moves toward
    double idle[kSegmentFrames];
    double riseSet[kSegmentFrames];     // rise coefficient set outright (kRiseSet)
    double risePending[kSegmentFrames]; // rise coefficient taken once the gain next rises (kRisePending)
    std::uint8_t transient[kSegmentFrames];
    std::uint8_t rise[kSegmentFrames];
  };
  static constexpr std::uint8_t kRiseSet = 1;
  static constexpr std::uint8_t kRisePending = 2;

private:
  struct Plan;
  Plan MakePlan(const Settings& settings);
  struct BlockLoop;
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
  // Automatic release: the rise coefficient taken once the gain next rises.
  double mPendingRise = 0.0;
  bool mRisePending = false;
  // Set by Reset: the next frame processed starts the ride gain at the gain that frame asks for.
  bool mGainStarts = true;
  // Linear values of dB settings that rarely change between samples.
  LastResultCache mTargetGain;
  LastResultCache mMinGain;
  LastResultCache mMaxGain;
  LastResultCache mIdleGain;
  LastResultCache mAutomationGain;
  LastResultCache mOutputGain;
  LastResultCache mTransientThreshold;
  Segment mSegments[2];
  vector_math::Path mPath = vector_math::Best();
};
