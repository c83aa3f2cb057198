/*
 * Sets up the gain-ride engine: sample-rate fallback, look-ahead memory, detector and follower
 * coefficients and the pre-filter. Reset swaps prepared ring buffers in and clears the followers
 * and the filter history. Configure then designs the filters, derives the timing coefficients and
 * sets the look-ahead length from the capacity that Reset stored. Each entry point maps a
 * non-positive or non-finite rate to 48000 Hz.
 */
#include "dsp/gain_rider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace
{
constexpr double kPreFilterQ = 0.7;
constexpr double kSpeechLow_hz = 300.0, kSpeechHigh_hz = 3400.0;
constexpr double kVocalLow_hz = 300.0, kVocalHigh_hz = 10200.0;
constexpr double kBassLow_hz = 50.0, kBassHigh_hz = 1500.0;
// Filters designed at or above half the sample rate would be unstable; they are designed just
// below it instead. A cut-off that is not positive is designed at the lowest frequency.
constexpr double kHighestDesignRatio = 0.499;
constexpr double kLowestDesign_hz = 1.0;
// Longest ring or hold (in samples) the engine accepts, far above any real sample rate.
constexpr double kMaxSamples = 1 << 30;

constexpr double kLookAhead_s = 0.01;
constexpr double kFastDetector_s = 0.01;
constexpr double kSlowDetector_s = 0.27;
constexpr double kMeterRelease_s = 0.1;
constexpr double kInputHold_s = 2.0;
constexpr double kClipRelease_s = 0.01;
constexpr double kClipHold_s = 3.0;

double UsableSampleRate(double fs)
{
  // NaN fails the first test and infinity the second, so only a positive finite rate is used as
  // given.
  return (fs > 0.0 && fs <= std::numeric_limits<double>::max()) ? fs : GainRider::kFallbackSampleRate;
}

// int(v) truncated, for a count of samples that must stay a valid, non-negative int.
std::int32_t SampleCount(double v)
{
  // The negated test makes NaN give 0, as zero and negatives do; 2.5e9 is limited to 2^30 =
  // 1073741824 before the cast.
  if (!(v > 0.0)) return 0;
  return static_cast<std::int32_t>(std::min(v, kMaxSamples));
}

double DesignFrequency(double f, double fs)
{
  // NaN, zero and negative cut-offs become 1 Hz; at fs = 48000 a 30000 Hz cut-off is designed at
  // 0.499 × 48000 = 23952 Hz.
  if (!(f > 0.0)) f = kLowestDesign_hz;
  if (f >= fs * 0.5) f = fs * kHighestDesignRatio;
  return f;
}

void SetupMeterPeak(PeakEnvelope& peak, double fs)
{
  // A zero attack makes the meter jump straight to each new peak, which it then holds for two
  // seconds (96000 samples at 48000 Hz).
  peak.attack = 0.0;
  peak.release = DecayToTenth(kMeterRelease_s, fs);
  peak.holdLength = SampleCount(kInputHold_s * fs);
}
} // namespace

GainRider::GainRider()
{
  BiquadInit(mHighPassL);
  BiquadInit(mHighPassR);
  BiquadInit(mLowPassL);
  BiquadInit(mLowPassR);
}

LookAheadMemory LookAheadMemory::Make(double fs)
{
  LookAheadMemory memory;
  const std::int32_t capacity = SampleCount(UsableSampleRate(fs) * kLookAhead_s);
  // A ring always holds at least one sample, as DelayRing::Allocate makes it.
  const auto size = static_cast<std::size_t>(std::max(capacity, std::int32_t{1}));
  for (auto& buffer : memory.mBuffers)
  {
    // The trailing () zeroes each buffer, so a swapped-in ring starts silent.
    buffer.reset(new (std::nothrow) double[size]());
    if (!buffer)
    {
      // Without all six rings the engine runs without look-ahead and reports no latency, so that
      // gain and audio stay aligned.
      for (auto& b : memory.mBuffers) b.reset();
      return memory;
    }
  }
  // Set only on success; a failed Make keeps capacity 0 and all six pointers null.
  memory.mCapacity = capacity;
  return memory;
}

