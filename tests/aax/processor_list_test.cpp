#include "aax/utils/processor_list.h"
#include "small_stack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Writes gain * input + offset to every output channel and keeps a log of what it was told.
class FakeItem : public ProcessorItem
{
public:
  FakeItem(std::vector<std::string>& log, std::string name, double gain, double offset, bool enabled = true)
      : mLog(log), mName(std::move(name)), mGain(gain), mOffset(offset), mEnabled(enabled)
  {
  }
  ~FakeItem() override { mLog.push_back(mName + " deleted"); }

  void Process(const double* const* inputs, double* const* outputs, int frames) override
  {
    mLog.push_back(mName + " process");
    for (int c = 0; c < mChannels; ++c)
      for (int i = 0; i < frames; ++i) outputs[c][i] = mGain * inputs[c][i] + mOffset;
  }
  void SetChannelCount(int channels) override
  {
    mChannels = channels;
    mLog.push_back(mName + " channels " + std::to_string(channels));
  }
  void SetIntSetting(int value) override { mLog.push_back(mName + " int " + std::to_string(value)); }
  void SetRealSetting(double value) override { mLog.push_back(mName + " real " + std::to_string(value)); }
  bool IsEnabled() override { return mEnabled; }

private:
  std::vector<std::string>& mLog;
  std::string mName;
  double mGain;
  double mOffset;
  bool mEnabled;
  int mChannels = 0;
};

class ProcessorListTest : public ::testing::Test
{
protected:
  FakeItem* Add(const std::string& name, double gain = 1.0, double offset = 0.0, bool enabled = true)
  {
    auto item = std::make_unique<FakeItem>(log, name, gain, offset, enabled);
    FakeItem* const raw = item.get();
    chain->Append(std::move(item));
    return raw;
  }

  // Two channels of four frames through the chain; outputs start at -99.
  std::vector<std::vector<double>> RunTwoChannels()
  {
    const std::vector<double> left = {1.0, 2.0, 3.0, 4.0};
    const std::vector<double> right = {-1.0, 0.5, 0.0, 8.0};
    const double* inputs[] = {left.data(), right.data()};
    std::vector<std::vector<double>> out(2, std::vector<double>(4, -99.0));
    double* outputs[] = {out[0].data(), out[1].data()};
    chain->Run(inputs, outputs, 4);
    return out;
  }

  std::vector<std::string> log;
  std::unique_ptr<ProcessorList> chain = std::make_unique<ProcessorList>();
};

TEST_F(ProcessorListTest, EmptyChainHasNothingToGet)
{
  EXPECT_EQ(chain->Count(), 0);
  EXPECT_EQ(chain->Get(0), nullptr);
  EXPECT_EQ(chain->Get(-1), nullptr);
  EXPECT_EQ(chain->Get(3), nullptr);
}

// The cursor walks both ways from wherever the last look-up or append left it, and stops at the ends.
TEST_F(ProcessorListTest, GetWalksTheCursorBothWays)
{
  const ProcessorItem* const items[] = {Add("a"), Add("b"), Add("c")};
  EXPECT_EQ(chain->Count(), 3);
  const struct
  {
    int index;
    int expected;
  } walk[] = {{0, 0}, {1, 1}, {2, 2}, {5, 2}, {-2, 0}, {2, 2}, {1, 1}, {0, 0}, {-1, 0}, {3, 2}, {0, 0}};
  for (const auto& step : walk) EXPECT_EQ(chain->Get(step.index), items[step.expected]) << step.index;

  // An append leaves the cursor on the new, last node.
  const ProcessorItem* const d = Add("d");
  EXPECT_EQ(chain->Get(3), d);
  EXPECT_EQ(chain->Get(2), items[2]);
  EXPECT_EQ(chain->Get(100), d);
}

TEST_F(ProcessorListTest, BroadcastReachesEveryItemInOrder)
{
  Add("a");
  Add("b", 1.0, 0.0, false); // disabled items get the settings too
  Add("c");
  chain->Broadcast(2, 7, 0.5);
  EXPECT_EQ(chain->mNumChannels, 2);
  EXPECT_EQ(chain->mIntSetting, 7);
  EXPECT_EQ(chain->mRealSetting, 0.5);
  const std::vector<std::string> expected = {"a channels 2", "a int 7", "a real 0.500000",
                                             "b channels 2", "b int 7", "b real 0.500000",
                                             "c channels 2", "c int 7", "c real 0.500000"};
  EXPECT_EQ(log, expected);
}

