// The VST2 entry's filling of preset slots that hold nothing, on a plug-in object of the VST2 build.
#include "plugin/ferrolun2.h"
#include "vst2/fill_empty_presets.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

std::vector<std::uint8_t> Bytes(const iplug::IChunkBuffer& chunk)
{
  return {chunk.GetData(), chunk.GetData() + chunk.Size()};
}

// The one slot of this configuration holds "Init" from the constructor and stays so; a slot that
// holds nothing gets the current state, named "Empty".
TEST(FillEmptyPresets, GivesAnEmptySlotTheCurrentStateAndLeavesAFilledOne)
{
  const std::unique_ptr<Ferrolun2> plugin(CreatePluginInstance(iplug::InstanceInfo{}));
  ASSERT_TRUE(plugin);
  ASSERT_EQ(plugin->NPresets(), 1);
  iplug::IPreset& slot = *plugin->GetPreset(0);
  plugin->GetParam(kAttack_ms)->Set(33.0);
  const auto init = Bytes(slot.mChunk);

  FillEmptyPresets(*plugin);
  EXPECT_TRUE(slot.mInitialized);
  EXPECT_EQ(slot.mName, "Init");
  EXPECT_EQ(Bytes(slot.mChunk), init);

  slot.mInitialized = false;
  FillEmptyPresets(*plugin);
  iplug::IChunkBuffer state;
  ASSERT_TRUE(plugin->WriteState(state));
  EXPECT_TRUE(slot.mInitialized);
  EXPECT_EQ(slot.mName, "Empty");
  EXPECT_EQ(Bytes(slot.mChunk), Bytes(state));
  EXPECT_NE(Bytes(slot.mChunk), init) << "the state with the changed attack";
}

} // namespace
