// Block processing of the gain-ride engine. Nothing flows from the gain back to the key path, so a
// block splits into segments of up to kSegmentFrames frames, each taken through a serial head
// (pre-filter, detectors), stateless math done over the whole segment at once (array logarithm, gain
// computer, array exponential of the release coefficients) and a serial tail (gain follower, output,
// meters). The tail of one segment runs in the same loop as the head of the next. The serial steps
// take the plain per-sample operations in the same order; the stateless math differs from the C
// library's in the last bits. Meters are published once, as they stand after the last frame.
#include "dsp/gain_rider.h"
#include "dsp/vector_math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#define FERROLUN2_HAS_AVX2_PATH 1
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
constexpr double kShortestAutoRelease_ms = 10.0;
constexpr double kAutoReleaseSlopeFloor_ms = 11.0;
constexpr double kNeperPerDecade = 2.302585092994046; // ln 10

// Left and right in one register, or the four level detectors in one (two on the baseline path).
// Lane-wise IEEE operations in the scalar order give the scalar bits whatever the width.
using Pair = double __attribute__((vector_size(16)));
using Quad = double __attribute__((vector_size(32)));
template <typename V>
using MaskOf = decltype(V{} < V{});

template <typename V>
[[gnu::always_inline]] inline V Splat(double x)
{
  return V{} + x;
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
template <typename V>
[[gnu::always_inline]] inline V Keep(V v, MaskOf<V> mask)
{
  return std::bit_cast<V>(std::bit_cast<MaskOf<V>>(v) & mask);
}
// a where the mask is set, b elsewhere.
template <typename V>
[[gnu::always_inline]] inline V Select(MaskOf<V> mask, V a, V b)
{
  return std::bit_cast<V>((std::bit_cast<MaskOf<V>>(a) & mask) | (std::bit_cast<MaskOf<V>>(b) & ~mask));
}
template <typename V>
[[gnu::always_inline]] inline V Abs(V v)
{
  return std::bit_cast<V>(std::bit_cast<MaskOf<V>>(v) & (MaskOf<V>{} + INT64_MAX));
}
// A sample that is not a number, or lies beyond GainRider::kLargestSample, reads as silence: a NaN or
// an infinity would stay in the filter and detector states for good, and a huge finite sample would
// overflow them to one. (The compare is false for a NaN.)
Pair UsableOrSilence(Pair v)
{
  return Keep(v, Abs(v) <= Splat<Pair>(GainRider::kLargestSample));
}
// v where it is above zero, +0 elsewhere (NaN included): what MAXPD gives with zero as its second
// operand, in one instruction on the detectors' chain instead of a compare and a mask.
template <typename V>
[[gnu::always_inline]] inline V Positive(V v)
{
  return Keep(v, v > Splat<V>(0.0));
}
#ifdef __SSE2__
[[gnu::always_inline]] inline Pair Positive(Pair v)
{
  return _mm_max_pd(v, _mm_setzero_pd());
}
#endif
#if defined(FERROLUN2_HAS_AVX2_PATH) && !defined(__clang__)
// Reached only from the AVX2 path. The intrinsic would need its caller compiled for AVX, which the
// loop body shared by both paths is not. (clang checks the operand against the function the asm is
// written in, so its builds take the compare and mask, with the same result.)
[[gnu::always_inline]] inline Quad Positive(Quad v)
{
  Quad r;
  asm("vmaxpd %2, %1, %0" : "=x"(r) : "x"(v), "x"(Quad{}));
  return r;
}
#endif

// Four lanes held as two pairs, for the baseline path: there a four-lane GCC vector would be
// compared lane by lane in scalar code.
struct PairOfPairs
{
  Pair lo, hi;
  double operator[](int i) const { return i < 2 ? lo[i] : hi[i - 2]; }
};
struct PairOfPairsMask
{
  MaskOf<Pair> lo, hi;
};
PairOfPairs operator+(PairOfPairs a, PairOfPairs b)
{
  return {a.lo + b.lo, a.hi + b.hi};
}
PairOfPairs operator-(PairOfPairs a, PairOfPairs b)
{
  return {a.lo - b.lo, a.hi - b.hi};
}
PairOfPairs operator*(PairOfPairs a, PairOfPairs b)
{
  return {a.lo * b.lo, a.hi * b.hi};
}
template <>
PairOfPairs Splat<PairOfPairs>(double x)
{
  return {Splat<Pair>(x), Splat<Pair>(x)};
}
PairOfPairs Positive(PairOfPairs v)
{
  return {Positive(v.lo), Positive(v.hi)};
}
PairOfPairs Select(PairOfPairsMask mask, PairOfPairs a, PairOfPairs b)
{
  return {Select(mask.lo, a.lo, b.lo), Select(mask.hi, a.hi, b.hi)};
}

// Four lanes in the widest registers a path has.
template <vector_math::Path kPath>
struct FourLanes
{
  using V = PairOfPairs;
  using Mask = PairOfPairsMask;
  static V Make(double a, double b, double c, double d) { return {Pair{a, b}, Pair{c, d}}; }
  static Mask MakeMask(bool a, bool b, bool c, bool d)
  {
    return {MaskOf<Pair>{-a, -b}, MaskOf<Pair>{-c, -d}};
  }
  static V Join(Pair lo, Pair hi) { return {lo, hi}; }
  static Pair Low(V v) { return v.lo; }
  static Pair High(V v) { return v.hi; }
};
template <>
struct FourLanes<vector_math::Path::kAvx2>
{
  using V = Quad;
  using Mask = MaskOf<Quad>;
  static V Make(double a, double b, double c, double d) { return V{a, b, c, d}; }
  static Mask MakeMask(bool a, bool b, bool c, bool d) { return Mask{-a, -b, -c, -d}; }
  static V Join(Pair lo, Pair hi) { return __builtin_shufflevector(lo, hi, 0, 1, 2, 3); }
  static Pair Low(V v) { return __builtin_shufflevector(v, v, 0, 1); }
  static Pair High(V v) { return __builtin_shufflevector(v, v, 2, 3); }
};

// Pre-filter sections stepped lane by lane. The engine designs only high- and low-pass sections (or
// leaves them cleared), which all take the plain step.
template <typename V>
struct BiquadLanes
{
  V x1, x2, y1, y2, nb0, nb1, nb2, na1, na2;

  [[gnu::always_inline]] V Process(V x)
  {
    const V offset = Splat<V>(kBiquadOffset);
    const V xe = x + offset;
    const V ya = nb0 * xe + nb1 * x1 + nb2 * x2 - na1 * y1 - na2 * y2 + offset;
    x2 = x1;
    x1 = xe;
    y2 = y1;
    y1 = ya;
    return ya;
  }
};

// The left and right sections of one pre-filter stage.
struct BiquadPair : BiquadLanes<Pair>
{
  BiquadPair(const Biquad& l, const Biquad& r)
      : BiquadLanes<Pair>{{l.x1, r.x1},   {l.x2, r.x2},   {l.y1, r.y1},   {l.y2, r.y2},  {l.nb0, r.nb0},
                          {l.nb1, r.nb1}, {l.nb2, r.nb2}, {l.na1, r.na1}, {l.na2, r.na2}}
  {
  }

  void StoreTo(Biquad& l, Biquad& r) const
  {
    l.x1 = x1[0], l.x2 = x2[0], l.y1 = y1[0], l.y2 = y2[0];
    r.x1 = x1[1], r.x2 = x2[1], r.y1 = y1[1], r.y2 = y2[1];
  }
};

// Both pre-filter stages, left and right, stepped together: {high-pass L, R, low-pass L, R}. The
// low-pass stage runs a frame behind, on the high-pass output of the step before.
template <vector_math::Path kPath>
struct BiquadQuad : BiquadLanes<typename FourLanes<kPath>::V>
{
  using Lanes = FourLanes<kPath>;
  using V = typename Lanes::V;
  using Base = BiquadLanes<V>;
  using Base::x1, Base::x2, Base::y1, Base::y2;

  BiquadQuad(const Biquad& hl, const Biquad& hr, const Biquad& ll, const Biquad& lr)
      : Base{Lanes::Make(hl.x1, hr.x1, ll.x1, lr.x1),     Lanes::Make(hl.x2, hr.x2, ll.x2, lr.x2),
             Lanes::Make(hl.y1, hr.y1, ll.y1, lr.y1),     Lanes::Make(hl.y2, hr.y2, ll.y2, lr.y2),
             Lanes::Make(hl.nb0, hr.nb0, ll.nb0, lr.nb0), Lanes::Make(hl.nb1, hr.nb1, ll.nb1, lr.nb1),
             Lanes::Make(hl.nb2, hr.nb2, ll.nb2, lr.nb2), Lanes::Make(hl.na1, hr.na1, ll.na1, lr.na1),
             Lanes::Make(hl.na2, hr.na2, ll.na2, lr.na2)}
  {
  }

  void StoreTo(Biquad& hl, Biquad& hr, Biquad& ll, Biquad& lr) const
  {
    Biquad* const sections[] = {&hl, &hr, &ll, &lr};
    for (int i = 0; i < 4; ++i)
    {
      sections[i]->x1 = x1[i], sections[i]->x2 = x2[i];
      sections[i]->y1 = y1[i], sections[i]->y2 = y2[i];
    }
  }

  using Base::Process;

  // One stage only (the high-pass one if highPass); the other keeps its state.
  [[gnu::always_inline]] V Process(V x, bool highPass)
  {
    const auto lanes = Lanes::MakeMask(highPass, highPass, !highPass, !highPass);
    const V kept[] = {x1, x2, y1, y2};
    const V ya = Process(x);
    x1 = Select(lanes, x1, kept[0]);
    x2 = Select(lanes, x2, kept[1]);
    y1 = Select(lanes, y1, kept[2]);
    y2 = Select(lanes, y2, kept[3]);
    return ya;
  }
};

// The engine's four level detectors stepped together. The key's fast and slow ones and the main's
// fast one belong to the head of a frame, the output's to its tail; a loop that runs one of the two
// steps only its lanes.
constexpr int kKeyFast = 0;
constexpr int kKeySlow = 1;
constexpr int kMainFast = 2;
constexpr int kOutputSlow = 3;

template <vector_math::Path kPath>
struct DetectorQuad
{
  using Lanes = FourLanes<kPath>;
  using V = typename Lanes::V;
  V y1, y2, g, scale;

  DetectorQuad(const LevelDetector& keyFast, const LevelDetector& keySlow, const LevelDetector& mainFast,
               const LevelDetector& outputSlow)
      : y1{Lanes::Make(keyFast.y1, keySlow.y1, mainFast.y1, outputSlow.y1)}, y2{Lanes::Make(
                                                                                 keyFast.y2, keySlow.y2,
                                                                                 mainFast.y2, outputSlow.y2)},
        g{Lanes::Make(keyFast.g, keySlow.g, mainFast.g, outputSlow.g)}, scale{Lanes::Make(
                                                                            keyFast.scale, keySlow.scale,
                                                                            mainFast.scale, outputSlow.scale)}
  {
  }

  void StoreTo(LevelDetector& keyFast, LevelDetector& keySlow, LevelDetector& mainFast,
               LevelDetector& outputSlow) const
  {
    keyFast.y1 = y1[kKeyFast], keyFast.y2 = y2[kKeyFast];
    keySlow.y1 = y1[kKeySlow], keySlow.y2 = y2[kKeySlow];
    mainFast.y1 = y1[kMainFast], mainFast.y2 = y2[kMainFast];
    outputSlow.y1 = y1[kOutputSlow], outputSlow.y2 = y2[kOutputSlow];
  }

  // left, right: each detector's input pair, rectified.
  [[gnu::always_inline]] void Process(V left, V right)
  {
    const V x = (left + right) * Splat<V>(0.5) + Splat<V>(LevelDetector::kOffset);
    const V u = y1 + g * (x - y2 * Splat<V>(LevelDetector::kFeedback) - y1);
    y1 = Positive(u);
    const V v = y2 + g * (u - y2);
    y2 = Positive(v);
  }

  // The same for the lanes set in the mask; the others keep their state.
  [[gnu::always_inline]] void Process(V left, V right, typename Lanes::Mask lanes)
  {
    const V kept1 = y1, kept2 = y2;
    Process(left, right);
    y1 = Select(lanes, y1, kept1);
    y2 = Select(lanes, y2, kept2);
  }

  [[gnu::always_inline]] V Linear() const { return Splat<V>(LevelDetector::kCalibration) * y2 * scale; }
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

// The block loop, compiled once per processor path: the same source, so the same operations in the
// same order (no fused multiply-add on any path), only wider registers where the processor has them.
struct GainRider::BlockLoop
{
  struct Io
  {
    const double *mainL, *mainR, *keyL, *keyR;
    double *outL, *outR;
    int n;
    const double* automationGain_db;
  };

  template <vector_math::Path kPath>
  [[gnu::always_inline]] static inline void Batch(GainRider& r, const Plan& p, Segment& seg,
                                                  const double* automationGain_db);
  template <bool kFixed, vector_math::Path kPath>
  [[gnu::always_inline]] static inline void Run(GainRider& r, const Plan& p, const Io& io);

  template <bool kFixed>
  static void Baseline(GainRider& r, const Plan& p, const Io& io)
  {
    Run<kFixed, vector_math::Path::kBaseline>(r, p, io);
  }
#ifdef FERROLUN2_HAS_AVX2_PATH
  template <bool kFixed>
  __attribute__((target("avx2"))) static void Avx2(GainRider& r, const Plan& p, const Io& io)
  {
    Run<kFixed, vector_math::Path::kAvx2>(r, p, io);
  }
#endif
};

template <vector_math::Path kPath>
void GainRider::BlockLoop::Batch(GainRider& r, const Plan& p, Segment& seg, const double* automationGain_db)
{
  const int n = seg.frames;
  if (r.mLookAheadOn != 0)
  {
    // The gain is computed from the undelayed key, so it leads the delayed audio.
    r.mDelayKeyFilteredL.ProcessInPlace(seg.filtered, n, 2);
    r.mDelayKeyFilteredR.ProcessInPlace(seg.filtered + 1, n, 2);
    r.mDelayKeyL.ProcessInPlace(seg.key, n, 2);
    r.mDelayKeyR.ProcessInPlace(seg.key + 1, n, 2);
    r.mDelayMainL.ProcessInPlace(seg.main, n, 2);
    r.mDelayMainR.ProcessInPlace(seg.main + 1, n, 2);
  }

  if (!p.rides)
  {
    for (int j = 0; j < n; ++j)
    {
      seg.target[j] = p.read ? r.mAutomationGain.Get(automationGain_db[j], LinearFromDb) : 1.0;
      seg.idle[j] = p.read ? 0.0 : 1.0;
      seg.rise[j] = 0;
    }
    return;
  }

  // Plain loops over locals, one job each, so that the compiler can vectorise them (the byte
  // flags written below may alias anything reached through a pointer).
  double level_db[kSegmentFrames]; // drives the automatic release
  const double target_db = p.target_db;
  if (p.power)
  {
    // The logarithms of the whole segment at once, on vectors. The gain itself is a ratio of linear
    // levels (target over key, or key over main), limited by the linear bounds: the exponential of
    // the difference in dB, without the exponential.
    vector_math::ScaledLog(seg.keyLevel, level_db, n, kDbPerNeper, kPath);
    double target[kSegmentFrames];
    if (p.focus && (p.highPass || p.lowPass))
    {
      // The output subtracts the ridden band from the key, which would magnify the last-bit
      // differences of the ratio: the gain comes from its level in dB, as the plain step takes it.
      double d[kSegmentFrames];
      if (p.follow)
      {
        vector_math::ScaledLog(seg.mainLevel, d, n, kDbPerNeper, kPath);
        for (int j = 0; j < n; ++j) d[j] = level_db[j] - d[j];
      }
      else
        for (int j = 0; j < n; ++j) d[j] = target_db - level_db[j];
      const double minGain_db = p.minGain_db, maxGain_db = p.maxGain_db;
      for (int j = 0; j < n; ++j) d[j] = minGain_db > d[j] ? minGain_db : std::min(maxGain_db, d[j]);
      vector_math::ExpOfScaled(d, target, n, kNeperPerDb, kPath);
    }
    else
    {
      if (p.follow)
        for (int j = 0; j < n; ++j) target[j] = seg.keyLevel[j] / seg.mainLevel[j];
      else
      {
        const double targetGain = p.targetGain;
        for (int j = 0; j < n; ++j) target[j] = targetGain / seg.keyLevel[j];
      }
      const double minGain = p.minGain, maxGain = p.maxGain;
      for (int j = 0; j < n; ++j) target[j] = minGain > target[j] ? minGain : std::min(maxGain, target[j]);
    }
    const double threshold_db = p.threshold_db, idleGain = p.idleGain;
    double idle[kSegmentFrames];
    for (int j = 0; j < n; ++j)
    {
      const bool rides = level_db[j] > threshold_db;
      target[j] = rides ? target[j] : idleGain;
      idle[j] = rides ? 0.0 : 1.0;
      level_db[j] = rides ? level_db[j] : target_db;
    }
    std::copy_n(target, n, seg.target);
    std::copy_n(idle, n, seg.idle);
  }
  else
  {
    std::fill_n(seg.target, n, 1.0);
    std::fill_n(seg.idle, n, 1.0);
    std::fill_n(level_db, n, target_db);
  }

  const std::uint8_t rise =
      static_cast<std::uint8_t>((p.power ? kRiseSet : 0) | (p.autoRelease ? kRisePending : 0));
  if (!p.fixedSwitches)
  {
    std::fill_n(seg.rise, n, rise);
    std::fill_n(seg.riseSet, n, r.mReleaseCoefficient);
  }
  if (p.bass)
    for (int j = 0; j < n; ++j)
      if (seg.transient[j] != 0)
      {
        seg.rise[j] = kRiseSet;
        seg.riseSet[j] = r.mTransientRiseCoefficient;
      }
  if (p.autoRelease)
  {
    const double base_ms = p.autoReleaseBase_ms, slope = p.autoReleaseSlope;
    // The exponent of DecayToTenth(t / 1000, fs) is -1 / (t / 1000 * fs), as a power of ten: one
    // division per frame, by the release time.
    const double perMs = -1000.0 / r.mSampleRate;
    double exponent[kSegmentFrames];
    for (int j = 0; j < n; ++j)
    {
      const double t = base_ms + slope * level_db[j];
      exponent[j] = perMs / (t > kShortestAutoRelease_ms ? t : kShortestAutoRelease_ms);
    }
    // Every frame's candidate coefficient at once, so that no power sits on the follower's chain.
    vector_math::ExpOfScaled(exponent, seg.risePending, n, kNeperPerDecade, kPath);
  }
}

template <bool kFixed, vector_math::Path kPath>
void GainRider::BlockLoop::Run(GainRider& r, const Plan& p, const Io& io)
{
  const bool sideChain = !kFixed && p.sideChain;
  const bool highPass = kFixed || p.highPass;
  const bool lowPass = kFixed || p.lowPass;
  const bool bassRides = !kFixed && p.bass && p.rides;
  const bool focus = !kFixed && p.focus;
  const double releaseCoefficient = r.mReleaseCoefficient;
  const bool lookAhead = r.mLookAheadOn != 0;
  const int n = io.n;
  // In locals, so that the loop need not reload them after every store of a sample.
  const double* const mainL = io.mainL;
  const double* const mainR = io.mainR;
  const double* const keyL = io.keyL;
  const double* const keyR = io.keyR;
  double* const outL = io.outL;
  double* const outR = io.outR;

  // The serial state lives in locals for the block, where the compiler can keep it in registers.
  // With four-lane registers the fixed case runs both pre-filter stages in one, the low-pass stage a
  // frame behind, so that its head finishes a frame one step after taking it in (kLag). (Held as
  // pairs, the baseline path's registers would not hold that state.)
  constexpr bool kSkewed = kFixed && kPath == vector_math::Path::kAvx2;
  constexpr int kLag = kSkewed ? 1 : 0;
  BiquadPair highPassSection(r.mHighPassL, r.mHighPassR);
  BiquadPair lowPassSection(r.mLowPassL, r.mLowPassR);
  BiquadQuad<kPath> sections(r.mHighPassL, r.mHighPassR, r.mLowPassL, r.mLowPassR);
  Pair highPassed{};  // the high-pass output waiting for the low-pass stage
  Pair pendingMain{}; // rectified main of the frame in the pre-filter
  using Lanes = FourLanes<kPath>;
  DetectorQuad<kPath> detectors(r.mKeyDetectorFast, r.mKeyDetectorSlow, r.mMainDetectorFast,
                                r.mOutputDetectorSlow);
  PeakEnvelope inputPeak = r.mInputPeakEnvelope;
  EnvelopeFollower transientFast = r.mTransientFast;
  EnvelopeFollower transientSlow = r.mTransientSlow;
  EnvelopeFollower follower = r.mGainFollower;
  bool risePending = r.mRisePending;
  double pendingRise = r.mPendingRise;
  PeakEnvelope outputPeak = r.mOutputPeakEnvelope;
  EnvelopeFollower idle = r.mIdleFollower;
  PeakEnvelope clip = r.mClipEnvelope;
  Pair last{0.0, 0.0};

  // Step s of a segment pair: the head takes frame s of headSeg in (`in`) and finishes frame s - kLag
  // (`out`: key and main detectors, key level); the tail (`tail`) rides frame s of tailSeg (gain
  // follower, output, output detector and meters); the four detectors take one step. Each flag is a
  // run-time bool or, in the hot loop, std::true_type.
  const auto step = [&](auto in, auto out, auto tail, int s, Segment& headSeg, int headAt,
                        const Segment& tailSeg, int tailAt) __attribute__((always_inline))
  {
    Pair af{}, am{}, ao{};
    if constexpr (kSkewed)
    {
      if (in || out)
      {
        Pair m{};
        if (in)
        {
          m = UsableOrSilence(Pair{mainL[headAt + s], mainR[headAt + s]});
          Store(headSeg.key + 2 * s, m);
          // Without look-ahead the fixed case reads only the key back.
          if (lookAhead) Store(headSeg.main + 2 * s, m);
        }
        // The high-pass stage takes frame s, the low-pass stage frame s - 1.
        const auto x = Lanes::Join(m, highPassed);
        const auto y = in && out ? sections.Process(x) : sections.Process(x, in);
        if (out)
        {
          const Pair f = Lanes::High(y);
          af = Abs(f);
          am = pendingMain;
          if (lookAhead) Store(headSeg.filtered + 2 * (s - 1), f);
        }
        if (in)
        {
          highPassed = Lanes::Low(y);
          pendingMain = Abs(m);
        }
      }
    }
    else if (in)
    {
      const int i = headAt + s;
      const Pair m = UsableOrSilence(Pair{mainL[i], mainR[i]});
      const Pair u = sideChain ? UsableOrSilence(Pair{keyL[i], keyR[i]}) : m;
      Pair f = u;
      if (highPass) f = highPassSection.Process(f);
      if (lowPass) f = lowPassSection.Process(f);
      Store(headSeg.key + 2 * s, u);
      // Without look-ahead the fixed case reads only the key back.
      if (!kFixed || lookAhead)
      {
        Store(headSeg.filtered + 2 * s, f);
        Store(headSeg.main + 2 * s, m);
      }
      af = Abs(f);
      am = Abs(m);

      if (bassRides)
      {
        const Pair au = Abs(u);
        const double t = (au[0] + au[1]) * 0.5;
        transientFast.Process(t);
        transientSlow.Process(t);
        const double sl = transientSlow.value;
        const double q = transientFast.value;
        const double ratio = sl > p.transientThreshold ? 1.0 - std::clamp(sl / q, 0.0, 1.0) : 0.0;
        headSeg.transient[s] = ratio > 0.5;
      }
    }

    bool clipped = false;
    if (tail)
    {
      const double x = std::fabs(tailSeg.target[s]);
      if constexpr (kFixed)
      {
        pendingRise = tailSeg.risePending[s];
        risePending = !(x > follower.value);
        follower.rise = risePending ? releaseCoefficient : pendingRise;
      }
      else
      {
        const std::uint8_t rise = tailSeg.rise[s];
        if (rise & kRiseSet)
        {
          follower.rise = tailSeg.riseSet[s];
          risePending = false;
        }
        if (rise & kRisePending)
        {
          risePending = true;
          pendingRise = tailSeg.risePending[s];
        }
        // The automatic-release coefficient is taken only once the gain rises.
        const bool take = risePending && x > follower.value;
        follower.rise = take ? pendingRise : follower.rise;
        risePending = risePending && !take;
      }
      const Pair g = Splat<Pair>(follower.Process(x));

      Pair o;
      if (focus)
      {
        // Only the pre-filter's band is ridden; the rest passes at unity.
        const Pair f = Load(tailSeg.filtered + 2 * s);
        o = (Load(tailSeg.key + 2 * s) - f) + g * f;
      }
      else
        o = g * Load(sideChain ? tailSeg.main + 2 * s : tailSeg.key + 2 * s);
      last = o * Splat<Pair>(p.outputGain);
      outL[tailAt + s] = last[0];
      outR[tailAt + s] = last[1];
      ao = Abs(last);
      clipped = std::max(ao[0], ao[1]) > 1.0;
    }

    // The lanes of a part that does not run are masked. They take another lane's input rather than a
    // constant, which the compiler would insert with an instruction valgrind cannot run.
    if (!tail) ao = am;
    if (!out) af = am = ao;
    const auto left = Lanes::Make(af[0], af[0], am[0], ao[0]);
    const auto right = Lanes::Make(af[1], af[1], am[1], ao[1]);
    if (out && tail)
      detectors.Process(left, right);
    else
      detectors.Process(left, right, Lanes::MakeMask(out, out, out, tail));
    const auto level = detectors.Linear();

    if (out)
    {
      headSeg.keyLevel[s - kLag] = level[kKeyFast];
      headSeg.mainLevel[s - kLag] = level[kMainFast];
      inputPeak.Process(level[kKeySlow]);
    }
    if (tail)
    {
      outputPeak.Process(level[kOutputSlow]);
      idle.Process(tailSeg.idle[s]);
      clip.Process(clipped ? 1.0 : 0.0);
    }
  };
  constexpr std::true_type kYes;

  // A head of F frames takes F + kLag steps; the tail of the segment before runs alongside. The steps
  // where all three run are the hot loop; the few others (a segment's first and last, blocks' ends)
  // take run-time flags.
  const auto segmentPair = [&](Segment & headSeg, int headAt, int heads, const Segment& tailSeg, int tailAt,
                               int tails) __attribute__((always_inline))
  {
    const int steps = std::max(heads > 0 ? heads + kLag : 0, tails);
    const int hotEnd = std::min(heads, tails);
    const auto cold = [&](int s) __attribute__((always_inline))
    {
      step(s < heads, s >= kLag && s < heads + kLag, s < tails, s, headSeg, headAt, tailSeg, tailAt);
    };
    int s = 0;
    for (; s < kLag && s < steps; ++s) cold(s);
    for (; s < hotEnd; ++s) step(kYes, kYes, kYes, s, headSeg, headAt, tailSeg, tailAt);
    for (; s < steps; ++s) cold(s);
  };

  Segment* ready = &r.mSegments[0]; // through head and batch, waiting for the tail
  Segment* filling = &r.mSegments[1];
  ready->frames = std::min(n, kSegmentFrames);
  segmentPair(*ready, 0, ready->frames, *filling, 0, 0);
  Batch<kPath>(r, p, *ready, io.automationGain_db);
  if (r.mGainStarts)
  {
    // The first frame after a reset: the gain starts where that frame asks it to be, not at silence.
    follower.value = std::fabs(ready->target[0]);
    r.mGainStarts = false;
  }
  int headAt = ready->frames;
  int tailAt = 0;
  while (tailAt < n)
  {
    filling->frames = std::min(n - headAt, kSegmentFrames);
    segmentPair(*filling, headAt, filling->frames, *ready, tailAt, ready->frames);
    tailAt += ready->frames;
    if (filling->frames > 0) Batch<kPath>(r, p, *filling, io.automationGain_db + headAt);
    headAt += filling->frames;
    std::swap(ready, filling);
  }

  if constexpr (kSkewed)
    sections.StoreTo(r.mHighPassL, r.mHighPassR, r.mLowPassL, r.mLowPassR);
  else
  {
    highPassSection.StoreTo(r.mHighPassL, r.mHighPassR);
    lowPassSection.StoreTo(r.mLowPassL, r.mLowPassR);
  }
  detectors.StoreTo(r.mKeyDetectorFast, r.mKeyDetectorSlow, r.mMainDetectorFast, r.mOutputDetectorSlow);
  r.mInputPeakEnvelope = inputPeak;
  r.mTransientFast = transientFast;
  r.mTransientSlow = transientSlow;
  r.mGainFollower = follower;
  r.mRisePending = risePending;
  r.mPendingRise = pendingRise;
  r.mOutputPeakEnvelope = outputPeak;
  r.mIdleFollower = idle;
  r.mClipEnvelope = clip;
  r.mOutL = last[0];
  r.mOutR = last[1];

  // The meters as a frame-by-frame run leaves them after the block's last frame.
  const auto level = detectors.Linear();
  r.mInputLevel_db.StoreLinear(level[kKeySlow]);
  r.mInputPeak_db.StoreLinear(inputPeak.value);
  r.mOutputLevel_db.StoreLinear(level[kOutputSlow]);
  r.mOutputPeak_db.StoreLinear(outputPeak.value);
  r.mGain_db.StoreLinear(follower.value);
  r.mIdleIndicator.store(idle.value, std::memory_order_relaxed);
  r.mClipIndicator.store(clip.value, std::memory_order_relaxed);
}

void GainRider::ProcessBlock(const double* mainL, const double* mainR, const double* keyL, const double* keyR,
                             double* outL, double* outR, int n, const Settings& settings,
                             const double* automationGain_db)
{
  if (n <= 0) return;
  const Plan p = MakePlan(settings);
  const BlockLoop::Io io{mainL, mainR, keyL, keyR, outL, outR, n, automationGain_db};
  // The common case (Plan::fixedSwitches) is compiled with its switches fixed, so that its loop
  // carries fewer tests, loads and stores.
#ifdef FERROLUN2_HAS_AVX2_PATH
  if (mPath == vector_math::Path::kAvx2)
  {
    if (p.fixedSwitches)
      BlockLoop::Avx2<true>(*this, p, io);
    else
      BlockLoop::Avx2<false>(*this, p, io);
    return;
  }
#endif
  if (p.fixedSwitches)
    BlockLoop::Baseline<true>(*this, p, io);
  else
    BlockLoop::Baseline<false>(*this, p, io);
}

void GainRider::ProcessSample(double mainL, double mainR, double keyL, double keyR, const Settings& settings,
                              double automationGain_db)
{
  double outL = 0.0, outR = 0.0;
  ProcessBlock(&mainL, &mainR, &keyL, &keyR, &outL, &outR, 1, settings, &automationGain_db);
}
