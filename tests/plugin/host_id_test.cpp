/*
 * Tests the mapping from host name strings to the host numbers returned by IdentifyHost, and back
 * to display names through HostDisplayName. Parameterized cases pair each name with its expected
 * number, covering pattern order, ASCII-only case folding and substring matches. Separate tests
 * check a null name, the 255-character limit and the names for numbers in and out of range.
 */
#include "plugin/host_id.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{

// One host name and the number IdentifyHost must return for it, where 0 means no pattern matched.
struct HostCase
{
  const char* name;
  int host;
};

// Lets the test framework print a failing case by its quoted name instead of its raw bytes.
void PrintTo(const HostCase& c, std::ostream* os)
{
  *os << '"' << c.name << '"';
}

class IdentifyHostCases : public ::testing::TestWithParam<HostCase>
{
};

TEST_P(IdentifyHostCases, GivesTheNumberOfTheFirstPatternTried)
{
  EXPECT_EQ(IdentifyHost(GetParam().name), GetParam().host);
}

// A name containing another pattern must hit the longer pattern first. Non-ASCII letters are not
// folded, so a name beginning with a 2-byte UTF-8 letter gives 0.
INSTANTIATE_TEST_SUITE_P(Names, IdentifyHostCases,
                         ::testing::Values(
                             // Longer names are tried before the names they contain.
                             HostCase{"Steinberg VST Live", 57}, HostCase{"Ableton Live 11", 9},
                             HostCase{"WaveLab Elements 11", 32}, HostCase{"WaveLab Pro", 31},
                             HostCase{"Tracktion Waveform", 10}, HostCase{"Waveform 12", 38},
                             HostCase{"Cubase Standalone", 3}, HostCase{"Standalone", 24},
                             HostCase{"Kushview Element", 51}, HostCase{"kv_elementfx", 51},
                             HostCase{"www host", 35}, HostCase{"Reaper www", 1},
                             // Only ASCII letters fold; a match may lie inside a longer word.
                             HostCase{"ARDOUR", 28}, HostCase{"Ardour", 28}, HostCase{"MyLogicHost", 21},
                             HostCase{"Logi\xC3\x87", 0}, HostCase{"\xC3\x84rdour", 0},
                             HostCase{"ProTools", 2}, HostCase{"Studio One", 0},
                             HostCase{"PreSonus Studio One", 26}, HostCase{"Blue Cat's VST Host", 44},
                             HostCase{"Bitwig Studio", 34}, HostCase{"Bitwig", 0},
                             HostCase{"FRUITY loops", 7}, HostCase{"", 0}, HostCase{"Unknown DAW", 0}));

TEST(IdentifyHost, LooksAtTheFirst255CharactersOnly)
{
  // A null name gives 0. With 250 padding characters, a 6-letter name ends at character 256 and is
  // missed, while a 4-letter one ends at 254 and is found as 19.
  EXPECT_EQ(IdentifyHost(nullptr), 0);
  const std::string padding(250, 'x');
  EXPECT_EQ(IdentifyHost((padding + "reaper").c_str()), 0);
  EXPECT_EQ(IdentifyHost((padding + "bias").c_str()), 19);
}

TEST(HostDisplayName, NamesKnownHostsAndCallsTheRestUnknown)
{
  struct Case
  {
    int host;
    const char* name;
  };
  for (const Case c : {Case{2, "Protools"}, Case{7, "FL Studio"}, Case{26, "Studio One"}, Case{28, "Ardour"},
                       Case{44, "Blue Cat's Vst Host"}, Case{51, "Kushview Element"}, Case{57, "VST Live"},
                       Case{61, "Cantabile 3"}, Case{0, "Unknown"}, Case{-1, "Unknown"}, Case{62, "Unknown"}})
  {
    // Starting from "previous" shows that HostDisplayName replaces the text outright. Numbers
    // outside 1 to 61, such as -1, 0 and 62, become "Unknown".
    iplug::IString text("previous");
    HostDisplayName(c.host, text);
    EXPECT_STREQ(text.Get(), c.name) << c.host;
  }
}

TEST(HostDisplayName, EveryKnownNumberHasItsOwnName)
{
  // Every number from 1 to 61 must map to a real name, so none of them falls through to "Unknown".
  for (int host = 1; host <= 61; ++host)
  {
    iplug::IString text;
    HostDisplayName(host, text);
    EXPECT_STRNE(text.Get(), "Unknown") << host;
  }
}

} // namespace