void GainRider::Reset(double fs)
{
  LookAheadMemory memory = LookAheadMemory::Make(fs);
  Reset(fs, memory);
}

void GainRider::Reset(double fs, LookAheadMemory& memory)
{
  fs = UsableSampleRate(fs);
  BiquadInit(mHighPassL);
  BiquadInit(mHighPassR);
  BiquadInit(mLowPassL);
  BiquadInit(mLowPassR);

  DelayRing* const rings[] = {&mDelayKeyFilteredL, &mDelayKeyFilteredR, &mDelayKeyL,
                              &mDelayKeyR,         &mDelayMainL,        &mDelayMainR};
  // Make fills either all six buffers or none, so the first one tells whether the set is usable.
  const bool complete = memory.mBuffers[0] != nullptr;
  const std::int32_t capacity = complete ? memory.mCapacity : 0;
  // A capacity of 0 still came with a one-sample buffer, so the ring size is raised to 1.
  const std::int32_t ringSize = complete ? std::max(capacity, std::int32_t{1}) : 0;
  // Swap rewinds each ring and sets its length to the full size; Configure afterwards cuts it to 0
  // when look-ahead is off.
  for (int i = 0; i < LookAheadMemory::kRings; ++i) rings[i]->Swap(memory.mBuffers[i], ringSize);
  // What was swapped out goes back to the caller, which frees it where that is allowed.
  memory.mCapacity = mLookAheadCapacity.load(std::memory_order_relaxed);
  mLookAheadCapacity.store(capacity, std::memory_order_relaxed);

  mKeyDetectorFast.Setup(kFastDetector_s, 0.0, fs);
  mMainDetectorFast.Setup(kFastDetector_s, 0.0, fs);
  mKeyDetectorSlow.Setup(kSlowDetector_s, 0.0, fs);
  mOutputDetectorSlow.Setup(kSlowDetector_s, 0.0, fs);

  // Only value and state are cleared here; attack, release and hold lengths come from Configure.
  for (PeakEnvelope* peak : {&mInputPeakEnvelope, &mOutputPeakEnvelope, &mClipEnvelope})
  {
    peak->value = 0.0;
    peak->state = PeakEnvelope::kIdle;
  }
  mGainFollower.value = 0.0;
  mGainStarts = true;
  mIdleFollower.value = 0.0;
  mTransientFast.value = 0.0;
  mTransientSlow.value = 0.0;

  // Transient followers settle to a thirtieth: the fast one rises in 1 ms, the slow one in 20 ms,
  // and both fall in 200 ms.
  mTransientFast.rise = DecayToThirtieth(0.001, fs);
  mTransientFast.fall = DecayToThirtieth(0.2, fs);
  mTransientSlow.rise = DecayToThirtieth(0.02, fs);
  mTransientSlow.fall = DecayToThirtieth(0.2, fs);
}

