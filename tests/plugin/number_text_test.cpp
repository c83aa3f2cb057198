// Numbers in the plug-in's files and states: the same digits as "%f" gives in the C locale, and read
// as "%lf" reads them, a decimal comma included.
#include "presets/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

namespace ferrolun2::test
{
namespace
{

// Halfway cases (0.0078125 is exact in binary and ends in 5 at the seventh decimal), values too
// small for six decimals, and the widest doubles.
TEST(NumberText, ValuesAreWrittenWithTheDigitsOfPercentFInTheCLocale)
{
  for (const double value : {0.0, -0.0, 12.5, -18.0, 100.0, 20000.0, 0.0078125, -0.0078125, 2.5e-7, 5e-7,
                             9.999e-8, 1.0 / 3.0, 123456.7890125, 1e300, -DBL_MAX, DBL_MIN})
  {
    char printed[400];
    std::snprintf(printed, sizeof printed, "%f", value);
    EXPECT_EQ(FormatParamValue(value), printed) << value;
  }
}

struct ReadCase
{
  const char* text;
  double value;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
  *os << '"' << c.text << '"';
}

class NumberTextRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(NumberTextRead, AsPercentLfReadsAndADecimalCommaAsThePoint)
{
  EXPECT_DOUBLE_EQ(ParseParamValue(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberTextRead,
                         ::testing::Values(ReadCase{"12.500000", 12.5}, ReadCase{"12,500000", 12.5},
                                           ReadCase{"-7,250000", -7.25}, ReadCase{" \t+3,5 ms", 3.5},
                                           ReadCase{"12,5,7", 12.5}, ReadCase{"12.5,7", 12.5},
                                           ReadCase{"1e2,5", 100.0}, ReadCase{"12,", 12.0},
                                           ReadCase{"12,x", 12.0}, ReadCase{"0x1p3", 8.0},
                                           ReadCase{"abc", 0.0}, ReadCase{",5", 0.0}, ReadCase{"", 0.0}));

TEST(NumberText, NoTextReadsAsZeroAndNotANumberStaysOne)
{
  EXPECT_EQ(ParseParamValue(nullptr), 0.0);
  EXPECT_TRUE(std::isnan(ParseParamValue("nan")));
  EXPECT_TRUE(std::isinf(ParseParamValue("-inf")));
}

} // namespace
} // namespace ferrolun2::test
