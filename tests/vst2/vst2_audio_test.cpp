// The VST2 build rides a signal exactly as the VST3 build does, in 32-bit and in 64-bit processing.
#include "vst2_fixture.h"

#include "vst3host/host_context.h"
#include "vst3host/instance.h"
#include "vst3host/module.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <type_traits>
#include <vector>

namespace ferrolun2::test
{
namespace
{

using namespace iplug::vst2;
namespace vst = Steinberg::Vst;

// 96000 frames is two seconds at 48 kHz, and each level passage lasts 12000 frames, a quarter
// second, so the signal has eight passages.
constexpr double kRate = 48000.0;
constexpr int kFrames = 96000;
constexpr int kPassage = 12000;

using Signal = std::vector<std::vector<float>>;

/** Tone bursts whose level steps between loud and quiet, different in each channel. */
Signal MakeSignal(int channels, double phase = 0.0)
{
  Signal s(static_cast<size_t>(channels), std::vector<float>(kFrames));
  for (int i = 0; i < kFrames; ++i)
  {
    // Passages alternate between loud and quiet: frame 13000 gives 13000/12000 = 1, which is odd,
    // so level 0.02; frame 5000 gives 0, which is even, so level 0.4.
    const double level = (i / kPassage) % 2 ? 0.02 : 0.4;
    // Channel c sounds at 220 + 110c Hz, so stereo uses 220 Hz and 330 Hz; the phase argument
    // shifts the key signal away from the main one.
    for (int c = 0; c < channels; ++c)
      s[size_t(c)][size_t(i)] =
          static_cast<float>(level * std::sin(2.0 * M_PI * (220.0 + 110.0 * c) * i / kRate + phase));
  }
  return s;
}

struct Layout
{
  const char* name;
  int channels;
  bool key; // a key signal on the side-chain
  // Frames per process call; 37 does not divide 96000, so the last block is shorter.
  int block;
};

void PrintTo(const Layout& l, std::ostream* os)
{
  *os << l.name;
}

class Vst2Ride : public Vst2Fixture, public ::testing::WithParamInterface<Layout>
{
protected:
  /** The VST3 bundle, 32-bit, with the side-chain bus active only when a key is fed. */
  Signal RideVst3(const Signal& in, const Signal& key)
  {
    // The reference run: the VST3 bundle in 32-bit float, processed with the same block size as
    // the VST2 runs.
    const Layout& l = GetParam();
    std::string error;
    auto module = vst3host::Module::load(FERROLUN2_VST3_BUNDLE_PATH, error);
    EXPECT_TRUE(module) << error;
    if (!module) return {};
    vst3host::HostContext host("Ardour");
    auto instance = module->createInstance(0, host, error);
    EXPECT_TRUE(instance) << error;
    if (!instance) return {};
    // One channel maps to mono and anything else to stereo.
    const auto arr = [](int channels)
    { return channels == 1 ? vst::SpeakerArr::kMono : vst::SpeakerArr::kStereo; };
    // Two input buses, main and side-chain, both in the layout's arrangement, plus one output bus.
    EXPECT_EQ(instance->setBusArrangements({arr(l.channels), arr(l.channels)}, {arr(l.channels)}),
              Steinberg::kResultTrue);
    // Input bus 1 is the side-chain; it is active only in the key layout, yet its buffers are
    // still passed in every block.
    EXPECT_EQ(instance->activateBus(vst::kInput, 1, l.key), Steinberg::kResultOk);
    EXPECT_EQ(instance->setupProcessing(kRate, l.block, vst::kSample32), Steinberg::kResultOk);
    EXPECT_EQ(instance->setActive(true), Steinberg::kResultOk);
    EXPECT_EQ(instance->setProcessing(true), Steinberg::kResultOk);

    // Copies, because the bus structures take non-const channel pointers.
    Signal main = in, side = key, out(in.size(), std::vector<float>(kFrames));
    for (int done = 0; done < kFrames; done += l.block)
    {
      // With a block of 37 this is 37 until the last call, where 96000 - 95978 leaves 22 frames.
      const int n = std::min(l.block, kFrames - done);
      vst3host::AudioBus<float> mainBus, sideBus, outBus;
      for (auto& c : main) mainBus.channels.push_back(c.data() + done);
      for (auto& c : side) sideBus.channels.push_back(c.data() + done);
      for (auto& c : out) outBus.channels.push_back(c.data() + done);
      std::vector<vst3host::AudioBus<float>> ins{mainBus, sideBus}, outs{outBus};
      EXPECT_EQ(instance->process(n, ins, outs), Steinberg::kResultOk);
    }
    return out;
  }

