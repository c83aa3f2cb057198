/*
 * Tests ParameterChanges, the host's IParameterChanges holding one IParamValueQueue per parameter
 * id, mostly through the interfaces a plug-in sees and partly through host-side helpers such as
 * add, points, lastValue, find and reserve. readQueue reads points back only through getPointCount
 * and getPoint. Three rules are fixed: points stay sorted by sample offset with a repeated offset
 * replacing its value, queues are listed in order of first use per id, and clear keeps queue
 * objects for reuse.
 */
#include "vst3host/parameter_changes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace Steinberg;
using vst3host::ParameterChanges;
using vst3host::ParameterPoint;

// Reads a queue back only through the interface, as a plug-in does.
std::vector<ParameterPoint> readQueue(Vst::IParamValueQueue& queue)
{
  std::vector<ParameterPoint> points;
  for (int32 i = 0; i < queue.getPointCount(); ++i)
  {
    ParameterPoint p;
    EXPECT_EQ(queue.getPoint(i, p.sampleOffset, p.value), kResultOk);
    points.push_back(p);
  }
  return points;
}

TEST(ParameterChanges, QueuesKeepPointsInOffsetOrderAndReplaceSameOffset)
{
  ParameterChanges changes;
  Vst::IParameterChanges& plugin = changes;
  int32 index = -1;
  auto* gain = plugin.addParameterData(7, index);
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(index, 0);
  struct Add
  {
    int32 offset;
    double value;
    int32 expectedIndex;
  };
  // Each index is where the point lands at that moment: 100 goes in at 0; 10 sorts in front at 0;
  // 50 lands between at 1; 100 again replaces the existing point at 2 without adding; 200 appends
  // at 3, leaving four points.
  const Add adds[] = {{100, 0.5, 0}, {10, 0.1, 0}, {50, 0.3, 1}, {100, 0.9, 2}, {200, 1.0, 3}};
  for (const auto& add : adds)
  {
    int32 pointIndex = -1;
    EXPECT_EQ(gain->addPoint(add.offset, add.value, pointIndex), kResultOk);
    EXPECT_EQ(pointIndex, add.expectedIndex) << "offset " << add.offset;
  }
  const std::vector<ParameterPoint> expected = {{10, 0.1}, {50, 0.3}, {100, 0.9}, {200, 1.0}};
  EXPECT_EQ(readQueue(*gain), expected);
  EXPECT_EQ(gain->getParameterId(), 7u);

  int32 offset = 0;
  double value = 0;
  // Index 4 equals the count and -1 is below zero, so both are out of range and give kResultFalse.
  EXPECT_EQ(gain->getPoint(4, offset, value), kResultFalse);
  EXPECT_EQ(gain->getPoint(-1, offset, value), kResultFalse);
  int32 ignored = 0;
  // A negative sample offset is refused and adds nothing, so the count stays 4.
  EXPECT_EQ(gain->addPoint(-1, 0.0, ignored), kInvalidArgument);
  EXPECT_EQ(gain->getPointCount(), 4);
}

TEST(ParameterChanges, OneQueuePerIdInOrderOfFirstUse)
{
  ParameterChanges changes;
  changes.add(3, 0, 0.25);
  changes.add(9, 5, 0.5);
  // The second add for id 3 goes into its existing queue instead of making a third.
  changes.add(3, 8, 0.75);
  Vst::IParameterChanges& plugin = changes;
  ASSERT_EQ(plugin.getParameterCount(), 2);
  EXPECT_EQ(plugin.getParameterData(0)->getParameterId(), 3u);
  EXPECT_EQ(plugin.getParameterData(1)->getParameterId(), 9u);
  EXPECT_EQ(plugin.getParameterData(2), nullptr);
  EXPECT_EQ(plugin.getParameterData(-1), nullptr);

  // Asking again for an id that has a queue returns that queue and its index.
  int32 index = -1;
  EXPECT_EQ(plugin.addParameterData(9, index), plugin.getParameterData(1));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(plugin.getParameterCount(), 2);

  EXPECT_EQ(changes.points(3), (std::vector<ParameterPoint>{{0, 0.25}, {8, 0.75}}));
  EXPECT_EQ(changes.lastValue(3), 0.75);
  EXPECT_EQ(changes.lastValue(4), std::nullopt);
  EXPECT_TRUE(changes.points(4).empty());
  // add reports false for a negative offset, as addPoint refuses it.
  EXPECT_FALSE(changes.add(3, -2, 0.0));
}

TEST(ParameterChanges, ClearEmptiesButReusesQueues)
{
  ParameterChanges changes;
  changes.reserve(4, 8);
  changes.add(1, 0, 0.5);
  changes.add(2, 0, 0.5);
  const auto* firstQueue = changes.find(1);
  changes.clear();
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(changes.find(1), nullptr);

  // The next block gets fresh queues (no stale points or ids) from the same memory.
  int32 index = -1;
  auto* queue = static_cast<Vst::IParameterChanges&>(changes).addParameterData(5, index);
  // Pointer equality shows the reuse: clear hid the queue from find and empty, yet kept it for the
  // next addParameterData.
  EXPECT_EQ(queue, firstQueue);
  EXPECT_EQ(queue->getParameterId(), 5u);
  EXPECT_EQ(queue->getPointCount(), 0);
  EXPECT_EQ(changes.size(), 1u);
}

} // namespace
