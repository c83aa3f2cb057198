// Samples that are not audio, through the built bundle in 32- and 64-bit processing: a burst of NaN,
// infinities or huge finite values leaves every later output sample finite, and the ride returns
// to what a run without the burst gives, in every pre-filter mode, with Filter Focus off and on.
#include "vst3_fixture.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace ferrolun2::test
{
namespace
{

constexpr ParamID kPreFilter = 17, kFilterFocus = 20;
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kFrames = static_cast<int>(4.0 * kRate);
constexpr int kBurstAt = static_cast<int>(0.5 * kRate);
constexpr int kBurst = 64;

struct Burst
{
  const char* name;
  double value;
  bool alternating; // the sign flips from sample to sample
};

// What a 32-bit sample can hold, and what only a 64-bit one can.
const Burst kFloatBursts[] = {
    {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
    {"Infinity", std::numeric_limits<double>::infinity(), true},
    {"LargestFloat", FLT_MAX, true},
};
const Burst kDoubleBursts[] = {
    {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
    {"Infinity", std::numeric_limits<double>::infinity(), true},
    {"LargestFloat", FLT_MAX, true},
    {"Huge", 1e308, false},
    {"LargestDouble", DBL_MAX, true},
};

using Case = std::tuple<int, int, int, Burst>; // sample size, pre-filter mode, Filter Focus, burst

double Tone(int i)
{
  return 0.05 * std::sin(6.283185307179586 * 700.0 * i / kRate); // about -26 dBFS: the rider rides
}

class Vst3BadSamples : public Vst3Fixture, public ::testing::WithParamInterface<Case>
{
protected:
  /** The tone through a new instance in the case's settings, with the burst when asked for. */
  template <typename T>
  std::vector<double> Ride(bool withBurst)
  {
    const auto& [sampleSize, mode, focus, burst] = GetParam();
    auto instance = Create(host);
    if (!instance) return {};
    EXPECT_EQ(instance->setParamNormalized(kPreFilter, mode / 9.0), kResultOk);
    EXPECT_EQ(instance->setParamNormalized(kFilterFocus, focus), kResultOk);
    EXPECT_EQ(instance->setBusArrangements({SpeakerArr::kStereo, SpeakerArr::kStereo}, {SpeakerArr::kStereo}),
              kResultTrue);
    EXPECT_EQ(instance->setupProcessing(kRate, kBlock, sampleSize), kResultOk);
    EXPECT_EQ(instance->setActive(true), kResultOk);
    EXPECT_EQ(instance->setProcessing(true), kResultOk);

    std::vector<double> left;
    vst3host::OwnedAudioBus<T> main(2, kBlock), side(2, kBlock), out(2, kBlock);
    for (int done = 0; done < kFrames; done += kBlock)
    {
      for (int k = 0; k < kBlock; ++k)
      {
        const int i = done + k;
        const bool bad = withBurst && i >= kBurstAt && i < kBurstAt + kBurst;
        const double b = burst.alternating && i % 2 ? -burst.value : burst.value;
        for (size_t c = 0; c < 2; ++c) main.channel(c)[size_t(k)] = static_cast<T>(bad ? b : Tone(i));
      }
      std::vector<vst3host::AudioBus<T>> ins{main.bus(), side.bus()}, outs{out.bus()};
      EXPECT_EQ(instance->process(kBlock, ins, outs), kResultOk);
      for (int k = 0; k < kBlock; ++k)
      {
        for (size_t c = 0; c < 2; ++c)
          if (!std::isfinite(out.channel(c)[size_t(k)]))
          {
            ADD_FAILURE() << "output " << c << " frame " << done + k << " is " << out.channel(c)[size_t(k)];
            return {};
          }
        left.push_back(out.channel(0)[size_t(k)]);
      }
    }
    return left;
  }

  template <typename T>
  void Check()
  {
    const std::vector<double> hit = Ride<T>(true);
    const std::vector<double> clean = Ride<T>(false);
    ASSERT_EQ(hit.size(), clean.size());
    // The last half second, three and a half seconds after the burst, is the clean run's.
    double largest = 0.0;
    for (size_t i = hit.size() - size_t(kRate / 2); i < hit.size(); ++i)
      largest = std::max(largest, std::fabs(hit[i] - clean[i]));
    EXPECT_LT(largest, 1e-6);
  }

  vst3host::HostContext host{"Cubase"};
};

TEST_P(Vst3BadSamples, ABurstLeavesTheOutputFiniteAndTheRideAsBefore)
{
  if (std::get<0>(GetParam()) == kSample64)
    Check<double>();
  else
    Check<float>();
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
  const auto& [sampleSize, mode, focus, burst] = info.param;
  (void)sampleSize;
  return "PreFilter" + std::to_string(mode) + (focus ? "Focus" : "") + burst.name;
}

INSTANTIATE_TEST_SUITE_P(Float, Vst3BadSamples,
                         ::testing::Combine(::testing::Values(kSample32), ::testing::Range(0, 7),
                                            ::testing::Values(0, 1), ::testing::ValuesIn(kFloatBursts)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Double, Vst3BadSamples,
                         ::testing::Combine(::testing::Values(kSample64), ::testing::Range(0, 7),
                                            ::testing::Values(0, 1), ::testing::ValuesIn(kDoubleBursts)),
                         CaseName);

} // namespace
} // namespace ferrolun2::test