  /** The VST2 library: main channels on the first pins, the key on the ones after them. */
  template <typename T>
  Signal RideVst2(const Signal& in, const Signal& key)
  {
    const Layout& l = GetParam();
    vst2host::Host host("Ardour");
    auto effect = Create(host);
    if (!effect) return {};
    effect->open();
    effect->setSampleRate(kRate);
    effect->setBlockSize(l.block);
    EXPECT_TRUE(effect->setSpeakerArrangement(l.channels, l.channels));
    // Asks for 64-bit processing when T is double and 32-bit otherwise, and expects the effect to
    // answer 1.
    EXPECT_EQ(effect->dispatch(effSetProcessPrecision, 0,
                               std::is_same_v<T, double> ? kProcessPrecision64 : kProcessPrecision32),
              1);
    effect->resume();

    // Every input pin is zero-filled, so pins that get no key carry silence.
    const auto pins = static_cast<size_t>(effect->raw()->numInputs);
    std::vector<std::vector<T>> inputs(pins, std::vector<T>(kFrames, T(0)));
    std::vector<std::vector<T>> outputs(static_cast<size_t>(effect->raw()->numOutputs),
                                        std::vector<T>(kFrames));
    const auto channels = static_cast<size_t>(l.channels);
    for (size_t c = 0; c < channels; ++c)
    {
      std::copy(in[c].begin(), in[c].end(), inputs[c].begin());
      // Key channels go on the pins after the main ones: in stereo, main on pins 0 and 1, key on
      // pins 2 and 3.
      if (l.key) std::copy(key[c].begin(), key[c].end(), inputs[channels + c].begin());
    }
    for (int done = 0; done < kFrames; done += l.block)
    {
      const int n = std::min(l.block, kFrames - done);
      std::vector<T*> ins, outs;
      for (auto& c : inputs) ins.push_back(c.data() + done);
      for (auto& c : outputs) outs.push_back(c.data() + done);
      effect->process(ins.data(), outs.data(), n);
    }
    // Only the first l.channels output pins are converted to float for comparison.
    Signal out(channels, std::vector<float>(kFrames));
    for (size_t c = 0; c < channels; ++c)
      std::transform(outputs[c].begin(), outputs[c].end(), out[c].begin(),
                     [](T x) { return static_cast<float>(x); });
    return out;
  }
};

double RmsDb(const std::vector<float>& x, int from, int to)
{
  double sum = 0.0;
  for (int i = from; i < to; ++i) sum += double(x[size_t(i)]) * x[size_t(i)];
  // The mean square in decibels: a 0.4-amplitude sine gives 0.08, about -11 dB, and a 0.02 sine
  // gives 0.0002, about -37 dB, a spread of about 26 dB.
  return 10.0 * std::log10(sum / (to - from));
}

TEST_P(Vst2Ride, ThirtyTwoAndSixtyFourBitProcessingRideAsTheVst3BuildDoes)
{
  const Layout& l = GetParam();
  const Signal in = MakeSignal(l.channels);
  // Without a key, the VST3 side bus still gets channels of zeros.
  const Signal key =
      l.key ? MakeSignal(l.channels, 1.0) : Signal(size_t(l.channels), std::vector<float>(kFrames));
  const Signal vst3 = RideVst3(in, key);
  const Signal single = RideVst2<float>(in, key);
  const Signal twice = RideVst2<double>(in, key);
  ASSERT_EQ(vst3.size(), size_t(l.channels));
  ASSERT_EQ(single.size(), vst3.size());
  ASSERT_EQ(twice.size(), vst3.size());
  for (size_t c = 0; c < vst3.size(); ++c)
    for (size_t i = 0; i < vst3[c].size(); ++i)
    {
      // 32-bit output must match the VST3 output bit for bit; 64-bit output need only come within
      // 1e-6.
      ASSERT_EQ(single[c][i], vst3[c][i]) << "32-bit, channel " << c << " frame " << i;
      ASSERT_NEAR(twice[c][i], vst3[c][i], 1e-6) << "64-bit, channel " << c << " frame " << i;
    }

  // A ride, not a pass-through: the quiet passage comes closer to the loud one.
  const double inSpread = RmsDb(in[0], kPassage / 2, kPassage) - RmsDb(in[0], 3 * kPassage / 2, 2 * kPassage);
  // The windows are the second halves of passage 0 (loud, frames 6000 to 12000) and passage 1
  // (quiet, frames 18000 to 24000), away from the step itself.
  const double outSpread =
      RmsDb(vst3[0], kPassage / 2, kPassage) - RmsDb(vst3[0], 3 * kPassage / 2, 2 * kPassage);
  // The roughly 26 dB input spread has to shrink by more than 3 dB at the output.
  EXPECT_LT(outSpread, inSpread - 3.0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, Vst2Ride,
                         ::testing::Values(Layout{"Stereo", 2, false, 512}, Layout{"Mono", 1, false, 512},
                                           Layout{"StereoWithKey", 2, true, 512},
                                           Layout{"StereoOddBlocks", 2, false, 37}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace ferrolun2::test
