// When the built VST2 library tells Ableton Live of a new latency.
#include "vst2_fixture.h"

#include <algorithm>

namespace ferrolun2::test
{
namespace
{

using namespace iplug::vst2;

using Vst2Latency = Vst2Fixture;

// In Live the VST2 build reports a new look-ahead from the parameter change itself: the host hears of
// it on its next call, before the periodic update (20 ms later) could have reported it.
TEST_F(Vst2Latency, AbletonLiveHearsOfTheLookAheadFromTheParameterChange)
{
  constexpr int32_t kPreDelayIndex = 16;
  vst2host::Host host("Ableton Live");
  auto effect = Create(host);
  ASSERT_TRUE(effect);
  effect->open();
  effect->setSampleRate(48000.0);
  effect->setBlockSize(256);
  effect->resume();
  ASSERT_EQ(effect->latency(), 0);
  host.clearCalls();

  effect->setParameter(kPreDelayIndex, 1.0f);
  effect->dispatch(effEditIdle); // the host's next call on its UI thread
  EXPECT_EQ(effect->latency(), 480);
  const auto calls = host.calls();
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const auto& c) { return c.opcode == audioMasterIOChanged; }),
            1);
}

} // namespace
} // namespace ferrolun2::test