TEST_F(ProcessorListTest, EmptyChainCopiesInputsToOutputs)
{
  chain->Broadcast(2, 0, 0.0);
  const auto out = RunTwoChannels();
  EXPECT_EQ(out[0], (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
  EXPECT_EQ(out[1], (std::vector<double>{-1.0, 0.5, 0.0, 8.0}));
}

// Without a channel count from Broadcast the chain touches no channel.
TEST_F(ProcessorListTest, RunBeforeBroadcastWritesNothing)
{
  const auto emptyOut = RunTwoChannels();
  EXPECT_EQ(emptyOut[0], std::vector<double>(4, -99.0));
  Add("a", 2.0, 0.0);
  const auto out = RunTwoChannels();
  EXPECT_EQ(out[1], std::vector<double>(4, -99.0));
}

TEST_F(ProcessorListTest, OneEnabledItemGivesItsOutput)
{
  Add("double", 2.0, 0.0);
  chain->Broadcast(2, 0, 0.0);
  const auto out = RunTwoChannels();
  EXPECT_EQ(out[0], (std::vector<double>{2.0, 4.0, 6.0, 8.0}));
  EXPECT_EQ(out[1], (std::vector<double>{-2.0, 1.0, 0.0, 16.0}));
}

// Each enabled item works on the result of the one before; disabled ones are passed over.
TEST_F(ProcessorListTest, ItemsRunInOrderOnEachOthersResult)
{
  Add("double", 2.0, 0.0);
  Add("skipped", 100.0, 100.0, false);
  Add("plus one", 1.0, 1.0);
  chain->Broadcast(2, 0, 0.0);
  log.clear();
  const auto out = RunTwoChannels();
  EXPECT_EQ(out[0], (std::vector<double>{3.0, 5.0, 7.0, 9.0})); // 2x + 1, not 2(x + 1)
  EXPECT_EQ(out[1], (std::vector<double>{-1.0, 2.0, 1.0, 17.0}));
  EXPECT_EQ(log, (std::vector<std::string>{"double process", "plus one process"}));
}

TEST_F(ProcessorListTest, NoEnabledItemPassesTheInputsThrough)
{
  Add("off", 2.0, 5.0, false);
  chain->Broadcast(2, 0, 0.0);
  const auto out = RunTwoChannels();
  EXPECT_EQ(out[0], (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
  EXPECT_EQ(out[1], (std::vector<double>{-1.0, 0.5, 0.0, 8.0}));
}

// A missing input channel reaches the items as silence, never as unset memory.
TEST_F(ProcessorListTest, MissingInputChannelIsSilence)
{
  Add("plus one", 1.0, 1.0);
  chain->Broadcast(2, 0, 0.0);
  const std::vector<double> left = {1.0, 2.0, 3.0};
  const double* inputs[] = {left.data(), nullptr};
  std::vector<double> outLeft(3), outRight(3);
  double* outputs[] = {outLeft.data(), outRight.data()};
  chain->Run(inputs, outputs, 3);
  EXPECT_EQ(outLeft, (std::vector<double>{2.0, 3.0, 4.0}));
  EXPECT_EQ(outRight, (std::vector<double>{1.0, 1.0, 1.0}));
}

TEST_F(ProcessorListTest, DestroyingTheChainDeletesEveryItem)
{
  Add("a");
  Add("b", 1.0, 0.0, false);
  Add("c");
  log.clear();
  chain.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"a deleted", "b deleted", "c deleted"}));
}

// A long chain is walked and freed without a call level per node.
TEST_F(ProcessorListTest, LongChainOnASmallStack)
{
  constexpr int kCount = 100000;
  for (int i = 0; i < kCount; ++i) Add("x");
  log.clear();
  ASSERT_TRUE(RunOnSmallStack(
      [&]
      {
        chain->Broadcast(1, 0, 0.0);
        chain.reset();
      }));
  EXPECT_EQ(log.size(), 4u * kCount); // three settings and the deletion of each item
}

TEST(ProcessorList, DeleteItemDeletesAnItemAndIgnoresNull)
{
  std::vector<std::string> log;
  ProcessorList::DeleteItem(nullptr);
  ProcessorList::DeleteItem(std::make_unique<FakeItem>(log, "a", 1.0, 0.0).release());
  ProcessorList::DeleteItem(nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"a deleted"});
}

// Null items may be appended; look-ups give them back as null and the passes skip them.
TEST_F(ProcessorListTest, NullItemsAreSkipped)
{
  chain->Append(nullptr);
  Add("double", 2.0, 0.0);
  EXPECT_EQ(chain->Count(), 2);
  EXPECT_EQ(chain->Get(0), nullptr);
  chain->Broadcast(2, 1, 1.0);
  const auto out = RunTwoChannels();
  EXPECT_EQ(out[0], (std::vector<double>{2.0, 4.0, 6.0, 8.0}));
}
} // namespace
