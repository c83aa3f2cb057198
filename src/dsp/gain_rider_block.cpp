// Block processing of the gain-ride engine. Nothing flows from the gain back to the key path, so a
// block splits into a serial head (pre-filter, detectors), stateless math done over a chunk of
// frames at once (array logarithm, gain computer, array exponential of the release coefficients)
// and a serial tail (gain follower, output, meters). The tail of one chunk runs in the same loop as
// the head of the next. The serial steps take the plain per-sample operations in the same order;
// the stateless math differs from the C library's in the last bits. Meters are published once, as
// they stand after the last frame.
#include "dsp/gain_rider.h"
#include "dsp/vector_math.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

namespace
{
constexpr double kShortestAutoRelease_ms = 10.0;
constexpr double kAutoReleaseSlopeFloor_ms = 11.0;
constexpr double kNeperPerDecade = 2.302585092994046; // ln 10

// Left and right (or two detectors) in one register. Lane-wise IEEE operations in the scalar order
// give the scalar bits.
using Pair = double __attribute__((vector_size(16)));
using PairMask = decltype(Pair{} < Pair{});

Pair Splat(double x)
{
  return Pair{x, x};
}
Pair Load(const double* p)
{
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void Store(double* p, Pair v)
{
  std::memcpy(p, &v, sizeof v);
}
// v where the mask is set, +0 elsewhere.
Pair Keep(Pair v, PairMask mask)
{
  return std::bit_cast<Pair>(std::bit_cast<PairMask>(v) & mask);
}
Pair Abs(Pair v)
{
  return std::bit_cast<Pair>(std::bit_cast<PairMask>(v) & PairMask{INT64_MAX, INT64_MAX});
}
// A sample that is not a finite number reads as silence: one NaN or infinity would otherwise stay in
// the filter and detector states for good.
Pair FiniteOrSilence(Pair v)
{
  return Keep(v, Abs(v) <= Splat(DBL_MAX));
}
Pair Positive(Pair v)
{
  return Keep(v, v > Splat(0.0));
}

// The left and right sections of one pre-filter stage. The engine designs only high- and low-pass
// sections (or leaves them cleared), which all take the plain step.
struct BiquadPair
{
  Pair x1, x2, y1, y2, nb0, nb1, nb2, na1, na2;

  BiquadPair(const Biquad& l, const Biquad& r)
      : x1{l.x1, r.x1}, x2{l.x2, r.x2}, y1{l.y1, r.y1}, y2{l.y2, r.y2}, nb0{l.nb0, r.nb0}, nb1{l.nb1, r.nb1},
        nb2{l.nb2, r.nb2}, na1{l.na1, r.na1}, na2{l.na2, r.na2}
  {
  }

  void StoreTo(Biquad& l, Biquad& r) const
  {
    l.x1 = x1[0], l.x2 = x2[0], l.y1 = y1[0], l.y2 = y2[0];
    r.x1 = x1[1], r.x2 = x2[1], r.y1 = y1[1], r.y2 = y2[1];
  }

  Pair Process(Pair x)
  {
    const Pair offset = Splat(kBiquadOffset);
    const Pair xe = x + offset;
    const Pair ya = nb0 * xe + nb1 * x1 + nb2 * x2 - na1 * y1 - na2 * y2 + offset;
    x2 = x1;
    x1 = xe;
    y2 = y1;
    y1 = ya;
    return ya;
  }
};

// Two level detectors stepped together.
struct DetectorPair
{
  Pair y1, y2, g, scale;

  DetectorPair(const LevelDetector& a, const LevelDetector& b)
      : y1{a.y1, b.y1}, y2{a.y2, b.y2}, g{a.g, b.g}, scale{a.scale, b.scale}
  {
  }

  void StoreTo(LevelDetector& a, LevelDetector& b) const
  {
    a.y1 = y1[0], a.y2 = y2[0];
    b.y1 = y1[1], b.y2 = y2[1];
  }

  // x: the rectified mean of each detector's input pair, offset included.
  void Process(Pair x)
  {
    const Pair u = y1 + g * (x - y2 * Splat(LevelDetector::kFeedback) - y1);
    y1 = Positive(u);
    const Pair v = y2 + g * (u - y2);
    y2 = Positive(v);
  }

  Pair Linear() const { return Splat(LevelDetector::kCalibration) * y2 * scale; }
};
} // namespace

// Everything a block reads from its settings, worked out once.
struct GainRider::Plan
{
  bool sideChain = false;
  bool follow = false;
  bool focus = false;
  bool highPass = false;
  bool lowPass = false;
  bool rides = false; // the gain computer runs (automation Off or Write)
  bool read = false;  // the gain follows the automation
  bool power = false;
  bool autoRelease = false;
  bool bass = false;
  // The common case, processed with its switches fixed: both pre-filter stages on the block's own
  // input, no band subtraction, no transient rule, the gain ridden with automatic release. Every
  // frame then sets the release coefficient and leaves its own automatic-release coefficient
  // pending, which the follower takes exactly when the gain rises.
  bool fixedSwitches = false;
  double threshold_db = 0.0;
  double target_db = 0.0;
  double idleGain = 1.0;
  double minGain_db = 0.0;
  double maxGain_db = 0.0;
  double targetGain = 1.0; // linear values of the target and the gain bounds
  double minGain = 1.0;
  double maxGain = 1.0;
  double outputGain = 1.0;
  double transientThreshold = 0.0;
  double autoReleaseBase_ms = 0.0; // release time is base + slope * level
  double autoReleaseSlope = 0.0;
};

GainRider::Plan GainRider::MakePlan(const Settings& s)
{
  Plan p;
  p.sideChain = s.sideChainMode > kSideChainOff;
  p.follow = s.sideChainMode == kSideChainFollow;
  p.focus = s.filterFocus != 0 && !p.sideChain;
  switch (s.preFilterMode)
  {
  case kPreFilterLowCut:
    p.highPass = true;
    break;
  case kPreFilterHighCut:
    p.lowPass = true;
    break;
  case kPreFilterLowCutHighCut:
  case kPreFilterSpeech:
  case kPreFilterVocal:
  case kPreFilterBass:
    p.highPass = p.lowPass = true;
    break;
  default:
    break;
  }
  p.bass = s.preFilterMode == kPreFilterBass;
  p.rides = s.automationMode == kAutomationOff || s.automationMode == kAutomationWrite;
  p.power = s.power != 0;
  p.read = s.automationMode == kAutomationRead && p.power;
  // "Bass" rides down only: the release comes from the transient rule alone.
  p.autoRelease = s.autoRelease != 0 && !p.bass;
  p.fixedSwitches =
      !p.sideChain && p.highPass && p.lowPass && !p.focus && !p.bass && p.rides && p.power && p.autoRelease;
  p.threshold_db = s.threshold_db;
  p.target_db = s.target_db;
  p.idleGain = mIdleGain.Get(s.idleGain_db, LinearFromDb);
  p.minGain_db = s.minGain_db;
  p.maxGain_db = s.maxGain_db;
  p.targetGain = mTargetGain.Get(s.target_db, LinearFromDb);
  p.minGain = mMinGain.Get(s.minGain_db, LinearFromDb);
  p.maxGain = mMaxGain.Get(s.maxGain_db, LinearFromDb);
  p.outputGain = mOutputGain.Get(s.outputGain_db, LinearFromDb);
  if (p.bass) p.transientThreshold = mTransientThreshold.Get(s.threshold_db, LinearFromDb);
  // Release time falls linearly from the set time at the threshold to 10 ms at the target.
  const double t = std::min(s.threshold_db, s.target_db - 0.1);
  const double R = std::max(mRelease_ms, kAutoReleaseSlopeFloor_ms);
  p.autoReleaseSlope = (kShortestAutoRelease_ms - R) / (s.target_db - t);
  p.autoReleaseBase_ms = kShortestAutoRelease_ms - p.autoReleaseSlope * s.target_db;
  return p;
}

void GainRider::Batch(const Plan& p, Chunk& c, const double* automationGain_db)
{
  const int n = c.frames;
  if (mLookAheadOn != 0)
  {
    // The gain is computed from the undelayed key, so it leads the delayed audio.
    mDelayKeyFilteredL.ProcessInPlace(c.filtered, n, 2);
    mDelayKeyFilteredR.ProcessInPlace(c.filtered + 1, n, 2);
    mDelayKeyL.ProcessInPlace(c.key, n, 2);
    mDelayKeyR.ProcessInPlace(c.key + 1, n, 2);
    mDelayMainL.ProcessInPlace(c.main, n, 2);
    mDelayMainR.ProcessInPlace(c.main + 1, n, 2);
  }

  if (!p.rides)
  {
    for (int j = 0; j < n; ++j)
    {
      c.target[j] = p.read ? mAutomationGain.Get(automationGain_db[j], LinearFromDb) : 1.0;
      c.idle[j] = p.read ? 0.0 : 1.0;
      c.rise[j] = 0;
    }
    return;
  }

  // Plain loops over locals, one job each, so that the compiler can vectorise them (the byte
  // flags written below may alias anything reached through a pointer).
  double level_db[kChunkFrames]; // drives the automatic release
  const double target_db = p.target_db;
  if (p.power)
  {
    // The logarithms of the whole chunk at once, on vectors. The gain itself is a ratio of linear
    // levels (target over key, or key over main), limited by the linear bounds: the exponential of
    // the difference in dB, without the exponential.
    vector_math::ScaledLog(c.keyLevel, level_db, n, kDbPerNeper);
    double target[kChunkFrames];
    if (p.focus && (p.highPass || p.lowPass))
    {
      // The output subtracts the ridden band from the key, which would magnify the last-bit
      // differences of the ratio: the gain comes from its level in dB, as the plain step takes it.
      double d[kChunkFrames];
      if (p.follow)
      {
        vector_math::ScaledLog(c.mainLevel, d, n, kDbPerNeper);
        for (int j = 0; j < n; ++j) d[j] = level_db[j] - d[j];
      }
      else
        for (int j = 0; j < n; ++j) d[j] = target_db - level_db[j];
      const double minGain_db = p.minGain_db, maxGain_db = p.maxGain_db;
      for (int j = 0; j < n; ++j) d[j] = minGain_db > d[j] ? minGain_db : std::min(maxGain_db, d[j]);
      vector_math::ExpOfScaled(d, target, n, kNeperPerDb);
    }
    else
    {
      if (p.follow)
        for (int j = 0; j < n; ++j) target[j] = c.keyLevel[j] / c.mainLevel[j];
      else
      {
        const double targetGain = p.targetGain;
        for (int j = 0; j < n; ++j) target[j] = targetGain / c.keyLevel[j];
      }
      const double minGain = p.minGain, maxGain = p.maxGain;
      for (int j = 0; j < n; ++j) target[j] = minGain > target[j] ? minGain : std::min(maxGain, target[j]);
    }
    const double threshold_db = p.threshold_db, idleGain = p.idleGain;
    double idle[kChunkFrames];
    for (int j = 0; j < n; ++j)
    {
      const bool rides = level_db[j] > threshold_db;
      target[j] = rides ? target[j] : idleGain;
      idle[j] = rides ? 0.0 : 1.0;
      level_db[j] = rides ? level_db[j] : target_db;
    }
    std::copy_n(target, n, c.target);
    std::copy_n(idle, n, c.idle);
  }
  else
  {
    std::fill_n(c.target, n, 1.0);
    std::fill_n(c.idle, n, 1.0);
    std::fill_n(level_db, n, target_db);
  }

  const std::uint8_t rise =
      static_cast<std::uint8_t>((p.power ? kRiseSet : 0) | (p.autoRelease ? kRisePending : 0));
  if (!p.fixedSwitches)
  {
    std::fill_n(c.rise, n, rise);
    std::fill_n(c.riseSet, n, mReleaseCoefficient);
  }
  if (p.bass)
    for (int j = 0; j < n; ++j)
      if (c.transient[j] != 0)
      {
        c.rise[j] = kRiseSet;
        c.riseSet[j] = mTransientRiseCoefficient;
      }
  if (p.autoRelease)
  {
    const double base_ms = p.autoReleaseBase_ms, slope = p.autoReleaseSlope, fs = mSampleRate;
    double exponent[kChunkFrames];
    for (int j = 0; j < n; ++j)
    {
      const double r = base_ms + slope * level_db[j];
      // The exponent of DecayToTenth(r / 1000, fs), as a power of e below.
      exponent[j] = -1.0 / ((r > kShortestAutoRelease_ms ? r : kShortestAutoRelease_ms) / 1000.0 * fs);
    }
    // Every frame's candidate coefficient at once, so that no power sits on the follower's chain.
    vector_math::ExpOfScaled(exponent, c.risePending, n, kNeperPerDecade);
  }
}

void GainRider::ProcessBlock(const double* mainL, const double* mainR, const double* keyL, const double* keyR,
                             double* outL, double* outR, int n, const Settings& settings,
                             const double* automationGain_db)
{
  if (n <= 0) return;
  const Plan p = MakePlan(settings);

  // The common case (Plan::fixedSwitches) is compiled with its switches fixed, so that its loop
  // carries fewer tests, loads and stores.
  const auto run = [&](auto fixedSwitches)
  {
    constexpr bool kFixed = decltype(fixedSwitches)::value;
    const bool sideChain = !kFixed && p.sideChain;
    const bool highPass = kFixed || p.highPass;
    const bool lowPass = kFixed || p.lowPass;
    const bool bassRides = !kFixed && p.bass && p.rides;
    const bool focus = !kFixed && p.focus;
    const double releaseCoefficient = mReleaseCoefficient;
    const bool lookAhead = mLookAheadOn != 0;

    // The serial state lives in locals for the block, where the compiler can keep it in registers.
    BiquadPair highPassSection(mHighPassL, mHighPassR);
    BiquadPair lowPassSection(mLowPassL, mLowPassR);
    DetectorPair fast(mKeyDetectorFast, mMainDetectorFast);
    LevelDetector keySlow = mKeyDetectorSlow;
    PeakEnvelope inputPeak = mInputPeakEnvelope;
    EnvelopeFollower transientFast = mTransientFast;
    EnvelopeFollower transientSlow = mTransientSlow;
    EnvelopeFollower follower = mGainFollower;
    bool risePending = mRisePending;
    double pendingRise = mPendingRise;
    LevelDetector outputSlow = mOutputDetectorSlow;
    PeakEnvelope outputPeak = mOutputPeakEnvelope;
    EnvelopeFollower idle = mIdleFollower;
    PeakEnvelope clip = mClipEnvelope;
    double lastL = 0.0, lastR = 0.0;

    const auto head = [&](int i, int j, Chunk& c) __attribute__((always_inline))
    {
      const Pair m = FiniteOrSilence(Pair{mainL[i], mainR[i]});
      const Pair u = sideChain ? FiniteOrSilence(Pair{keyL[i], keyR[i]}) : m;
      Pair f = u;
      if (highPass) f = highPassSection.Process(f);
      if (lowPass) f = lowPassSection.Process(f);
      Store(c.key + 2 * j, u);
      // Without look-ahead the fixed case reads only the key back.
      if (!kFixed || lookAhead)
      {
        Store(c.filtered + 2 * j, f);
        Store(c.main + 2 * j, m);
      }

      const Pair af = Abs(f);
      const Pair am = Abs(m);
      const Pair x = (Pair{af[0], am[0]} + Pair{af[1], am[1]}) * Splat(0.5) + Splat(LevelDetector::kOffset);
      fast.Process(x);
      keySlow.Process(f[0], f[1]);
      const Pair level = fast.Linear();
      c.keyLevel[j] = level[0];
      c.mainLevel[j] = level[1];
      inputPeak.Process(keySlow.Linear());

      if (bassRides)
      {
        const Pair au = Abs(u);
        const double t = (au[0] + au[1]) * 0.5;
        transientFast.Process(t);
        transientSlow.Process(t);
        const double s = transientSlow.value;
        const double q = transientFast.value;
        const double ratio = s > p.transientThreshold ? 1.0 - std::clamp(s / q, 0.0, 1.0) : 0.0;
        c.transient[j] = ratio > 0.5;
      }
    };

    const auto tail = [&](int i, int j, const Chunk& c) __attribute__((always_inline))
    {
      const double x = std::fabs(c.target[j]);
      if constexpr (kFixed)
      {
        pendingRise = c.risePending[j];
        risePending = !(x > follower.value);
        follower.rise = risePending ? releaseCoefficient : pendingRise;
      }
      else
      {
        const std::uint8_t rise = c.rise[j];
        if (rise & kRiseSet)
        {
          follower.rise = c.riseSet[j];
          risePending = false;
        }
        if (rise & kRisePending)
        {
          risePending = true;
          pendingRise = c.risePending[j];
        }
        // The automatic-release coefficient is taken only once the gain rises.
        const bool take = risePending && x > follower.value;
        follower.rise = take ? pendingRise : follower.rise;
        risePending = risePending && !take;
      }
      const Pair g = Splat(follower.Process(x));

      Pair o;
      if (focus)
      {
        // Only the pre-filter's band is ridden; the rest passes at unity.
        const Pair f = Load(c.filtered + 2 * j);
        o = (Load(c.key + 2 * j) - f) + g * f;
      }
      else
        o = g * Load(sideChain ? c.main + 2 * j : c.key + 2 * j);
      o = o * Splat(p.outputGain);
      lastL = o[0];
      lastR = o[1];
      outL[i] = lastL;
      outR[i] = lastR;

      const bool clipped = std::max(std::fabs(lastL), std::fabs(lastR)) > 1.0;
      outputSlow.Process(lastL, lastR);
      outputPeak.Process(outputSlow.Linear());
      idle.Process(c.idle[j]);
      clip.Process(clipped ? 1.0 : 0.0);
    };

    Chunk* ready = &mChunks[0]; // through head and batch, waiting for the tail
    Chunk* filling = &mChunks[1];
    ready->frames = std::min(n, kChunkFrames);
    for (int j = 0; j < ready->frames; ++j) head(j, j, *ready);
    Batch(p, *ready, automationGain_db);
    int headAt = ready->frames;
    int tailAt = 0;
    while (tailAt < n)
    {
      filling->frames = std::min(n - headAt, kChunkFrames);
      const int both = std::min(filling->frames, ready->frames);
      for (int j = 0; j < both; ++j)
      {
        head(headAt + j, j, *filling);
        tail(tailAt + j, j, *ready);
      }
      for (int j = both; j < filling->frames; ++j) head(headAt + j, j, *filling);
      for (int j = both; j < ready->frames; ++j) tail(tailAt + j, j, *ready);
      tailAt += ready->frames;
      if (filling->frames > 0) Batch(p, *filling, automationGain_db + headAt);
      headAt += filling->frames;
      std::swap(ready, filling);
    }

    highPassSection.StoreTo(mHighPassL, mHighPassR);
    lowPassSection.StoreTo(mLowPassL, mLowPassR);
    fast.StoreTo(mKeyDetectorFast, mMainDetectorFast);
    mKeyDetectorSlow = keySlow;
    mInputPeakEnvelope = inputPeak;
    mTransientFast = transientFast;
    mTransientSlow = transientSlow;
    mGainFollower = follower;
    mRisePending = risePending;
    mPendingRise = pendingRise;
    mOutputDetectorSlow = outputSlow;
    mOutputPeakEnvelope = outputPeak;
    mIdleFollower = idle;
    mClipEnvelope = clip;
    mOutL = lastL;
    mOutR = lastR;

    // The meters as a frame-by-frame run leaves them after the block's last frame.
    mInputLevel_db.StoreLinear(keySlow.Linear());
    mInputPeak_db.StoreLinear(inputPeak.value);
    mOutputLevel_db.StoreLinear(outputSlow.Linear());
    mOutputPeak_db.StoreLinear(outputPeak.value);
    mGain_db.StoreLinear(follower.value);
    mIdleIndicator.store(idle.value, std::memory_order_relaxed);
    mClipIndicator.store(clip.value, std::memory_order_relaxed);
  };
  if (p.fixedSwitches)
    run(std::true_type{});
  else
    run(std::false_type{});
}

void GainRider::ProcessSample(double mainL, double mainR, double keyL, double keyR, const Settings& settings,
                              double automationGain_db)
{
  double outL = 0.0, outR = 0.0;
  ProcessBlock(&mainL, &mainR, &keyL, &keyR, &outL, &outR, 1, settings, &automationGain_db);
}
