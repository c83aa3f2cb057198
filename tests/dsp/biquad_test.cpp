/*
 * Tests the biquad section code. Coefficients are checked against closed-form formulas, and the
 * magnitude response of every design type is checked at chosen frequencies. Other tests cover the
 * tiny offset that processing adds, output continuity when a running section is redesigned, the
 * doubled-rate low-passes and the bandwidth-correction table. ResponseDb turns a designed
 * section's normalised coefficients into a gain in dB at one frequency. The parameterised suites
 * compare that gain with a table of expected values.
 */
#include "dsp/biquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

namespace
{
constexpr double kPi = 3.141592653589793;

// |H| in dB of a designed section at frequency f; types 12 and 15 run at twice the rate.
double ResponseDb(const Biquad& s, double f, double fs)
{
  // Doubled types run at twice the sample rate, so they are evaluated against 2·fs. This keeps
  // f/rate where the section actually works.
  const double rate = (s.type == kBiquadLowPassDoubled || s.type == kBiquadLowPass1Doubled) ? 2.0 * fs : fs;
  const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / rate);
  const std::complex<double> z2 = z1 * z1;
  // Here z1 stands for z⁻¹. The denominator's leading 1 relies on na0 being 1 after normalisation.
  const std::complex<double> h = (s.nb0 + s.nb1 * z1 + s.nb2 * z2) / (1.0 + s.na1 * z1 + s.na2 * z2);
  return 20.0 * std::log10(std::abs(h));
}

TEST(BiquadDesign, LowPassAt1kHzMatchesClosedForm)
{
  Biquad s;
  BiquadInit(s);
  BiquadDesign(s, kBiquadLowPass, 1000.0, 0.0, 0.7, 48000.0);
  // w0 = 2π·1000/48000 ≈ 0.1309, and alpha = sin(w0)/(2Q) with Q = 0.7, which gives the 1.4.
  const double w0 = 0.1308996938995747;
  const double alpha = std::sin(w0) / 1.4;
  EXPECT_EQ(s.type, kBiquadLowPass);
  EXPECT_DOUBLE_EQ(s.nb0, (1.0 - std::cos(w0)) / (2.0 * (1.0 + alpha)));
  EXPECT_DOUBLE_EQ(s.nb2, s.nb0);
  EXPECT_DOUBLE_EQ(s.nb1, 2.0 * s.nb0);
  EXPECT_DOUBLE_EQ(s.na1, -2.0 * std::cos(w0) / (1.0 + alpha));
  EXPECT_DOUBLE_EQ(s.na2, (1.0 - alpha) / (1.0 + alpha));
  EXPECT_EQ(s.na0, 1.0);
  EXPECT_DOUBLE_EQ(s.a0, 1.0 + alpha); // raw coefficients are kept as designed
}

TEST(BiquadDesign, HighPassAt1kHzMatchesClosedForm)
{
  Biquad s;
  BiquadDesign(s, kBiquadHighPass, 1000.0, 0.0, 0.7, 48000.0);
  const double w0 = 0.1308996938995747;
  const double alpha = std::sin(w0) / 1.4;
  EXPECT_DOUBLE_EQ(s.nb0, (1.0 + std::cos(w0)) / (2.0 * (1.0 + alpha)));
  EXPECT_DOUBLE_EQ(s.nb1, -2.0 * s.nb0);
  EXPECT_DOUBLE_EQ(s.na1, -2.0 * std::cos(w0) / (1.0 + alpha));
}

// Magnitude of every design type at a few frequencies, designed at 1 kHz / 48 kHz, Q 0.7, +6 dB.
struct ResponseCase
{
  int type;
  double f;
  double expected_db; // -INFINITY: expect at least 60 dB down
  double tolerance_db;
};

// gtest prints a failing parameter with this, instead of dumping raw bytes.
void PrintTo(const ResponseCase& c, std::ostream* os)
{
  *os << "type " << c.type << " at " << c.f << " Hz";
}

