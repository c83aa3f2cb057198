/*
 * Tests the channel I/O text parser and the channel and bus counts derived from its
 * configurations. A text is a list of space-separated configurations, each written as
 * inputs-outputs. Within a side, a dot separates the channel counts of separate buses. The counts
 * either take maxima over all configurations or read a single bus.
 */
#include "framework/core/channel_io.h"

#include <gtest/gtest.h>

#include <ostream>

using iplug::IOConfig;
using iplug::ParseChannelIO;

namespace
{

struct ParseCase
{
  const char* text;
  std::vector<IOConfig> expected;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
  *os << '"' << c.text << '"';
}

class ChannelIOParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ChannelIOParse, GivesTheConfigurations)
{
  EXPECT_EQ(ParseChannelIO(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ChannelIOParse,
    ::testing::Values(ParseCase{"1.1-1 1.2-1 2.2-2", {{{1, 1}, {1}}, {{1, 2}, {1}}, {{2, 2}, {2}}}},
                      ParseCase{"1.1-1 2.2-2", {{{1, 1}, {1}}, {{2, 2}, {2}}}},
                      ParseCase{"1.1-1 2.1-2", {{{1, 1}, {1}}, {{2, 1}, {2}}}},
                      ParseCase{"2-2", {{{2}, {2}}}}, ParseCase{"  2-2  ", {{{2}, {2}}}}, ParseCase{"", {}},
                      // Malformed texts give no configuration at all rather than a partial list.
                      ParseCase{"1.1-1 x-2", {}}, ParseCase{"1.1", {}}, ParseCase{"1..1-1", {}},
                      ParseCase{"1.1-", {}}, ParseCase{"-1", {}}));

TEST(ChannelIO, CountsChannelsPerDirectionAndBus)
{
  const auto configs = ParseChannelIO("1.1-1 1.2-1 2.2-2");
  // For inputs, 2.2 sums to 4, the most of any configuration. The outputs peak at 2.
  EXPECT_EQ(iplug::MaxNChannels(configs, true), 4);
  EXPECT_EQ(iplug::MaxNChannels(configs, false), 2);
  // Bus indices count from zero. Input bus 1 holds at most 2 channels (in 1.2 and 2.2), and bus 2
  // exists in no configuration, giving 0.
  EXPECT_EQ(iplug::MaxBusChannels(configs, true, 1), 2);
  EXPECT_EQ(iplug::MaxBusChannels(configs, true, 2), 0);
  // Configuration 1 is 1.2-1, so its inputs total 1 + 2 = 3 channels.
  EXPECT_EQ(configs[1].NChannels(true), 3);
  EXPECT_EQ(configs[1].BusChannels(true, 1), 2);
  EXPECT_EQ(configs[1].BusChannels(true, 5), 0);
}

TEST(ChannelIO, CountsTheMostBusesOfADirection)
{
  EXPECT_EQ(iplug::MaxNBuses(ParseChannelIO("2-2 1.1-1"), true), 2);
  EXPECT_EQ(iplug::MaxNBuses(ParseChannelIO("2-2 1.1-1"), false), 1);
  // A dot on the output side makes two output buses.
  EXPECT_EQ(iplug::MaxNBuses(ParseChannelIO("1-1.1"), false), 2);
  EXPECT_EQ(iplug::MaxNBuses({}, true), 0);
}

} // namespace
