// Cost of one stereo frame of the gain-ride engine per mode, in blocks of 512 frames, on
// programme-like material (see test_signal.h) at 48 kHz with the plug-in's default settings unless
// the case says otherwise; the plain per-sample reading of the same ride for comparison.

#include "dsp/gain_rider.h"
#include "reference_rider.h"
#include "rider_harness.h"
#include "test_signal.h"

#include <benchmark/benchmark.h>

#include <type_traits>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

constexpr int kBlock = 512;

template <typename Rider = GainRider>
void RunRide(benchmark::State& state, RideSettings s)
{
  const StereoSignal main = MakeProgramme(kRate, 4.0, 5u);
  const StereoSignal key = MakeProgramme(kRate, 4.0, 23u, -3.0);
  Rider rider;
  ResetAndConfigure(rider, s, kRate);
  const std::size_t n = main.left.size(); // a whole number of blocks
  std::size_t i = 0;
  double sink = 0.0;
  std::vector<double> outL(kBlock), outR(kBlock);
  const std::vector<double> automation(kBlock, s.automationGain_db);
  const GainRider::Settings settings = EngineSettings(s);
  for (auto _ : state)
  {
    if constexpr (std::is_same_v<Rider, GainRider>)
    {
      rider.ProcessBlock(&main.left[i], &main.right[i], &key.left[i], &key.right[i], outL.data(), outR.data(),
                         kBlock, settings, automation.data());
      sink += outL[kBlock - 1] + outR[kBlock - 1];
      i += kBlock;
    }
    else
    {
      for (int frame = 0; frame < kBlock; ++frame, ++i)
      {
        Feed(rider, s, main.left[i], main.right[i], key.left[i], key.right[i]);
        sink += rider.outL + rider.outR;
      }
    }
    if (i >= n) i = 0;
  }
  benchmark::DoNotOptimize(sink);
  state.counters["ns_per_frame"] =
      benchmark::Counter(kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

RideSettings Defaults()
{
  return {};
}

void BM_PreFilterOff(benchmark::State& state)
{
  RunRide(state, Defaults());
}

void BM_PreFilterVocal(benchmark::State& state)
{
  RideSettings s;
  s.preFilter = GainRider::kPreFilterVocal;
  RunRide(state, s);
}

void BM_PreFilterBass(benchmark::State& state)
{
  RideSettings s;
  s.preFilter = GainRider::kPreFilterBass;
  RunRide(state, s);
}

void BM_VocalLookAhead(benchmark::State& state)
{
  RideSettings s;
  s.preFilter = GainRider::kPreFilterVocal;
  s.lookAhead = 1;
  RunRide(state, s);
}

void BM_SideChainFollow(benchmark::State& state)
{
  RideSettings s;
  s.sideChainMode = GainRider::kSideChainFollow;
  RunRide(state, s);
}

void BM_AutomationRead(benchmark::State& state)
{
  RideSettings s;
  s.automationMode = GainRider::kAutomationRead;
  s.automationGain_db = -4.0;
  RunRide(state, s);
}

void BM_VocalNoAutoRelease(benchmark::State& state)
{
  RideSettings s;
  s.preFilter = GainRider::kPreFilterVocal;
  s.autoRelease = 0;
  RunRide(state, s);
}
// The same ride computed the plain way (every coefficient and meter recomputed per sample), for
// comparison only.
void BM_PlainVocal(benchmark::State& state)
{
  RideSettings s;
  s.preFilter = GainRider::kPreFilterVocal;
  RunRide<reference::Rider>(state, s);
}
} // namespace

BENCHMARK(BM_PreFilterOff);
BENCHMARK(BM_PreFilterVocal);
BENCHMARK(BM_PreFilterBass);
BENCHMARK(BM_VocalLookAhead);
BENCHMARK(BM_SideChainFollow);
BENCHMARK(BM_AutomationRead);
BENCHMARK(BM_VocalNoAutoRelease);
BENCHMARK(BM_PlainVocal);

BENCHMARK_MAIN();