class EveryType : public ::testing::TestWithParam<ResponseCase>
{
};

TEST_P(EveryType, HasItsShape)
{
  const ResponseCase& c = GetParam();
  Biquad s;
  BiquadDesign(s, c.type, 1000.0, 6.0, 0.7, 48000.0);
  // Coefficients are checked for finiteness first, because a NaN would make every response
  // comparison meaningless.
  for (double v : {s.na1, s.na2, s.nb0, s.nb1, s.nb2}) ASSERT_TRUE(std::isfinite(v));
  const double db = ResponseDb(s, c.f, 48000.0);
  // An infinite expectation marks a stopband point: any gain below -60 dB passes, since an exact
  // zero gives -inf.
  if (std::isinf(c.expected_db))
    EXPECT_LT(db, -60.0);
  else
    EXPECT_NEAR(db, c.expected_db, c.tolerance_db);
}

// 20·log10(0.7) ≈ -3.10 dB, because resonant low-, high- and band-pass sections have gain Q at
// their corner.
const double kQ_db = 20.0 * std::log10(0.7); // a section's gain at its own frequency

// First-order types expect -3.0103 dB, the half-power point. Matched types get 0.1 dB tolerance at
// the corner because they only approximate the analogue response there. The Nyquist variants use
// 1e-6.
INSTANTIATE_TEST_SUITE_P(
    Types, EveryType,
    ::testing::Values(
        ResponseCase{kBiquadPeak, 1000.0, 6.0, 1e-9}, ResponseCase{kBiquadPeak, 20.0, 0.0, 0.01},
        ResponseCase{kBiquadHighPass, 1000.0, kQ_db, 1e-9}, ResponseCase{kBiquadHighPass, 0.0, -INFINITY, 0},
        ResponseCase{kBiquadHighPass, 24000.0, 0.0, 1e-9}, ResponseCase{kBiquadLowPass, 1000.0, kQ_db, 1e-9},
        ResponseCase{kBiquadLowPass, 0.0, 0.0, 1e-9}, ResponseCase{kBiquadLowPass, 24000.0, -INFINITY, 0},
        ResponseCase{kBiquadHighShelf, 24000.0, 6.0, 1e-9}, ResponseCase{kBiquadHighShelf, 0.0, 0.0, 1e-9},
        ResponseCase{kBiquadLowShelf, 0.0, 6.0, 1e-9}, ResponseCase{kBiquadLowShelf, 24000.0, 0.0, 1e-9},
        ResponseCase{kBiquadBandPassPeakQ, 1000.0, kQ_db, 1e-9},
        ResponseCase{kBiquadBandPass, 1000.0, 0.0, 1e-9}, ResponseCase{kBiquadBandPass, 0.0, -INFINITY, 0},
        ResponseCase{kBiquadNotch, 1000.0, -INFINITY, 0}, ResponseCase{kBiquadNotch, 0.0, 0.0, 1e-9},
        ResponseCase{kBiquadAllPass, 3000.0, 0.0, 1e-9}, ResponseCase{kBiquadPeakNyquist, 1000.0, 6.0, 1e-6},
        ResponseCase{kBiquadPeakNyquist, 0.0, 0.0, 1e-6},
        ResponseCase{kBiquadBandPassNyquist, 1000.0, 0.0, 1e-6},
        ResponseCase{kBiquadBandPassNyquist, 0.0, -INFINITY, 0},
        ResponseCase{kBiquadNotchNyquist, 1000.0, -INFINITY, 0},
        ResponseCase{kBiquadNotchNyquist, 0.0, 0.0, 1e-6},
        ResponseCase{kBiquadLowPassDoubled, 0.0, 0.0, 1e-9},
        ResponseCase{kBiquadLowPassDoubled, 1000.0, kQ_db, 1e-9},
        ResponseCase{kBiquadHighPass1, 1000.0, -3.0103, 1e-3},
        ResponseCase{kBiquadHighPass1, 24000.0, 0.0, 1e-9},
        ResponseCase{kBiquadLowPass1, 1000.0, -3.0103, 1e-3}, ResponseCase{kBiquadLowPass1, 0.0, 0.0, 1e-9},
        ResponseCase{kBiquadLowPass1Doubled, 0.0, 0.0, 1e-9},
        ResponseCase{kBiquadLowPass1Doubled, 1000.0, -3.0103, 1e-3},
        ResponseCase{kBiquadPassThrough, 7000.0, 0.0, 1e-9}, ResponseCase{kBiquadPeakMatched, 0.0, 0.0, 1e-9},
        ResponseCase{kBiquadPeakMatched, 1000.0, 6.0, 0.1},
        ResponseCase{kBiquadHighPassMatched, 0.0, -INFINITY, 0},
        ResponseCase{kBiquadHighPassMatched, 1000.0, kQ_db, 0.1},
        ResponseCase{kBiquadLowPassMatched, 0.0, 0.0, 1e-9},
        ResponseCase{kBiquadLowPassMatched, 1000.0, kQ_db, 0.1},
        ResponseCase{kBiquadBandPassMatched, 0.0, -INFINITY, 0},
        ResponseCase{kBiquadBandPassMatched, 1000.0, 0.0, 0.1},
        ResponseCase{kBiquadGain, 5000.0, 6.0, 1e-9}));

