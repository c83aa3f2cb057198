// Many threads at one plug-in object, as hosts do: run under ThreadSanitizer to find data races.
#include "vst3_fixture.h"

#include "vst3host/parameter_changes.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace ferrolun2::test
{
namespace
{

using Vst3Stress = Vst3Fixture;

TEST_F(Vst3Stress, AutomationStateAndTimerWhileAudioRuns)
{
  // No run loop: the library's timer thread runs the periodic update beside the others.
  vst3host::HostContext host("Cubase");
  auto instance = Create(host);
  ASSERT_TRUE(instance);
  ASSERT_EQ(instance->setupProcessing(48000.0, 128, kSample32), kResultOk);
  ASSERT_EQ(instance->setActive(true), kResultOk);
  ASSERT_EQ(instance->setProcessing(true), kResultOk);

  std::atomic<bool> done{false};
  std::thread automation(
      [&]
      {
        // The UI side: every parameter moved, values and texts read, states saved and restored.
        std::vector<std::uint8_t> state;
        for (int i = 0; !done.load(); ++i)
        {
          const auto id = static_cast<ParamID>(i % 24);
          instance->setParamNormalized(id, (i * 7 % 100) / 100.0);
          (void)instance->paramNormalized(id);
          std::string text;
          (void)instance->paramStringByValue(id, 0.3, text);
          (void)instance->latencySamples();
          if (i % 50 == 0) (void)instance->getState(state);
          if (i % 50 == 25 && !state.empty()) (void)instance->setState(state);
          std::this_thread::yield();
        }
      });

  vst3host::OwnedAudioBus<float> main(2, 128), side(2, 128), out(2, 128);
  vst3host::ParameterChanges changes;
  bool finite = true;
  for (int block = 0; block < 3000 && finite; ++block)
  {
    for (size_t i = 0; i < 128; ++i)
      main.channel(0)[i] = main.channel(1)[i] = float((block + i) % 17) / 40.0f;
    changes.clear();
    // Host automation of every parameter in turn, at points inside the block.
    changes.add(static_cast<ParamID>(block % 24), int32(block % 128), (block % 7) / 7.0);
    changes.add(static_cast<ParamID>((block + 11) % 24), 64, (block % 5) / 4.0);
    std::vector<vst3host::AudioBus<float>> ins{main.bus(), side.bus()}, outs{out.bus()};
    ASSERT_EQ(instance->process(128, ins, outs, &changes), kResultOk);
    for (size_t c = 0; c < 2; ++c)
      for (const float x : out.channel(c)) finite = finite && std::isfinite(x);
  }
  done = true;
  automation.join();
  EXPECT_TRUE(finite) << "the output stayed finite";

  // Once the storm is over, every parameter takes the value it is given and reads it back: the middle
  // of a continuous range, the last entry of a list.
  const auto finalValue = [&](ParamID id)
  {
    vst3host::ParameterDescription d;
    EXPECT_EQ(instance->parameterInfo(int32(id), d), kResultOk);
    return d.stepCount > 0 ? 1.0 : 0.5;
  };
  for (ParamID id = 0; id < 24; ++id) ASSERT_EQ(instance->setParamNormalized(id, finalValue(id)), kResultOk);
  std::vector<vst3host::AudioBus<float>> ins{main.bus(), side.bus()}, outs{out.bus()};
  ASSERT_EQ(instance->process(128, ins, outs), kResultOk);
  for (ParamID id = 0; id < 24; ++id) EXPECT_NEAR(instance->paramNormalized(id), finalValue(id), 1e-12) << id;
  for (size_t c = 0; c < 2; ++c)
    for (const float x : out.channel(c)) EXPECT_TRUE(std::isfinite(x));
}

} // namespace
} // namespace ferrolun2::test
