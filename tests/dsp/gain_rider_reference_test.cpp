// The engine caches coefficients, computes logarithms and exponentials over arrays, processes
// blocks and publishes meters as linear values, once per block. Frame by frame its key path (input
// meters) gives the plain algorithm's bits in every mode, and so does everything where the gain
// needs no logarithm or exponential of the key; in blocks of any size it stays within tight
// tolerances of the plain algorithm and gives the same 32-bit output.

#include "dsp/gain_rider.h"
#include "reference_rider.h"
#include "rider_harness.h"
#include "test_signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace
{
struct Scenario
{
  std::string name;
  RideSettings settings;
  double fs = 48000.0;
  bool scripted = false; // change settings while running
  // The gain needs no logarithm or exponential of the key level (automation read, power off): every
  // value keeps the plain per-sample bits.
  bool sameBits = false;
};

void PrintTo(const Scenario& s, std::ostream* os)
{
  *os << s.name;
}

RideSettings With(auto change)
{
  RideSettings s;
  change(s);
  return s;
}

// Changes settings while a ride runs, as a host would: at fixed moments, and every frame in Read
// mode. Both engines get the same reconfiguration calls.
constexpr double kScriptMoments_s[] = {0.6, 0.9, 1.1, 1.3, 1.6, 2.0, 2.2, 2.25, 2.3, 2.35, 2.4, 2.6};

template <typename Plain>
void RunScript(RideSettings& s, std::size_t i, double fs, GainRider& engine, Plain& plain)
{
  const auto at = [fs](double seconds) { return static_cast<std::size_t>(seconds * fs); };
  if (i == at(0.6)) s.automationMode = GainRider::kAutomationRead;
  if (s.automationMode == GainRider::kAutomationRead)
    s.automationGain_db = -9.0 + 8.0 * std::sin(static_cast<double>(i) * 0.0007);
  if (i == at(0.9)) s.automationMode = GainRider::kAutomationWrite;
  if (i == at(1.1)) s.power = 0;
  if (i == at(1.3))
  {
    s.power = 1;
    s.attack_ms = 30.0;
    s.release_ms = 500.0;
    engine.SetAttackRelease(s.attack_ms, s.release_ms, s.preFilter, fs);
    plain.SetAttackRelease(s.attack_ms, s.release_ms, s.preFilter, fs);
  }
  if (i == at(1.6))
  {
    s.lookAhead = 1 - s.lookAhead;
    engine.Configure(s.preFilter, s.lowCut_hz, s.highCut_hz, s.lookAhead, s.attack_ms, s.release_ms, fs);
    plain.Configure(s.preFilter, s.lowCut_hz, s.highCut_hz, s.lookAhead, s.attack_ms, s.release_ms, fs);
  }
  if (i == at(2.0))
  {
    s.preFilter = s.preFilter == GainRider::kPreFilterVocal ? GainRider::kPreFilterLowCutHighCut
                                                            : GainRider::kPreFilterVocal;
    s.lowCut_hz = 250.0;
    s.highCut_hz = 2500.0;
    engine.SetFilter(s.preFilter, s.lowCut_hz, s.highCut_hz, fs);
    plain.SetFilter(s.preFilter, s.lowCut_hz, s.highCut_hz, fs);
    engine.SetAttackRelease(s.attack_ms, s.release_ms, s.preFilter, fs);
    plain.SetAttackRelease(s.attack_ms, s.release_ms, s.preFilter, fs);
  }
  // Modes that read back what the look-ahead delayed while they were off: the main input, then the
  // filtered key.
  if (i == at(2.2) && s.sideChainMode == GainRider::kSideChainOff) s.sideChainMode = GainRider::kSideChainFix;
  if (i == at(2.25) && s.sideChainMode == GainRider::kSideChainFix)
    s.sideChainMode = GainRider::kSideChainOff;
  if (i == at(2.3)) s.filterFocus = 1;
  if (i == at(2.35)) s.filterFocus = 0;
  if (i == at(2.4)) s.autoRelease = 1 - s.autoRelease;
  if (i == at(2.6)) s.outputGain_db = 4.5;
}

class MatchesReference : public ::testing::TestWithParam<Scenario>
{
};

// Same bits, NaN included; the message shows both values.
::testing::AssertionResult SameBits(const char* what, double engine, double reference)
{
  if (std::bit_cast<std::uint64_t>(engine) == std::bit_cast<std::uint64_t>(reference))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": engine " << engine << " reference " << reference
                                       << " (differ by " << engine - reference << ")";
}

TEST_P(MatchesReference, BitForBitWhereTheArithmeticIsTheSame)
{
  const Scenario& sc = GetParam();
  RideSettings s = sc.settings;
  const double fs = sc.fs;
  const StereoSignal main = MakeProgramme(fs, 3.0, 17u);
  const StereoSignal key = MakeProgramme(fs, 3.0, 91u, -4.0);

  GainRider engine;
  reference::Rider plain;
  ResetAndConfigure(engine, s, fs);
  ResetAndConfigure(plain, s, fs);

  for (std::size_t i = 0; i < main.left.size(); ++i)
  {
    if (sc.scripted) RunScript(s, i, fs, engine, plain);
    Feed(engine, s, main.left[i], main.right[i], key.left[i], key.right[i]);
    Feed(plain, s, main.left[i], main.right[i], key.left[i], key.right[i]);

    SCOPED_TRACE("sample " + std::to_string(i));
    ASSERT_TRUE(SameBits("input level", engine.mInputLevel_db.load(), plain.inputLevel_db));
    ASSERT_TRUE(SameBits("input peak", engine.mInputPeak_db.load(), plain.inputPeak_db));
    if (!sc.sameBits) continue;
    ASSERT_TRUE(SameBits("outL", engine.mOutL, plain.outL));
    ASSERT_TRUE(SameBits("outR", engine.mOutR, plain.outR));
    ASSERT_TRUE(SameBits("gain follower", engine.mGainFollower.value, plain.gain.value));
    ASSERT_TRUE(SameBits("gain dB", engine.mGain_db.load(), plain.gain_db));
    ASSERT_TRUE(SameBits("output level", engine.mOutputLevel_db.load(), plain.outputLevel_db));
    ASSERT_TRUE(SameBits("output peak", engine.mOutputPeak_db.load(), plain.outputPeak_db));
    ASSERT_TRUE(SameBits("idle", engine.mIdleIndicator.load(), plain.idleIndicator));
    ASSERT_TRUE(SameBits("clip", engine.mClipIndicator.load(), plain.clipIndicator));
  }
  EXPECT_EQ(engine.mLookAheadLength.load(), plain.lookAheadLength);
}

const Scenario kScenarios[] = {
    {"Off", {}},
    {"Vocal", With([](RideSettings& s) { s.preFilter = GainRider::kPreFilterVocal; })},
    {"VocalScripted", With([](RideSettings& s) { s.preFilter = GainRider::kPreFilterVocal; }), 48000.0, true},
    {"Speech44k", With([](RideSettings& s) { s.preFilter = GainRider::kPreFilterSpeech; }), 44100.0},
    {"LowCut", With([](RideSettings& s) { s.preFilter = GainRider::kPreFilterLowCut; })},
    {"HighCut", With([](RideSettings& s) { s.preFilter = GainRider::kPreFilterHighCut; })},
    {"LowCutHighCutScripted", With([](RideSettings& s) { s.preFilter = GainRider::kPreFilterLowCutHighCut; }),
     96000.0, true},
    {"Bass", With([](RideSettings& s) { s.preFilter = GainRider::kPreFilterBass; })},
    {"BassScripted",
     With(
         [](RideSettings& s)
         {
           s.preFilter = GainRider::kPreFilterBass;
           s.attack_ms = 20.0;
         }),
     48000.0, true},
    {"LookAhead", With([](RideSettings& s) { s.lookAhead = 1; })},
    {"FollowScripted", With([](RideSettings& s) { s.sideChainMode = GainRider::kSideChainFollow; }), 48000.0,
     true},
    {"FixVocal", With(
                     [](RideSettings& s)
                     {
                       s.sideChainMode = GainRider::kSideChainFix;
                       s.preFilter = GainRider::kPreFilterVocal;
                       s.filterFocus = 1;
                     })},
    {"FocusVocalLookAhead", With(
                                [](RideSettings& s)
                                {
                                  s.preFilter = GainRider::kPreFilterVocal;
                                  s.filterFocus = 1;
                                  s.lookAhead = 1;
                                })},
    {"Read",
     With(
         [](RideSettings& s)
         {
           s.automationMode = GainRider::kAutomationRead;
           s.automationGain_db = -3.0;
         }),
     48000.0, false, true},
    {"PowerOff", With([](RideSettings& s) { s.power = 0; }), 48000.0, false, true},
    {"NoAutoReleaseWideRange", With(
                                   [](RideSettings& s)
                                   {
                                     s.autoRelease = 0;
                                     s.minGain_db = -24.0;
                                     s.maxGain_db = 24.0;
                                     s.idleGain_db = -10.0;
                                     s.attack_ms = 0.0;
                                   })},
    {"MinAboveMaxShortRelease", With(
                                    [](RideSettings& s)
                                    {
                                      s.minGain_db = 3.0;
                                      s.maxGain_db = -3.0;
                                      s.release_ms = 5.0;
                                      s.noise_db = -12.0;
                                    })},
};

INSTANTIATE_TEST_SUITE_P(Modes, MatchesReference, ::testing::ValuesIn(kScenarios),
                         [](const auto& param) { return param.param.name; });

// Within tol of the reference, relative to size (the reference's own magnitude unless given); the
// message shows both values.
::testing::AssertionResult Close(const char* what, double engine, double reference, double tol,
                                 double size = -1.0)
{
  if (size < 0.0) size = std::fabs(reference);
  if (std::fabs(engine - reference) <= tol * size) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << what << ": engine " << engine << " reference " << reference << " (size " << size << ")";
}

// Within tol of the reference, absolute (dB values; equal infinities pass).
::testing::AssertionResult CloseDb(const char* what, double engine, double reference, double tol)
{
  if (engine == reference || std::fabs(engine - reference) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": engine " << engine << " reference " << reference;
}

// The engine driven in blocks, one settings record per block and blocks cut where the settings
// change, as the plug-in does, against the plain per-sample reading: every output sample and the
// meters at every block's end.
class BlocksMatchReference : public ::testing::TestWithParam<std::tuple<Scenario, int>>
{
};

TEST_P(BlocksMatchReference, WithinTolerancesAndTheSameAsFloat)
{
  const auto& [sc, blockSize] = GetParam();
  RideSettings s = sc.settings;
  const double fs = sc.fs;
  const StereoSignal main = MakeProgramme(fs, 3.0, 17u);
  const StereoSignal key = MakeProgramme(fs, 3.0, 91u, -4.0);
  const std::size_t total = main.left.size();

  GainRider engine;
  reference::Rider plain;
  ResetAndConfigure(engine, s, fs);
  ResetAndConfigure(plain, s, fs);

  std::vector<std::size_t> cuts; // frames where the script changes a setting
  for (const double moment : kScriptMoments_s) cuts.push_back(static_cast<std::size_t>(moment * fs));

  const auto frames = static_cast<std::size_t>(blockSize);
  std::vector<double> refL(frames), refR(frames), outL(frames), outR(frames), automation(frames);
  std::vector<double> sizeL(frames), sizeR(frames);
  std::size_t i = 0;
  while (i < total)
  {
    if (sc.scripted) RunScript(s, i, fs, engine, plain);
    std::size_t end = std::min(total, i + std::size_t(blockSize));
    if (sc.scripted)
      for (const std::size_t cut : cuts)
        if (cut > i && cut < end) end = cut;
    const GainRider::Settings settings = FrameSettings(s);
    const int n = int(end - i);
    for (int k = 0; k < n; ++k)
    {
      // Within a block only the automation gain moves; the reference sees it frame by frame.
      if (sc.scripted && k > 0) RunScript(s, i + std::size_t(k), fs, engine, plain);
      automation[std::size_t(k)] = s.automationGain_db;
      const std::size_t at = i + std::size_t(k);
      Feed(plain, s, main.left[at], main.right[at], key.left[at], key.right[at]);
      refL[std::size_t(k)] = plain.outL;
      refR[std::size_t(k)] = plain.outR;
      sizeL[std::size_t(k)] = plain.outSizeL;
      sizeR[std::size_t(k)] = plain.outSizeR;
    }
    engine.ProcessBlock(&main.left[i], &main.right[i], &key.left[i], &key.right[i], outL.data(), outR.data(),
                        n, settings, automation.data());

    SCOPED_TRACE("block at sample " + std::to_string(i));
    for (std::size_t k = 0; k < std::size_t(n); ++k)
    {
      // Relative to the terms the output sums: where Filter Focus nearly cancels them, the gain's
      // last-bit difference is all that is left.
      ASSERT_TRUE(Close("outL", outL[k], refL[k], 1e-12, sizeL[k])) << "sample " << i + k;
      ASSERT_TRUE(Close("outR", outR[k], refR[k], 1e-12, sizeR[k])) << "sample " << i + k;
      ASSERT_EQ(float(outL[k]), float(refL[k])) << "sample " << i + k;
      ASSERT_EQ(float(outR[k]), float(refR[k])) << "sample " << i + k;
    }
    ASSERT_TRUE(Close("gain follower", engine.mGainFollower.value, plain.gain.value, 1e-12));
    ASSERT_TRUE(CloseDb("gain dB", engine.mGain_db.load(), plain.gain_db, 1e-9));
    ASSERT_TRUE(CloseDb("input level", engine.mInputLevel_db.load(), plain.inputLevel_db, 1e-9));
    ASSERT_TRUE(CloseDb("input peak", engine.mInputPeak_db.load(), plain.inputPeak_db, 1e-9));
    ASSERT_TRUE(CloseDb("output level", engine.mOutputLevel_db.load(), plain.outputLevel_db, 1e-9));
    ASSERT_TRUE(CloseDb("output peak", engine.mOutputPeak_db.load(), plain.outputPeak_db, 1e-9));
    ASSERT_TRUE(Close("idle", engine.mIdleIndicator.load(), plain.idleIndicator, 1e-12));
    ASSERT_TRUE(Close("clip", engine.mClipIndicator.load(), plain.clipIndicator, 1e-12));
    i = end;
  }
  EXPECT_EQ(engine.mLookAheadLength.load(), plain.lookAheadLength);
}

// 1, sizes either side of the engine's segment, odd sizes, 512 and the framework's longest slice.
INSTANTIATE_TEST_SUITE_P(Modes, BlocksMatchReference,
                         ::testing::Combine(::testing::ValuesIn(kScenarios),
                                            ::testing::Values(1, 63, 65, 333, 512, 4096)),
                         [](const auto& param) {
                           return std::get<0>(param.param).name + std::to_string(std::get<1>(param.param));
                         });

// The block loop is one source compiled for each processor path: every path gives the same bits,
// in every mode, on blocks that end inside the first segment, span segments, and fill many.
class PathsAgree : public ::testing::TestWithParam<std::tuple<Scenario, int>>
{
};

TEST_P(PathsAgree, SameBitsOnEveryPath)
{
  if (!vector_math::Supports(vector_math::Path::kAvx2)) GTEST_SKIP() << "no AVX2 on this processor";
  const auto& [sc, blockSize] = GetParam();
  RideSettings s = sc.settings;
  const double fs = sc.fs;
  const StereoSignal main = MakeProgramme(fs, 3.0, 17u);
  const StereoSignal key = MakeProgramme(fs, 3.0, 91u, -4.0);
  const std::size_t total = main.left.size();

  GainRider baseline, wide;
  ResetAndConfigure(baseline, s, fs);
  ResetAndConfigure(wide, s, fs);
  baseline.UsePath(vector_math::Path::kBaseline);
  wide.UsePath(vector_math::Path::kAvx2);

  const auto frames = static_cast<std::size_t>(blockSize);
  std::vector<double> baseL(frames), baseR(frames), wideL(frames), wideR(frames), automation(frames);
  for (std::size_t i = 0; i < total; i += frames)
  {
    const int n = int(std::min(frames, total - i));
    for (int k = 0; k < n; ++k)
    {
      if (sc.scripted) RunScript(s, i + std::size_t(k), fs, baseline, wide);
      automation[std::size_t(k)] = s.automationGain_db;
    }
    const GainRider::Settings settings = FrameSettings(s);
    baseline.ProcessBlock(&main.left[i], &main.right[i], &key.left[i], &key.right[i], baseL.data(),
                          baseR.data(), n, settings, automation.data());
    wide.ProcessBlock(&main.left[i], &main.right[i], &key.left[i], &key.right[i], wideL.data(), wideR.data(),
                      n, settings, automation.data());

    SCOPED_TRACE("block at sample " + std::to_string(i));
    for (std::size_t k = 0; k < std::size_t(n); ++k)
    {
      ASSERT_TRUE(SameBits("outL", wideL[k], baseL[k])) << "sample " << i + k;
      ASSERT_TRUE(SameBits("outR", wideR[k], baseR[k])) << "sample " << i + k;
    }
    ASSERT_TRUE(SameBits("gain follower", wide.mGainFollower.value, baseline.mGainFollower.value));
    ASSERT_TRUE(SameBits("input level", wide.mInputLevel_db.load(), baseline.mInputLevel_db.load()));
    ASSERT_TRUE(SameBits("input peak", wide.mInputPeak_db.load(), baseline.mInputPeak_db.load()));
    ASSERT_TRUE(SameBits("output level", wide.mOutputLevel_db.load(), baseline.mOutputLevel_db.load()));
    ASSERT_TRUE(SameBits("output peak", wide.mOutputPeak_db.load(), baseline.mOutputPeak_db.load()));
    ASSERT_TRUE(SameBits("idle", wide.mIdleIndicator.load(), baseline.mIdleIndicator.load()));
    ASSERT_TRUE(SameBits("clip", wide.mClipIndicator.load(), baseline.mClipIndicator.load()));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PathsAgree,
                         ::testing::Combine(::testing::ValuesIn(kScenarios), ::testing::Values(1, 97, 512)),
                         [](const auto& param) {
                           return std::get<0>(param.param).name + std::to_string(std::get<1>(param.param));
                         });
} // namespace