TEST(BiquadDesign, GainBelowMinus144IsSilenceAndUnknownTypeIsCleared)
{
  Biquad s;
  // -150 dB is below the -144 dB floor, so the gain section becomes exact silence.
  BiquadDesign(s, kBiquadGain, 1000.0, -150.0, 0.7, 48000.0);
  EXPECT_EQ(s.nb0, 0.0);
  // An unknown type keeps its number but clears to na0 = 1 and nb0 = 0. Processing then returns
  // only the offset, whatever the input.
  BiquadDesign(s, 99, 1000.0, 0.0, 0.7, 48000.0);
  EXPECT_EQ(s.type, 99);
  EXPECT_EQ(s.na0, 1.0);
  EXPECT_EQ(s.nb0, 0.0);
  EXPECT_EQ(BiquadProcess(s, 0.5), kBiquadOffset);
}

TEST(BiquadProcess, InitialisedSectionOutputsOnlyTheOffset)
{
  Biquad s;
  BiquadInit(s);
  // The inputs include -1e6 and 1e-30, and every output is exactly 1e-24. So an initialised
  // section ignores its input entirely.
  for (double x : {0.0, 1.0, -1e6, 1e-30, 0.25}) EXPECT_EQ(BiquadProcess(s, x), 1e-24) << x;
}

TEST(BiquadProcess, SilenceSettlesOnATinyConstantFromTheOffsets)
{
  Biquad lp, hp;
  BiquadDesign(lp, kBiquadLowPass, 1000.0, 0.0, 0.7, 48000.0);
  BiquadDesign(hp, kBiquadHighPass, 1000.0, 0.0, 0.7, 48000.0);
  double yl = 0.0, yh = 0.0;
  for (int i = 0; i < 20000; ++i)
  {
    yl = BiquadProcess(lp, 0.0);
    yh = BiquadProcess(hp, 0.0);
  }
  // Steady state: y = (sum(b) * 1e-24 + 1e-24) / (1 + a1 + a2).
  const double den_l = 1.0 + lp.na1 + lp.na2;
  const double den_h = 1.0 + hp.na1 + hp.na2;
  EXPECT_NEAR(yl, ((lp.nb0 + lp.nb1 + lp.nb2) * 1e-24 + 1e-24) / den_l, 1e-36);
  EXPECT_NEAR(yh, ((hp.nb0 + hp.nb1 + hp.nb2) * 1e-24 + 1e-24) / den_h, 1e-36);
  // A high-pass's b coefficients sum to zero at DC, so its steady state is 1e-24/(1+a1+a2). Here
  // that denominator is about 0.016, so the output exceeds the offset itself.
  EXPECT_GT(yh, 1e-24);
}

