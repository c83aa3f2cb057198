/*
 * Checks the ChannelBuffers helpers on small hand-filled arrays of double channels: Allocate on
 * normal and empty sizes, Free on null, and Clear, Copy and CopyChannel writing only the stated
 * samples while passing over null channel pointers.
 */
#include "aax/utils/channel_buffers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
TEST(ChannelBuffers, AllocateGivesZeroedChannels)
{
  // Five zeroed samples in each of three channels, as the loops below read them.
  const ChannelBuffers::Owned set = ChannelBuffers::Allocate(5, 3);
  ASSERT_NE(set, nullptr);
  for (int c = 0; c < 3; ++c)
  {
    ASSERT_NE(set[c], nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(set[c][i], 0.0);
  }
}

TEST(ChannelBuffers, EmptySets)
{
  const ChannelBuffers::Owned none = ChannelBuffers::Allocate(16, 0);
  const ChannelBuffers::Owned empty = ChannelBuffers::Allocate(0, 2);
  ASSERT_NE(empty, nullptr);
  // Freeing a null set with a channel count of four must simply return.
  ChannelBuffers::Free(nullptr, 4);
}

TEST(ChannelBuffers, ClearSetsOnlyTheFirstSamples)
{
  std::vector<double> a(4, 7.0), b(4, 8.0);
  double* channels[] = {a.data(), nullptr, b.data()};
  // Three channels and three samples: the null middle channel is skipped and the fourth sample of
  // each other channel keeps its value.
  ChannelBuffers::Clear(channels, 3, 3);
  EXPECT_EQ(a, (std::vector<double>{0.0, 0.0, 0.0, 7.0}));
  EXPECT_EQ(b, (std::vector<double>{0.0, 0.0, 0.0, 8.0}));
}

TEST(ChannelBuffers, CopyToAnOffsetSkippingMissingChannels)
{
  const std::vector<double> s0 = {1.0, 2.0, 3.0}, s2 = {4.0, 5.0, 6.0}, s3 = {9.0, 9.0, 9.0};
  const double* source[] = {s0.data(), nullptr, s2.data(), s3.data()};
  std::vector<double> d0(5, -1.0), d1(5, -1.0), d2(5, -1.0);
  double* destination[] = {d0.data(), d1.data(), d2.data(), nullptr};
  // Two samples of four channels land at index 3 of each destination; channel 1 has no source and
  // channel 3 no destination, so d1 stays at -1 and s3 goes nowhere.
  ChannelBuffers::Copy(source, destination, 2, 4, 3);
  EXPECT_EQ(d0, (std::vector<double>{-1.0, -1.0, -1.0, 1.0, 2.0}));
  EXPECT_EQ(d1, std::vector<double>(5, -1.0));
  EXPECT_EQ(d2, (std::vector<double>{-1.0, -1.0, -1.0, 4.0, 5.0}));
}

TEST(ChannelBuffers, CopyChannel)
{
  const std::vector<double> source = {1.0, 2.0, 3.0};
  std::vector<double> destination(4, 0.0);
  ChannelBuffers::CopyChannel(source.data(), destination.data(), 3, 1);
  EXPECT_EQ(destination, (std::vector<double>{0.0, 1.0, 2.0, 3.0}));
  // A null source and a zero count must both leave the destination as the first copy left it.
  ChannelBuffers::CopyChannel(nullptr, destination.data(), 3, 0);
  ChannelBuffers::CopyChannel(source.data(), destination.data(), 0, 0);
  EXPECT_EQ(destination, (std::vector<double>{0.0, 1.0, 2.0, 3.0}));
}
} // namespace
