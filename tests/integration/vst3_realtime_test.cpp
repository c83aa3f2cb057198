// The audio thread of the built bundle allocates nothing, whatever the host gives it.
#include "vst3_fixture.h"

#include "counting_allocator.h"

#include "public.sdk/source/common/memorystream.h"
#include "vst3host/parameter_changes.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace ferrolun2::test
{
namespace
{

using Vst3Realtime = Vst3Fixture;

TEST_F(Vst3Realtime, ProcessingAllocatesNothing)
{
  vst3host::HostContext host("Ardour");
  auto instance = Create(host);
  ASSERT_TRUE(instance);
  ASSERT_EQ(instance->activateBus(kInput, 1, true), kResultOk);
  ASSERT_EQ(instance->setupProcessing(48000.0, 256, kSample32), kResultOk);
  ASSERT_EQ(instance->setActive(true), kResultOk);
  ASSERT_EQ(instance->setProcessing(true), kResultOk);

  // Everything the host hands over is made before counting starts.
  constexpr int kFrames = 1024; // larger than the announced block: processed in slices
  static float buffers[6][kFrames];
  float* mainChannels[] = {buffers[0], buffers[1]};
  float* sideChannels[] = {buffers[2], buffers[3]};
  float* outChannels[] = {buffers[4], buffers[5]};
  AudioBusBuffers inputs[2]{};
  inputs[0].numChannels = 2;
  inputs[0].channelBuffers32 = mainChannels;
  inputs[1].numChannels = 2;
  inputs[1].channelBuffers32 = sideChannels;
  AudioBusBuffers outputs[1]{};
  outputs[0].numChannels = 2;
  outputs[0].channelBuffers32 = outChannels;
  vst3host::ParameterChanges changes;
  changes.reserve(4, 4);

  long allocations = 0;
  for (int block = 0; block < 200; ++block)
  {
    for (int i = 0; i < kFrames; ++i)
      buffers[0][i] = buffers[1][i] = buffers[2][i] = buffers[3][i] =
          0.3f * float((i * 7 + block) % 13) / 13.0f;
    changes.clear();
    changes.add(5, 0, (block % 10) / 10.0);
    changes.add(9, 17, 0.5);
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = block % 3 == 0 ? kFrames : (block % 3 == 1 ? 1 : 0);
    data.numInputs = 2;
    data.inputs = inputs;
    data.numOutputs = 1;
    data.outputs = outputs;
    data.inputParameterChanges = &changes;

    const long before = test_support::Allocations();
    tresult result = kResultFalse;
    {
      // Only this thread: the plug-in's own UI timer thread may allocate meanwhile.
      const test_support::CountAllocationsHere counting;
      result = instance->processor()->process(data);
    }
    allocations += test_support::Allocations() - before;
    ASSERT_EQ(result, kResultOk);
  }
  EXPECT_EQ(allocations, 0);

  // The count does see the plug-in's allocations: saving the state allocates inside it.
  Steinberg::MemoryStream stream;
  const long before = test_support::Allocations();
  tresult saved = kResultFalse;
  {
    const test_support::CountAllocationsHere counting;
    saved = instance->component()->getState(&stream);
  }
  ASSERT_EQ(saved, kResultOk);
  EXPECT_GT(test_support::Allocations(), before);
}

} // namespace
} // namespace ferrolun2::test
