/*
 * Tests Vst3BusLayout, which matches the bus arrangement a VST3 host proposes against the build's
 * channel configurations. An arrangement is accepted only when its per-bus channel counts equal
 * one configuration exactly, and a refused one leaves the current layout in place. The layout
 * starts with the widest configuration and only the main buses active, and connected channels are
 * counted over active buses only.
 */
#include "framework/formats/vst3/vst3_bus_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using iplug::ParseChannelIO;
using iplug::Vst3BusLayout;

namespace
{

struct ArrangementCase
{
  std::vector<int> in;
  std::vector<int> out;
  bool accepted;
};

void PrintTo(const ArrangementCase& c, std::ostream* os)
{
  // Prints the counts with a dot after each, so inputs {1, 2} and output {1} print as 1.2.-1.
  for (const int n : c.in) *os << n << '.';
  *os << '-';
  for (const int n : c.out) *os << n << '.';
}

class Vst3Arrangements : public ::testing::TestWithParam<ArrangementCase>
{
};

TEST_P(Vst3Arrangements, AcceptsExactlyTheConfigurationsOfTheBuild)
{
  // The build's configurations are 1.1-1, 1.2-1 and 2.2-2.
  Vst3BusLayout layout(ParseChannelIO("1.1-1 1.2-1 2.2-2"));
  const auto& c = GetParam();
  EXPECT_EQ(layout.SetArrangement(c.in.data(), int(c.in.size()), c.out.data(), int(c.out.size())),
            c.accepted);
  if (!c.accepted)
  {
    // A refused arrangement leaves the current one (the widest) in place.
    EXPECT_EQ(layout.BusChannels(true, 0), 2);
    EXPECT_EQ(layout.BusChannels(true, 1), 2);
    EXPECT_EQ(layout.BusChannels(false, 0), 2);
  }
  else
  {
    EXPECT_EQ(layout.BusChannels(true, 0), c.in[0]);
    EXPECT_EQ(layout.BusChannels(true, 1), c.in[1]);
    EXPECT_EQ(layout.BusChannels(false, 0), c.out[0]);
  }
}

// Only the three configurations pass. Every other case is refused: swapped inputs (2.1), a wrong
// output count, a zero-channel bus, a missing or an extra bus, and an unknown width.
INSTANTIATE_TEST_SUITE_P(
    Vst3Build, Vst3Arrangements,
    ::testing::Values(ArrangementCase{{1, 1}, {1}, true}, ArrangementCase{{1, 2}, {1}, true},
                      ArrangementCase{{2, 2}, {2}, true}, ArrangementCase{{2, 1}, {2}, false},
                      ArrangementCase{{1, 1}, {2}, false}, ArrangementCase{{2, 2}, {1}, false},
                      ArrangementCase{{2, 0}, {2}, false}, ArrangementCase{{2}, {2}, false},
                      ArrangementCase{{2, 2}, {2, 2}, false}, ArrangementCase{{6, 2}, {6}, false}));

TEST(Vst3BusLayout, StartsWithTheWidestConfigurationAndOnlyTheMainBusesActive)
{
  const Vst3BusLayout layout(ParseChannelIO("1.1-1 1.2-1 2.2-2"));
  EXPECT_EQ(layout.NBuses(true), 2);
  EXPECT_EQ(layout.NBuses(false), 1);
  EXPECT_TRUE(layout.IsBusActive(true, 0));
  EXPECT_FALSE(layout.IsBusActive(true, 1));
  EXPECT_TRUE(layout.IsBusActive(false, 0));
  // Only input bus 0 is active, so only its 2 channels count, not the 4 of both buses.
  EXPECT_EQ(layout.ConnectedChannels(true), 2);
  EXPECT_EQ(layout.ConnectedChannels(false), 2);
}

TEST(Vst3BusLayout, ConnectedChannelsCountActiveBusesOnly)
{
  Vst3BusLayout layout(ParseChannelIO("1.1-1 1.2-1 2.2-2"));
  const int in[] = {1, 2};
  const int out[] = {1};
  ASSERT_TRUE(layout.SetArrangement(in, 2, out, 1));
  // With inputs 1.2 and only bus 0 active, 1 channel is connected. Activating bus 1 adds its 2,
  // for a total of 3.
  EXPECT_EQ(layout.ConnectedChannels(true), 1);
  ASSERT_TRUE(layout.SetBusActive(true, 1, true));
  EXPECT_EQ(layout.ConnectedChannels(true), 3);
  // Bus indices outside the layout, too high or negative, are refused.
  EXPECT_FALSE(layout.SetBusActive(true, 2, true));
  EXPECT_FALSE(layout.SetBusActive(false, -1, true));
}

TEST(Vst3BusLayout, NullArrangementsAreRefused)
{
  Vst3BusLayout layout(ParseChannelIO("1.1-1 2.2-2"));
  const int out[] = {2};
  EXPECT_FALSE(layout.SetArrangement(nullptr, 2, out, 1));
  // Null arrays are refused even with counts of zero.
  EXPECT_FALSE(layout.Accepts(nullptr, 0, nullptr, 0));
}

} // namespace
