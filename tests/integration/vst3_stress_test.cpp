// Many threads at one plug-in object, as hosts do: run under ThreadSanitizer to find data races.
#include "vst3_fixture.h"

#include "vst3host/parameter_changes.h"

#include <atomic>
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
  // No run loop: the plug-in's own UI timer thread runs beside the others.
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
        // The UI side: edits, reads of values and texts, state saves.
        for (int i = 0; !done.load(); ++i)
        {
          const auto id = static_cast<ParamID>(i % 24);
          instance->setParamNormalized(id, (i % 100) / 100.0);
          (void)instance->paramNormalized(id);
          std::string text;
          (void)instance->paramStringByValue(id, 0.3, text);
          (void)instance->latencySamples();
          if (i % 50 == 0)
          {
            std::vector<std::uint8_t> state;
            (void)instance->getState(state);
          }
          std::this_thread::yield();
        }
      });

  vst3host::OwnedAudioBus<float> main(2, 128), side(2, 128), out(2, 128);
  vst3host::ParameterChanges changes;
  for (int block = 0; block < 3000; ++block)
  {
    for (size_t i = 0; i < 128; ++i)
      main.channel(0)[i] = main.channel(1)[i] = float((block + i) % 17) / 40.0f;
    changes.clear();
    changes.add(static_cast<ParamID>(block % 24), 0, (block % 7) / 7.0);
    std::vector<vst3host::AudioBus<float>> ins{main.bus(), side.bus()}, outs{out.bus()};
    ASSERT_EQ(instance->process(128, ins, outs, &changes), kResultOk);
  }
  done = true;
  automation.join();
}

} // namespace
} // namespace ferrolun2::test
