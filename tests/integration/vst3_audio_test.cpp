// Audio through the built bundle equals the engine run directly on the same input.
#include "vst3_fixture.h"

#include "dsp/gain_rider.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace ferrolun2::test
{
namespace
{

// A rate of 48000 Hz with kFrames = 96000 gives two seconds of signal.
constexpr double kRate = 48000.0;
constexpr int kFrames = 96000;

using Signal = std::vector<std::vector<double>>;

/** Tone bursts whose level steps between loud and quiet, different in each channel. */
Signal TestSignal(int channels, int frames)
{
  Signal s(static_cast<size_t>(channels), std::vector<double>(static_cast<size_t>(frames)));
  for (int i = 0; i < frames; ++i)
  {
    // The level switches every 12000 frames (a quarter second): frames 0 to 11999 are at 0.4,
    // 12000 to 23999 at 0.02, and so on, giving eight steps over kFrames.
    const double level = (i / 12000) % 2 ? 0.02 : 0.4;
    for (int c = 0; c < channels; ++c)
      s[size_t(c)][size_t(i)] = level * std::sin(2.0 * M_PI * (220.0 + 110.0 * c) * i / kRate);
  }
  return s;
}

// Rounds each sample through float, so that a float run of the plug-in and the double reference
// start from the same input values.
Signal ToFloatPrecision(Signal s)
{
  for (auto& channel : s)
    for (auto& x : channel) x = static_cast<float>(x);
  return s;
}

/** The engine as the plug-in drives it with its defaults, keyed on its own input. */
Signal RideDirectly(const Signal& in, int outChannels)
{
  GainRider rider;
  rider.Reset(kRate);
  rider.Configure(0, 300.0, 3400.0, 0, 100.0, 2000.0, kRate);
  const auto& l = in[0];
  // With a mono input or a mono output, r is the same channel as l, so the engine gets the left
  // input as both channels and as the key.
  const auto& r = in.size() > 1 && outChannels == 2 ? in[1] : in[0];
  Signal out(static_cast<size_t>(outChannels), std::vector<double>(l.size()));
  for (size_t i = 0; i < l.size(); ++i)
  {
    // Main and key are the same samples: the reference is keyed on its own input and uses default
    // Settings.
    rider.ProcessSample(l[i], r[i], l[i], r[i], GainRider::Settings{}, 0.0);
    // A mono layout takes mOutR as its single output channel.
    out[0][i] = outChannels == 2 ? rider.mOutL : rider.mOutR;
    if (outChannels == 2) out[1][i] = rider.mOutR;
  }
  return out;
}

// sideChannels is the width of the side-chain bus, and sideActive is whether it is switched on.
// Every layout expects the self-keyed reference, so an active side bus that carries 0.7 must not
// change the output under the default settings.
struct Layout
{
  const char* name;
  int mainChannels;
  int sideChannels;
  bool sideActive;
};

// Lets gtest print a Layout by its name in failure messages.
void PrintTo(const Layout& l, std::ostream* os)
{
  *os << l.name;
}

class Vst3Audio : public Vst3Fixture, public ::testing::WithParamInterface<Layout>
{
protected:
  void SetUp() override
  {
    Vst3Fixture::SetUp();
    // Stops if the base set-up already failed, so that Create is never reached without a loaded
    // module.
    if (HasFatalFailure()) return;
    instance = Create(host);
    ASSERT_TRUE(instance);
  }

  // The steps follow the VST3 order: bus arrangements and setupProcessing must come before
  // setActive, and setProcessing comes last.
  void Prepare(int32 sampleSize, int32 maxBlock = 512)
  {
    const Layout& l = GetParam();
    const auto arr = [](int channels) { return channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo; };
    ASSERT_EQ(instance->setBusArrangements({arr(l.mainChannels), arr(l.sideChannels)}, {arr(l.mainChannels)}),
              kResultTrue);
    // Bus 1 of the inputs is the side chain; whether it is active comes from the layout.
    ASSERT_EQ(instance->activateBus(kInput, 1, l.sideActive), kResultOk);
    ASSERT_EQ(instance->setupProcessing(kRate, maxBlock, sampleSize), kResultOk);
    ASSERT_EQ(instance->setActive(true), kResultOk);
    ASSERT_EQ(instance->setProcessing(true), kResultOk);
  }

  /** Runs a signal through the plug-in in blocks of the given sizes (cycled); in-place when asked. */
  template <typename T>
  Signal Run(const Signal& in, const std::vector<int>& blockSizes, bool inPlace = false)
  {
    const Layout& l = GetParam();
    const size_t frames = in[0].size();
    std::vector<std::vector<T>> main(static_cast<size_t>(l.mainChannels), std::vector<T>(frames));
    // The side chain carries a constant 0.7 in every frame, whether or not its bus is active.
    std::vector<std::vector<T>> side(static_cast<size_t>(l.sideChannels), std::vector<T>(frames, T(0.7)));
    // Each output channel is 16 frames longer than the signal and filled with -99, so a write past
    // the last frame shows up in the check after the run.
    std::vector<std::vector<T>> out(static_cast<size_t>(l.mainChannels), std::vector<T>(frames + 16, T(-99)));
    for (size_t c = 0; c < main.size(); ++c)
      for (size_t i = 0; i < frames; ++i) main[c][i] = static_cast<T>(in[c][i]);

    size_t done = 0;
    for (size_t b = 0; done < frames; ++b)
    {
      // Block sizes are used in turn, wrapping round; the last block is cut to what is left, and a
      // size of 0 passes an empty block to process.
      const size_t n = std::min(frames - done, size_t(blockSizes[b % blockSizes.size()]));
      AudioBus<T> mainBus, sideBus, outBus;
      // Every channel pointer is offset by done, so each block sees the next slice of the same
      // buffers.
      for (auto& c : main) mainBus.channels.push_back(c.data() + done);
      for (auto& c : side) sideBus.channels.push_back(c.data() + done);
      for (size_t c = 0; c < out.size(); ++c)
        outBus.channels.push_back(inPlace ? main[c].data() + done : out[c].data() + done);
      std::vector<AudioBus<T>> ins{mainBus, sideBus}, outs{outBus};
      EXPECT_EQ(instance->process(static_cast<int32>(n), ins, outs), kResultOk);
      done += n;
    }
    Signal result(out.size(), std::vector<double>(frames));
    for (size_t c = 0; c < out.size(); ++c)
    {
      const auto& source = inPlace ? main[c] : out[c];
      for (size_t i = 0; i < frames; ++i) result[c][i] = source[i];
      if (!inPlace)
      {
        for (size_t i = frames; i < frames + 16; ++i) EXPECT_EQ(out[c][i], T(-99)) << "overrun";
      }
    }
    return result;
  }

  template <typename Sample>
  using AudioBus = vst3host::AudioBus<Sample>;

  vst3host::HostContext host{"Ardour"};
  std::unique_ptr<vst3host::Instance> instance;
};

// The 64-bit output must match the reference exactly in each sample; ASSERT_EQ stops at the first
// mismatch and reports channel and frame.
TEST_P(Vst3Audio, DoubleOutputEqualsTheEngineSampleForSample)
{
  Prepare(kSample64);
  const Signal in = TestSignal(GetParam().mainChannels, kFrames);
  const Signal expected = RideDirectly(in, GetParam().mainChannels);
  const Signal out = Run<double>(in, {512});
  for (size_t c = 0; c < out.size(); ++c)
    for (size_t i = 0; i < out[c].size(); ++i) ASSERT_EQ(out[c][i], expected[c][i]) << c << ' ' << i;
  // Not a pass-through: the rider changed the level, and did not silence it.
  double largestChange = 0.0, largestOut = 0.0;
  for (size_t i = 0; i < out[0].size(); ++i)
  {
    largestChange = std::max(largestChange, std::fabs(out[0][i] - in[0][i]));
    largestOut = std::max(largestOut, std::fabs(out[0][i]));
  }
  // The input peaks at 0.4, so a change above 0.05 and an output above 0.1 rule out both a bypass
  // and silence.
  EXPECT_GT(largestChange, 0.05);
  EXPECT_GT(largestOut, 0.1);
}

TEST_P(Vst3Audio, FloatOutputIsTheEngineOutputAtFloatPrecision)
{
  Prepare(kSample32);
  const Signal in = ToFloatPrecision(TestSignal(GetParam().mainChannels, kFrames));
  // The test requires the float output to equal the double reference rounded to float once, not
  // merely to come close to it.
  const Signal expected = RideDirectly(in, GetParam().mainChannels);
  const Signal out = Run<float>(in, {512});
  for (size_t c = 0; c < out.size(); ++c)
    for (size_t i = 0; i < out[c].size(); ++i)
      ASSERT_EQ(out[c][i], static_cast<double>(static_cast<float>(expected[c][i]))) << c << ' ' << i;
}

TEST_P(Vst3Audio, BlockSizesThatVaryGiveTheSameOutputAsOneLongBlock)
{
  // The announced maximum is 512 frames, yet the cycle also passes 2000; one cycle covers 3135
  // frames, so 30000 frames take a little over nine and a half cycles.
  Prepare(kSample64, 512);
  const Signal in = TestSignal(GetParam().mainChannels, 30000);
  const Signal expected = RideDirectly(in, GetParam().mainChannels);
  // 0 and 1 frames, odd sizes, and blocks larger than the announced maximum.
  const Signal out = Run<double>(in, {1, 0, 7, 512, 100, 0, 3, 2000, 511, 1});
  EXPECT_EQ(out, expected);
}

TEST_P(Vst3Audio, InPlaceBuffersWork)
{
  for (const int32 sampleSize : {kSample64, kSample32})
  {
    // In the second pass, this sets up the fresh instance that the first pass created.
    Prepare(sampleSize);
    const Signal in = ToFloatPrecision(TestSignal(GetParam().mainChannels, 20000));
    const Signal expected = RideDirectly(in, GetParam().mainChannels);
    const Signal out = sampleSize == kSample64 ? Run<double>(in, {256}, true) : Run<float>(in, {256}, true);
    for (size_t c = 0; c < out.size(); ++c)
      for (size_t i = 0; i < out[c].size(); ++i)
        ASSERT_NEAR(out[c][i], expected[c][i], 1e-6 * (1.0 + std::fabs(expected[c][i]))) << c << ' ' << i;
    ASSERT_EQ(instance->setActive(false), kResultOk);
    // A new set-up at the same rate and block size keeps the engine running; start a fresh object.
    instance = Create(host);
  }
}

// Five layouts; every stereo main bus comes with a stereo side chain.
INSTANTIATE_TEST_SUITE_P(Layouts, Vst3Audio,
                         ::testing::Values(Layout{"Mono", 1, 1, false},
                                           Layout{"MonoSideChainActive", 1, 1, true},
                                           Layout{"MonoStereoSideChain", 1, 2, true},
                                           Layout{"Stereo", 2, 2, false},
                                           Layout{"StereoSideChainActive", 2, 2, true}));

// Loads the bundle without the fixture and makes one fresh instance per pass: pass 0 in 32-bit,
// pass 1 in 64-bit. No bus arrangement or setProcessing call is made.
TEST(Vst3AudioPrecision, FloatAndDoubleProcessingAgreeWithinFloatPrecision)
{
  std::string error;
  auto module = vst3host::Module::load(BundlePath(), error);
  ASSERT_TRUE(module) << error;
  vst3host::HostContext host;
  Signal results[2];
  const Signal in = ToFloatPrecision(TestSignal(2, 48000));
  for (int pass = 0; pass < 2; ++pass)
  {
    auto instance = module->createInstance(0, host, error);
    ASSERT_TRUE(instance) << error;
    const int32 size = pass == 0 ? kSample32 : kSample64;
    ASSERT_EQ(instance->setupProcessing(kRate, 480, size), kResultOk);
    ASSERT_EQ(instance->setActive(true), kResultOk);
    results[pass].assign(2, std::vector<double>(in[0].size()));
    // 48000 frames in blocks of 480 make exactly 100 blocks, so no partial block occurs.
    for (size_t done = 0; done < in[0].size(); done += 480)
    {
      if (pass == 0)
      {
        vst3host::OwnedAudioBus<float> main(2, 480), side(2, 480), out(2, 480);
        for (size_t c = 0; c < 2; ++c)
          for (size_t i = 0; i < 480; ++i) main.channel(c)[i] = static_cast<float>(in[c][done + i]);
        std::vector<vst3host::AudioBus<float>> ins{main.bus(), side.bus()}, outs{out.bus()};
        ASSERT_EQ(instance->process(480, ins, outs), kResultOk);
        for (size_t c = 0; c < 2; ++c)
          for (size_t i = 0; i < 480; ++i) results[0][c][done + i] = out.channel(c)[i];
      }
      else
      {
        vst3host::OwnedAudioBus<double> main(2, 480), side(2, 480), out(2, 480);
        for (size_t c = 0; c < 2; ++c)
          for (size_t i = 0; i < 480; ++i) main.channel(c)[i] = in[c][done + i];
        std::vector<vst3host::AudioBus<double>> ins{main.bus(), side.bus()}, outs{out.bus()};
        ASSERT_EQ(instance->process(480, ins, outs), kResultOk);
        for (size_t c = 0; c < 2; ++c)
          for (size_t i = 0; i < 480; ++i) results[1][c][done + i] = out.channel(c)[i];
      }
    }
  }
  for (size_t c = 0; c < 2; ++c)
    for (size_t i = 0; i < results[0][c].size(); ++i)
      ASSERT_NEAR(results[0][c][i], results[1][c][i], 1e-7 * (1.0 + std::fabs(results[1][c][i]))) << i;
}

} // namespace
} // namespace ferrolun2::test
