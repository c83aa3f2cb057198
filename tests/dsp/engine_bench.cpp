// Cost of one stereo frame of the gain-ride engine per mode, in blocks of 512 frames, on
// programme-like material (see test_signal.h) at 48 kHz with the plug-in's default settings unless
// the case says otherwise; the plain per-sample reading of the same ride for comparison.

#include "dsp/gain_rider.h"
#include "reference_rider.h"
#include "rider_harness.h"
#include "test_signal.h"

#include "vst3host/host_context.h"
#include "vst3host/instance.h"
#include "vst3host/module.h"
#include "vst3host/parameter_changes.h"

#include <benchmark/benchmark.h>

#include <string>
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
  const GainRider::Settings settings = FrameSettings(s);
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
// The whole plug-in as a host runs it: the built VST3 bundle's process call on 32-bit float blocks
// of 512 frames (format layer, conversion, routing, engine), stereo without side chain, with the
// pre-filter on "Vocal" and every other parameter at its default: the ride of BM_PreFilterVocal.
void BM_PluginVocal(benchmark::State& state)
{
  using namespace Steinberg;
  using namespace Steinberg::Vst;
  std::string error;
  const auto module = vst3host::Module::load(FERROLUN2_VST3_BUNDLE_PATH, error);
  if (!module)
  {
    state.SkipWithError(error.c_str());
    return;
  }
  vst3host::HostContext host;
  const auto instance = module->createInstance(0, host, error);
  if (!instance || instance->setupProcessing(kRate, kBlock, kSample32) != kResultOk ||
      instance->setActive(true) != kResultOk || instance->setProcessing(true) != kResultOk)
  {
    state.SkipWithError("the plug-in does not start processing");
    return;
  }

  const StereoSignal programme = MakeProgramme(kRate, 4.0, 5u);
  const std::size_t n = programme.left.size();
  std::vector<float> left(n), right(n), outL(kBlock), outR(kBlock);
  for (std::size_t i = 0; i < n; ++i)
  {
    left[i] = static_cast<float>(programme.left[i]);
    right[i] = static_cast<float>(programme.right[i]);
  }
  float* in[2] = {};
  float* out[2] = {outL.data(), outR.data()};
  AudioBusBuffers inputs[1]{};
  inputs[0].numChannels = 2;
  inputs[0].channelBuffers32 = in;
  AudioBusBuffers outputs[1]{};
  outputs[0].numChannels = 2;
  outputs[0].channelBuffers32 = out;
  vst3host::ParameterChanges changes;
  constexpr ParamID kPreFilter = 17;
  changes.add(kPreFilter, 0, 5.0 / 9.0); // "Vocal"
  ProcessData data{};
  data.processMode = kRealtime;
  data.symbolicSampleSize = kSample32;
  data.numSamples = kBlock;
  data.numInputs = 1;
  data.inputs = inputs;
  data.numOutputs = 1;
  data.outputs = outputs;
  data.inputParameterChanges = &changes;

  std::size_t i = 0;
  const auto processBlock = [&]
  {
    in[0] = &left[i];
    in[1] = &right[i];
    const tresult result = instance->processor()->process(data);
    i += kBlock;
    if (i >= n) i = 0;
    return result;
  };
  if (processBlock() != kResultOk)
  {
    state.SkipWithError("process failed");
    return;
  }
  changes.clear();
  float sink = 0.0f;
  for (auto _ : state)
  {
    processBlock();
    sink += outL[kBlock - 1];
  }
  benchmark::DoNotOptimize(sink);
  instance->setProcessing(false);
  instance->setActive(false);
  state.counters["ns_per_frame"] =
      benchmark::Counter(kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
BENCHMARK(BM_PluginVocal);

BENCHMARK_MAIN();
