#include "aax/utils/window_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
// Values of a nine-point window, not normalised: ends, centre (x = pi), and whether it is
// symmetric about the centre.
struct WindowCase
{
  const char* label;
  int type;
  double first;
  double centre;
  double last;
  bool symmetric;
};

void PrintTo(const WindowCase& c, std::ostream* os)
{
  *os << c.label;
}

class WindowShape : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P(WindowShape, EndsCentreAndSymmetry)
{
  const WindowCase& c = GetParam();
  constexpr int n = 9;
  const auto w = MakeWindow(n, c.type, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_NEAR(w[0], c.first, 1e-12);
  EXPECT_NEAR(w[n / 2], c.centre, 1e-12);
  EXPECT_NEAR(w[n - 1], c.last, 1e-12);
  if (!c.symmetric) return;
  for (int i = 0; i < n; ++i) EXPECT_NEAR(w[i], w[n - 1 - i], 1e-14) << "at " << i;
}

// I0(beta sqrt(0.75)) / I0(beta): the ends of an odd Kaiser window lie at r = +-0.5.
constexpr double kKaiserEnd4 = 0.6334317797559348;
constexpr double kKaiserEnd5 = 0.5528517696991325;
constexpr double kKaiserEnd6 = 0.4829556064106268;
constexpr double kKaiserEnd8 = 0.3689727226158333;

INSTANTIATE_TEST_SUITE_P(
    Types, WindowShape,
    ::testing::Values(
        WindowCase{"Hamming", 0, 0.07672, 1.0, 0.07672, true}, WindowCase{"Blackman", 1, 0.0, 1.0, 0.0, true},
        WindowCase{"Kaiser4", 2, kKaiserEnd4, 1.0, kKaiserEnd4, true},
        WindowCase{"Kaiser5", 3, kKaiserEnd5, 1.0, kKaiserEnd5, true},
        WindowCase{"Kaiser6", 4, kKaiserEnd6, 1.0, kKaiserEnd6, true},
        WindowCase{"Kaiser8", 5, kKaiserEnd8, 1.0, kKaiserEnd8, true},
        WindowCase{"Rectangular", 6, 1.0, 1.0, 1.0, true}, WindowCase{"Hann", 7, 0.0, 1.0, 0.0, true},
        WindowCase{"Triangle", 8, 0.0, 1.0, 0.0, true},
        WindowCase{"BlackmanHarris4", 9, 6.000056537002786e-05, 1.0, 6.000056537002786e-05, true},
        WindowCase{"FlatTop", 10, 0.0, 4.636, 0.0, true}, WindowCase{"HannSquared", 11, 0.0, 1.0, 0.0, true},
        // Centred on n / 2 = 4.5, not on the middle index.
        WindowCase{"Sinc", 12, 0.978764179497068, 0.9997361636363384, 0.9871210500250982, false},
        WindowCase{"BlackmanHarris7", 13, 6.333274174609538e-08, 1.0, 6.333274174609538e-08, true},
        WindowCase{"UnknownCodeIsHamming", 14, 0.07672, 1.0, 0.07672, true},
        WindowCase{"NegativeCodeIsHamming", -1, 0.07672, 1.0, 0.07672, true}),
    [](const auto& param) { return std::string(param.param.label); });

class WindowType : public ::testing::TestWithParam<int>
{
};

TEST_P(WindowType, NormalisedValuesSumToOne)
{
  for (const int n : {2, 8, 9, 64})
  {
    SCOPED_TRACE(n);
    const auto w = MakeWindow(n, GetParam(), 1);
    ASSERT_NE(w, nullptr);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += w[i];
    // Two-point Hann, triangle and Hann squared are all zero: nothing to scale, and no division
    // by zero.
    const bool allZero = n == 2 && (GetParam() == 7 || GetParam() == 8 || GetParam() == 11);
    EXPECT_NEAR(sum, allZero ? 0.0 : 1.0, 1e-12);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(std::isfinite(w[i])) << "at " << i;
  }
}

TEST_P(WindowType, OneValueWindowIsOne)
{
  for (const int normalise : {0, 1})
  {
    const auto w = MakeWindow(1, GetParam(), normalise);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w[0], 1.0);
  }
}

TEST_P(WindowType, NoWindowBelowOneValue)
{
  EXPECT_EQ(MakeWindow(0, GetParam(), 0), nullptr);
  EXPECT_EQ(MakeWindow(-3, GetParam(), 1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Codes, WindowType, ::testing::Range(0, 14));

TEST(MakeWindow, NormalisedRectangleOfEight)
{
  const auto w = MakeWindow(8, 6, 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(w[i], 0.125) << "at " << i;
}

// The window is centred on index trunc(n / 2): for even n it runs from r = -n / 2 / (n - 1).
TEST(KaiserWindow, EvenLengthStartsOffCentre)
{
  double w[4] = {};
  EXPECT_EQ(KaiserWindow(w, 4, 4.0, 0), w);
  // r = -2/3, -1/3, 0, 1/3; I0(4 sqrt(5/9)) / I0(4) and I0(4 sqrt(8/9)) / I0(4).
  EXPECT_NEAR(w[0], 0.4254113604705639, 1e-12);
  EXPECT_NEAR(w[1], 0.8216091340006106, 1e-12);
  EXPECT_EQ(w[2], 1.0);
  EXPECT_DOUBLE_EQ(w[3], w[1]);
}

TEST(KaiserWindow, NormalisedSumsToOne)
{
  double w[5] = {};
  KaiserWindow(w, 5, 6.0, 1);
  double sum = 0.0;
  for (const double v : w) sum += v;
  EXPECT_NEAR(sum, 1.0, 1e-15);
  EXPECT_NEAR(w[0] / w[2], kKaiserEnd6, 1e-12);
}

TEST(KaiserWindow, ShortLengths)
{
  double w[2] = {-1.0, -1.0};
  KaiserWindow(w, 1, 8.0, 1);
  EXPECT_EQ(w[0], 1.0);
  EXPECT_EQ(w[1], -1.0);
  w[0] = -1.0;
  KaiserWindow(w, 0, 8.0, 1);
  EXPECT_EQ(w[0], -1.0);
  EXPECT_EQ(KaiserWindow(nullptr, 4, 8.0, 0), nullptr);
}

// The Bessel series ends even when it can no longer converge to a finite sum.
TEST(KaiserWindow, OverflowingAndNonNumberBetaReturn)
{
  double w[5] = {};
  EXPECT_EQ(KaiserWindow(w, 5, 1e6, 0), w);
  EXPECT_EQ(KaiserWindow(w, 5, std::numeric_limits<double>::quiet_NaN(), 0), w);
  EXPECT_EQ(KaiserWindow(w, 5, std::numeric_limits<double>::infinity(), 1), w);
}
} // namespace