void GainRider::Configure(int preFilterMode, double lowCut_hz, double highCut_hz, int lookAheadOn,
                          double attack_ms, double release_ms, double fs)
{
  fs = UsableSampleRate(fs);
  SetFilter(preFilterMode, lowCut_hz, highCut_hz, fs);
  mAttack_ms = attack_ms;
  mRelease_ms = preFilterMode == kPreFilterBass ? kBassRelease_ms : release_ms;
  mSampleRate = fs;

  mKeyDetectorFast.Setup(kFastDetector_s, 0.0, fs);
  mMainDetectorFast.Setup(kFastDetector_s, 0.0, fs);
  mKeyDetectorSlow.Setup(kSlowDetector_s, 0.0, fs);
  mOutputDetectorSlow.Setup(kSlowDetector_s, 0.0, fs);

  SetupMeterPeak(mInputPeakEnvelope, fs);
  SetupMeterPeak(mOutputPeakEnvelope, fs);

  SetAttackRelease(mAttack_ms, mRelease_ms, preFilterMode, fs);

  // Equals DecayToTenth(1.0, fs): a difference shrinks to a tenth in one second, rising or falling
  // alike.
  const double idle = std::pow(10.0, -1.0 / fs);
  mIdleFollower.rise = idle;
  mIdleFollower.fall = idle;

  mClipEnvelope.attack = 0.0;
  mClipEnvelope.release = DecayToTenth(kClipRelease_s, fs);
  mClipEnvelope.holdLength = SampleCount(kClipHold_s * fs);

  mLookAheadOn = lookAheadOn;
  // With look-ahead on, the whole capacity becomes delay and reported latency; off gives 0 and
  // pass-through rings.
  mLookAheadLength.store(lookAheadOn != 0 ? LookAheadCapacity() : 0, std::memory_order_relaxed);
  ApplyLookAheadLength();
}

void GainRider::ApplyLookAheadLength()
{
  const std::int32_t length = mLookAheadLength.load(std::memory_order_relaxed);
  for (DelayRing* ring :
       {&mDelayKeyFilteredL, &mDelayKeyFilteredR, &mDelayKeyL, &mDelayKeyR, &mDelayMainL, &mDelayMainR})
  {
    if (ring->length != length) ring->SetLength(length);
  }
}

void GainRider::SetAttackRelease(double attack_ms, double release_ms, int preFilterMode, double fs)
{
  fs = UsableSampleRate(fs);
  mSampleRate = fs;
  mAttack_ms = attack_ms;
  mRelease_ms = preFilterMode == kPreFilterBass ? kBassRelease_ms : release_ms;
  // A time of 0 gives pow(10, -inf) = 0, so the follower jumps in one sample.
  mReleaseCoefficient = DecayToTenth(mRelease_ms / 1000.0, fs);
  mAttackCoefficient = DecayToTenth(attack_ms / 1000.0, fs);
  // Ten times the attack: a 5 ms attack gives a 50 ms transient rise.
  mTransientRiseCoefficient = DecayToTenth(10.0 * mAttack_ms / 1000.0, fs);
  // The gain rises with the release coefficient and falls with the attack one; setting the rise
  // also drops any pending automatic-release rise.
  SetRiseCoefficient(mReleaseCoefficient);
  mGainFollower.fall = mAttackCoefficient;
}

void GainRider::SetFilter(int preFilterMode, double lowCut_hz, double highCut_hz, double fs)
{
  fs = UsableSampleRate(fs);
  double low_hz = 0.0;
  double high_hz = 0.0;
  switch (preFilterMode)
  {
  case kPreFilterLowCut:
  case kPreFilterHighCut:
  case kPreFilterLowCutHighCut:
    low_hz = lowCut_hz;
    high_hz = highCut_hz;
    break;
  case kPreFilterSpeech:
    low_hz = kSpeechLow_hz;
    high_hz = kSpeechHigh_hz;
    break;
  case kPreFilterVocal:
    low_hz = kVocalLow_hz;
    high_hz = kVocalHigh_hz;
    break;
  case kPreFilterBass:
    low_hz = kBassLow_hz;
    high_hz = kBassHigh_hz;
    break;
  default:
    return; // no band to design; the sections keep their coefficients
  }
  low_hz = DesignFrequency(low_hz, fs);
  high_hz = DesignFrequency(high_hz, fs);
  BiquadDesign(mHighPassL, kBiquadHighPass, low_hz, 0.0, kPreFilterQ, fs);
  BiquadDesign(mHighPassR, kBiquadHighPass, low_hz, 0.0, kPreFilterQ, fs);
  BiquadDesign(mLowPassL, kBiquadLowPass, high_hz, 0.0, kPreFilterQ, fs);
  BiquadDesign(mLowPassR, kBiquadLowPass, high_hz, 0.0, kPreFilterQ, fs);
}
