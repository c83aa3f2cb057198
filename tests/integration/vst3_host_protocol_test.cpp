// The VST3 protocol as hosts drive it: buses, set-up, processing, state, timer, and calls made wrong.
#include "vst3_fixture.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <cmath>
#include <ostream>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace ferrolun2::test
{
namespace
{

// Each protocol test gets a freshly created instance on a default host context, before any set-up
// or activation.
class Vst3Protocol : public Vst3Fixture
{
protected:
  void SetUp() override
  {
    Vst3Fixture::SetUp();
    // An ASSERT failing in the base SetUp only returns from that function, so the derived SetUp
    // must check for it itself, or it would go on to Create with no module loaded.
    if (HasFatalFailure()) return;
    instance = Create(host);
    ASSERT_TRUE(instance);
  }

  // Declared before the instance: members are destroyed in reverse order, so the instance is
  // released while the host context it was made with still exists.
  vst3host::HostContext host;
  std::unique_ptr<vst3host::Instance> instance;
};

// Two audio inputs, main and auxiliary, and one output, all stereo by default. Only the main input
// is active by default, there is no event input, and indices past either end are refused.
TEST_F(Vst3Protocol, DescribesAMainBusASideChainBusAndAnOutput)
{
  ASSERT_EQ(instance->busCount(kInput), 2);
  ASSERT_EQ(instance->busCount(kOutput), 1);
  EXPECT_EQ(instance->busCount(kInput, kEvent), 0);
  vst3host::BusDescription main, side, out;
  ASSERT_EQ(instance->busInfo(kInput, 0, main), kResultOk);
  ASSERT_EQ(instance->busInfo(kInput, 1, side), kResultOk);
  ASSERT_EQ(instance->busInfo(kOutput, 0, out), kResultOk);
  EXPECT_EQ(main.busType, kMain);
  EXPECT_EQ(side.busType, kAux);
  EXPECT_EQ(main.flags & BusInfo::kDefaultActive, BusInfo::kDefaultActive);
  EXPECT_EQ(side.flags & BusInfo::kDefaultActive, 0u);
  EXPECT_EQ(main.channelCount, 2);
  EXPECT_EQ(side.channelCount, 2);
  EXPECT_EQ(out.channelCount, 2);
  vst3host::BusDescription none;
  // Index 2 is one past the two inputs and -1 is below the first output; both must fail rather
  // than read outside the bus list.
  EXPECT_NE(instance->busInfo(kInput, 2, none), kResultOk);
  EXPECT_NE(instance->busInfo(kOutput, -1, none), kResultOk);
}

// One bus arrangement per input and per output, with the result setBusArrangements must return for
// them.
struct ArrangementCase
{
  std::vector<SpeakerArrangement> in;
  std::vector<SpeakerArrangement> out;
  tresult expected;
};

// gtest finds PrintTo by argument-dependent lookup and uses it to name a case in failure messages.
// It prints channel counts, so mono main, stereo side and mono out print as "1.2.-1.".
void PrintTo(const ArrangementCase& c, std::ostream* os)
{
  for (const auto a : c.in) *os << SpeakerArr::getChannelCount(a) << '.';
  *os << '-';
  for (const auto a : c.out) *os << SpeakerArr::getChannelCount(a) << '.';
}

class Vst3Arrangement : public Vst3Protocol, public ::testing::WithParamInterface<ArrangementCase>
{
};

// Every case reads the three arrangements back afterwards. An accepted call takes effect exactly;
// a refused one leaves all three at stereo.
TEST_P(Vst3Arrangement, AcceptsTheBuildsConfigurationsOnly)
{
  const auto& c = GetParam();
  EXPECT_EQ(instance->setBusArrangements(c.in, c.out), c.expected);
  SpeakerArrangement main = 0, side = 0, out = 0;
  ASSERT_EQ(instance->getBusArrangement(kInput, 0, main), kResultOk);
  ASSERT_EQ(instance->getBusArrangement(kInput, 1, side), kResultOk);
  ASSERT_EQ(instance->getBusArrangement(kOutput, 0, out), kResultOk);
  if (c.expected == kResultTrue)
    EXPECT_EQ((std::vector{main, side, out}), (std::vector{c.in[0], c.in[1], c.out[0]}));
  else // a refused arrangement keeps the one the plug-in had: stereo everywhere
    EXPECT_EQ((std::vector{main, side, out}),
              (std::vector{SpeakerArr::kStereo, SpeakerArr::kStereo, SpeakerArr::kStereo}));
}

// Accepted cases keep the output as wide as the main input and the side bus at least as wide as
// the main. Refused cases include a side bus narrower than the main, an output wider than the
// main, 5.1, a single input bus and an empty side bus.
INSTANTIATE_TEST_SUITE_P(
    Vst3Build, Vst3Arrangement,
    ::testing::Values(
        ArrangementCase{{SpeakerArr::kMono, SpeakerArr::kMono}, {SpeakerArr::kMono}, kResultTrue},
        ArrangementCase{{SpeakerArr::kMono, SpeakerArr::kStereo}, {SpeakerArr::kMono}, kResultTrue},
        ArrangementCase{{SpeakerArr::kStereo, SpeakerArr::kStereo}, {SpeakerArr::kStereo}, kResultTrue},
        ArrangementCase{{SpeakerArr::kStereo, SpeakerArr::kMono}, {SpeakerArr::kStereo}, kResultFalse},
        ArrangementCase{{SpeakerArr::kMono, SpeakerArr::kMono}, {SpeakerArr::kStereo}, kResultFalse},
        ArrangementCase{{SpeakerArr::k51, SpeakerArr::kStereo}, {SpeakerArr::k51}, kResultFalse},
        ArrangementCase{{SpeakerArr::kStereo}, {SpeakerArr::kStereo}, kResultFalse},
        ArrangementCase{{SpeakerArr::kStereo, SpeakerArr::kEmpty}, {SpeakerArr::kStereo}, kResultFalse}));

// Calls through the raw interfaces with null pointers, unknown ids, indices out of range and bad
// set-ups must return error codes.
TEST_F(Vst3Protocol, WrongCallsGetErrorsNotCrashes)
{
  IAudioProcessor* processor = instance->processor();
  IComponent* component = instance->component();
  IEditController* controller = instance->controller();

  // Value-initialised, so every buffer and list pointer in the data is null. Until setupProcessing
  // has succeeded, process reports kNotInitialized.
  ProcessData data{};
  data.symbolicSampleSize = kSample32;
  data.numSamples = 64;
  EXPECT_EQ(processor->process(data), kNotInitialized) << "process before setupProcessing";

  // Null arrays passed with non-zero bus counts.
  EXPECT_NE(processor->setBusArrangements(nullptr, 2, nullptr, 1), kResultTrue);
  EXPECT_NE(component->getState(nullptr), kResultOk);
  EXPECT_NE(component->setState(nullptr), kResultOk);
  EXPECT_NE(controller->setComponentState(nullptr), kResultOk);
  EXPECT_NE(component->queryInterface(IComponent::iid, nullptr), kResultOk);
  EXPECT_NE(controller->getParamStringByValue(0, 0.5, nullptr), kResultOk);
  ParamValue value = 0.0;
  EXPECT_NE(controller->getParamValueByString(0, nullptr, value), kResultOk);
  ParameterInfo info{};
  // Id 24 is one past the last of the 24 parameters, which are numbered from 0.
  EXPECT_NE(controller->getParameterInfo(24, info), kResultOk);
  EXPECT_NE(controller->setParamNormalized(99, 0.5), kResultOk);
  EXPECT_NE(component->activateBus(kAudio, kInput, 7, true), kResultOk);

  // The symbolic sample size 7 is neither kSample32 nor kSample64.
  ProcessSetup bad{kRealtime, 7, 512, 48000.0};
  EXPECT_NE(processor->setupProcessing(bad), kResultOk);
  // Zero, negative, NaN, infinite, just above 768000 and far too large rates all get
  // kInvalidArgument. Together with the loop below, this puts the accepted range at positive rates
  // up to 768000 inclusive, with 1 Hz still accepted.
  for (const double rate : {0.0, -48000.0, std::nan(""), HUGE_VAL, 768001.0, 1e12})
  {
    ProcessSetup absurd{kRealtime, kSample32, 512, rate};
    EXPECT_EQ(processor->setupProcessing(absurd), kInvalidArgument) << rate;
  }
  // A refused set-up must leave the processor unprepared, not half prepared.
  EXPECT_EQ(processor->process(data), kNotInitialized) << "a refused set-up prepares nothing";
  for (const double rate : {8000.0, 768000.0, 1.0})
  {
    ProcessSetup usable{kRealtime, kSample32, 512, rate};
    EXPECT_EQ(processor->setupProcessing(usable), kResultOk) << rate;
  }
  // A maximum block of 2^30 frames is still accepted.
  ProcessSetup hugeBlock{kRealtime, kSample32, 1 << 30, 48000.0};
  EXPECT_EQ(processor->setupProcessing(hugeBlock), kResultOk) << "its buffers stay small";

  // Once set up, the error for malformed data changes from kNotInitialized to kInvalidArgument:
  // two inputs with a null array, then the unknown sample size 3.
  ASSERT_EQ(instance->setupProcessing(48000.0, 512), kResultOk);
  data.numInputs = 2;
  data.inputs = nullptr;
  EXPECT_EQ(processor->process(data), kInvalidArgument);
  data.numInputs = 0;
  data.symbolicSampleSize = 3;
  EXPECT_EQ(processor->process(data), kInvalidArgument);
}

// Blocks of 0 and 1 frame, one equal to the announced maximum of 256, and one of 1000 frames,
// which is larger than it. After a 64-bit set-up, 32-bit buffers are still processed.
TEST_F(Vst3Protocol, ProcessesBlocksOfAnySizeInBothSampleSizes)
{
  ASSERT_EQ(instance->setupProcessing(48000.0, 256, kSample64), kResultOk);
  ASSERT_EQ(instance->setActive(true), kResultOk);
  ASSERT_EQ(instance->setProcessing(true), kResultOk);
  EXPECT_EQ(instance->canProcessSampleSize(kSample32), kResultTrue);
  EXPECT_EQ(instance->canProcessSampleSize(kSample64), kResultTrue);
  // With default parameters the plug-in reports no latency.
  EXPECT_EQ(instance->latencySamples(), 0u);

  for (const int32 frames : {0, 1, 256, 1000})
  {
    // At 0 frames the buses hold empty channels, so the plug-in must handle numSamples of zero
    // without touching them.
    vst3host::OwnedAudioBus<double> in(2, size_t(frames)), side(2, size_t(frames)), out(2, size_t(frames));
    for (int32 i = 0; i < frames; ++i) in.channel(0)[size_t(i)] = in.channel(1)[size_t(i)] = 0.25;
    std::vector<vst3host::AudioBus<double>> ins{in.bus(), side.bus()};
    std::vector<vst3host::AudioBus<double>> outs{out.bus()};
    EXPECT_EQ(instance->process(frames, ins, outs), kResultOk) << frames;
    for (int32 i = 0; i < frames; ++i) ASSERT_TRUE(std::isfinite(out.channel(1)[size_t(i)]));
  }
  vst3host::OwnedAudioBus<float> in(2, 64), side(2, 64), out(2, 64);
  std::vector<vst3host::AudioBus<float>> ins{in.bus(), side.bus()};
  std::vector<vst3host::AudioBus<float>> outs{out.bus()};
  EXPECT_EQ(instance->process(64, ins, outs), kResultOk);
}

// After a mono set-up, a host may still hand the output bus two channels. The extra one must be
// zeroed, not left as it was.
TEST_F(Vst3Protocol, OutputChannelsBeyondTheArrangementAreSilencedNotLeftAsTheyWere)
{
  std::vector<SpeakerArrangement> mono{SpeakerArr::kMono, SpeakerArr::kMono};
  std::vector<SpeakerArrangement> monoOut{SpeakerArr::kMono};
  ASSERT_EQ(instance->setBusArrangements(mono, monoOut), kResultTrue);
  ASSERT_EQ(instance->setupProcessing(48000.0, 256, kSample32), kResultOk);
  ASSERT_EQ(instance->setActive(true), kResultOk);
  ASSERT_EQ(instance->setProcessing(true), kResultOk);

  // A host that hands the mono output bus a second channel holding old memory.
  vst3host::OwnedAudioBus<float> in(1, 256), side(1, 256), out(2, 256);
  for (size_t i = 0; i < 256; ++i)
  {
    in.channel(0)[i] = 0.25f;
    // 1e29 marks stale memory: after processing, a processed channel falls below 1 in magnitude
    // and the extra channel must be exactly 0.
    out.channel(0)[i] = out.channel(1)[i] = 1e29f;
  }
  std::vector<vst3host::AudioBus<float>> ins{in.bus(), side.bus()};
  std::vector<vst3host::AudioBus<float>> outs{out.bus()};
  ASSERT_EQ(instance->process(256, ins, outs), kResultOk);
  for (size_t i = 0; i < 256; ++i)
  {
    ASSERT_LT(std::fabs(out.channel(0)[i]), 1.f) << i;
    ASSERT_EQ(out.channel(1)[i], 0.f) << i;
  }
}

// A state saved, changed through parameter 9 and restored reads back byte for byte. Neither an
// empty blob nor a three-byte truncation alters the stored values.
TEST_F(Vst3Protocol, StateRoundTripsAndBadStatesChangeNothing)
{
  std::vector<std::uint8_t> state;
  ASSERT_EQ(instance->getState(state), kResultOk);
  ASSERT_FALSE(state.empty());
  ASSERT_EQ(instance->setParamNormalized(9, 0.8), kResultOk);
  std::vector<std::uint8_t> changed;
  ASSERT_EQ(instance->getState(changed), kResultOk);
  EXPECT_NE(changed, state);

  ASSERT_EQ(instance->setState(state), kResultOk);
  std::vector<std::uint8_t> restored;
  ASSERT_EQ(instance->getState(restored), kResultOk);
  EXPECT_EQ(restored, state);

  // An empty stream is accepted as a no-op; the later getState shows the state unchanged.
  EXPECT_EQ(instance->setState({}), kResultOk) << "an empty state restores nothing";
  const std::vector<std::uint8_t> truncated(state.begin(), state.begin() + 3);
  // Three bytes are too few to restore from, so the call fails; the read-back after it shows
  // nothing was partly applied.
  EXPECT_NE(instance->setState(truncated), kResultOk);
  ASSERT_EQ(instance->getState(restored), kResultOk);
  EXPECT_EQ(restored, state);
  // The controller accepts the same blob the component wrote.
  EXPECT_EQ(instance->setComponentState(state), kResultOk);
}

// When the host offers a run loop, the plug-in registers exactly one timer, with a 20 ms interval,
// on creation. It removes the timer when the instance is released.
TEST_F(Vst3Fixture, UITimerRunsOnTheHostsRunLoopWhenOffered)
{
  vst3host::HostContext host("Run Loop Host", vst3host::RunLoop::On);
  {
    auto instance = Create(host);
    ASSERT_TRUE(instance);
    ASSERT_EQ(host.timerCount(), 1u);
    EXPECT_EQ(host.timerIntervals().front(), 20u);
    EXPECT_EQ(host.pumpTimers(), 1u);
  }
  EXPECT_EQ(host.timerCount(), 0u) << "a released plug-in leaves no timer behind";
}

// A further initialize and a terminate on an instance that is already set up both return
// kResultOk, and the controller still lists all 24 parameters afterwards.
TEST_F(Vst3Fixture, InstancesSurviveADoubleInitialiseAndTerminate)
{
  vst3host::HostContext host;
  auto instance = Create(host);
  ASSERT_TRUE(instance);
  IComponent* component = instance->component();
  EXPECT_EQ(component->initialize(static_cast<IHostApplication*>(&host)), kResultOk);
  EXPECT_EQ(component->terminate(), kResultOk);
  EXPECT_EQ(instance->parameterCount(), 24);
}

} // namespace
} // namespace ferrolun2::test