TEST(BiquadProcess, RedesignKeepsHistorySoTheOutputStaysContinuous)
{
  Biquad a, b;
  BiquadDesign(a, kBiquadLowPass, 1000.0, 0.0, 0.7, 48000.0);
  BiquadDesign(b, kBiquadLowPass, 1000.0, 0.0, 0.7, 48000.0);
  for (int i = 0; i < 500; ++i)
  {
    BiquadProcess(a, 0.5);
    BiquadProcess(b, 0.5);
  }
  // Redesign changes only the coefficients. Because y1 still matches the untouched twin, the next
  // output stays within 1e-3 of it.
  BiquadDesign(a, kBiquadLowPass, 1100.0, 0.0, 0.7, 48000.0);
  EXPECT_EQ(a.y1, b.y1);
  EXPECT_NEAR(BiquadProcess(a, 0.5), BiquadProcess(b, 0.5), 1e-3);
}

// The doubled-rate paths must still pass DC at unity and stop a tone near half the rate.
class DoubledRate : public ::testing::TestWithParam<int>
{
};

TEST_P(DoubledRate, PassesDcAndStopsHighTones)
{
  Biquad s;
  BiquadDesign(s, GetParam(), 1000.0, 0.0, 0.7, 48000.0);
  double y = 0.0;
  // One second of constant 0.5 must settle to 0.5, so both doubled paths have unity DC gain.
  for (int i = 0; i < 48000; ++i) y = BiquadProcess(s, 0.5);
  EXPECT_NEAR(y, 0.5, 1e-9);

  BiquadDesign(s, GetParam(), 500.0, 0.0, 0.7, 48000.0);
  double peak = 0.0;
  for (int i = 0; i < 48000; ++i)
  {
    y = BiquadProcess(s, std::sin(2.0 * kPi * 20000.0 * i / 48000.0));
    // Only the second half is measured, so the start-up transient does not count. A peak of 0.05
    // is about 26 dB down.
    if (i > 24000) peak = std::max(peak, std::fabs(y));
  }
  EXPECT_LT(peak, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Types, DoubledRate,
                         ::testing::Values(kBiquadLowPassDoubled, kBiquadLowPass1Doubled));

TEST(BandwidthCorrection, ReproducesTheAnchorsAndNeverFalls)
{
  const std::pair<int, double> anchors[] = {{0, 0.951},    {493, 0.951},   {990, 0.953},   {4990, 0.984},
                                            {9990, 1.056}, {14990, 1.191}, {19990, 1.539}, {22040, 1.886}};
  // Anchor values must come back exactly, not just approximately.
  for (const auto& [row, factor] : anchors) EXPECT_EQ(BiquadBandwidthCorrectionRow(row), factor) << row;
  double previous = 0.0;
  // The scan covers every row from 0 to 22040 and fails at the first row that falls or carries
  // more than three decimals.
  for (int row = 0; row <= 22040; ++row)
  {
    const double k = BiquadBandwidthCorrectionRow(row);
    ASSERT_GE(k, previous) << row;
    ASSERT_EQ(k, std::round(k * 1000.0) / 1000.0) << row; // three decimals
    previous = k;
  }
}

// 2000/88200 equals 1000/44100, so both pick the same row, 990.
TEST(BandwidthCorrection, PicksTheRowOfTheFrequency)
{
  EXPECT_EQ(BiquadBandwidthCorrection(1000.0, 44100.0), 0.953);  // row 990
  EXPECT_EQ(BiquadBandwidthCorrection(22050.0, 44100.0), 1.886); // half the rate: last row
  EXPECT_EQ(BiquadBandwidthCorrection(90000.0, 44100.0), 1.886); // beyond: last row
  EXPECT_EQ(BiquadBandwidthCorrection(0.0, 44100.0), 0.951);     // not above 0: row 0
  EXPECT_EQ(BiquadBandwidthCorrection(2000.0, 88200.0), 0.953);  // rows follow f / fs
}
} // namespace
