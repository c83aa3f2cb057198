/*
 * Tests the FFT, Sinc and polar-conversion routines against direct formulas on seeded random data:
 * complex and real transforms of power-of-two sizes are compared with a plain O(n²) DFT, inverse
 * with forward, and rejected sizes with untouched input; Sinc and the rectangular/polar
 * conversions are checked on known values, offsets and overlapping in-place moves.
 */
#include "aax/utils/spectral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace
{
constexpr double kPi = 3.141592653589793;

// A fixed seed gives the same values on every run, so a failure can be repeated.
std::vector<double> RandomValues(std::size_t count, unsigned seed)
{
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::vector<double> v(count);
  for (double& x : v) x = value(generator);
  return v;
}

// X[k] = sum x[j] e^(sign 2 pi i jk / n), interleaved like the FFT's data.
std::vector<double> DirectDft(const std::vector<double>& data, int n, int sign)
{
  // Input and output hold n complex values as re, im pairs, so 2n doubles.
  std::vector<double> out(2 * static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k)
  {
    std::complex<double> sum;
    for (int j = 0; j < n; ++j)
    {
      const std::complex<double> x(data[2 * j], data[2 * j + 1]);
      sum += x * std::polar(1.0, sign * 2.0 * kPi * static_cast<double>(j) * k / n);
    }
    out[2 * k] = sum.real();
    out[2 * k + 1] = sum.imag();
  }
  return out;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance)
{
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "at " << i;
}

class FftSize : public ::testing::TestWithParam<int>
{
};

TEST_P(FftSize, ComplexForwardMatchesDirectDft)
{
  const int n = GetParam();
  const std::vector<double> input = RandomValues(2 * n, 1u + n);
  std::vector<double> data = input;
  ComplexFFT(data.data(), n, 1);
  // Rounding error grows with the number of terms, hence a bound proportional to n.
  ExpectNear(data, DirectDft(input, n, 1), 1e-12 * n);
}

TEST_P(FftSize, ComplexInverseUndoesForward)
{
  const int n = GetParam();
  const std::vector<double> input = RandomValues(2 * n, 2u + n);
  std::vector<double> data = input;
  ComplexFFT(data.data(), n, 1);
  ComplexFFT(data.data(), n, -1);
  ExpectNear(data, input, 1e-14 * n);
}

TEST_P(FftSize, ComplexInverseIsScaledConjugateTransform)
{
  const int n = GetParam();
  const std::vector<double> input = RandomValues(2 * n, 3u + n);
  std::vector<double> data = input;
  ComplexFFT(data.data(), n, -1);
  std::vector<double> expected = DirectDft(input, n, -1);
  // The inverse (-1) carries the 1/n scale: n = 4 gives one quarter of the sum with a negative
  // exponent.
  for (double& x : expected) x /= n;
  ExpectNear(data, expected, 1e-14 * n);
}

INSTANTIATE_TEST_SUITE_P(PowersOfTwo, FftSize, ::testing::Values(1, 2, 4, 8, 16, 64, 512));

class RealFftSize : public ::testing::TestWithParam<int>
{
};

// Bins 0 to n / 2 of the complex transform of the same real signal, both ends with imaginary 0.
TEST_P(RealFftSize, ForwardMatchesComplexTransform)
{
  const int n = GetParam();
  const std::vector<double> samples = RandomValues(n, 4u + n);
  // The real signal placed as complex values with zero imaginary parts, to compare with RealFFT.
  std::vector<double> complex(2 * n, 0.0);
  for (int i = 0; i < n; ++i) complex[2 * i] = samples[i];
  ComplexFFT(complex.data(), n, 1);

  std::vector<double> data = samples;
  // RealFFT needs n + 2 doubles; the two extra slots start at 12345 so a result left unwritten
  // shows up.
  data.resize(n + 2, 12345.0);
  RealFFT(data.data(), n, 1);
  // Keeping n + 2 doubles keeps bins 0 to n / 2 as re, im pairs, the part a real transform
  // returns.
  complex.resize(n + 2);
  ExpectNear(data, complex, 1e-12 * n);
}

TEST_P(RealFftSize, InverseUndoesForward)
{
  const int n = GetParam();
  const std::vector<double> samples = RandomValues(n, 5u + n);
  std::vector<double> data = samples;
  // Room for the n / 2 + 1 bins the forward transform writes; cut back to n before comparing.
  data.resize(n + 2);
  RealFFT(data.data(), n, 1);
  RealFFT(data.data(), n, -1);
  data.resize(n);
  ExpectNear(data, samples, 1e-14 * n);
}

TEST_P(RealFftSize, ConstantSignalHasOnlyZeroFrequency)
{
  const int n = GetParam();
  // All n + 2 values are 1.0, but only the first n are samples: for n = 4 bin 0 is 1 + 1 + 1 + 1 =
  // 4 and every other slot, imaginary parts included, must be 0.
  std::vector<double> data(n + 2, 1.0);
  RealFFT(data.data(), n, 1);
  EXPECT_NEAR(data[0], n, 1e-12 * n);
  for (int i = 1; i < n + 2; ++i) EXPECT_NEAR(data[i], 0.0, 1e-12 * n) << "at " << i;
}

INSTANTIATE_TEST_SUITE_P(PowersOfTwo, RealFftSize, ::testing::Values(2, 4, 8, 16, 64, 512));

// Sizes the transforms cannot take leave the data as it was (and write nothing past it).
TEST(Fft, SizesThatAreNoPowerOfTwoLeaveDataUnchanged)
{
  for (const int n : {0, -4, 3, 6, 12})
  {
    SCOPED_TRACE(n);
    // Non-positive sizes still get a one-value buffer, so the call has memory to leave alone.
    const std::vector<double> input = RandomValues(n > 0 ? 2 * n : 1, 6u);
    std::vector<double> data = input;
    ComplexFFT(data.data(), n, 1);
    ComplexFFT(data.data(), n, -1);
    EXPECT_EQ(data, input);
  }
  // For RealFFT, n = 1 is among the rejected sizes, unlike ComplexFFT, which accepts it below.
  for (const int n : {1, 0, -2, 6})
  {
    SCOPED_TRACE(n);
    const std::vector<double> input = RandomValues(n > 0 ? n + 2 : 1, 7u);
    std::vector<double> data = input;
    RealFFT(data.data(), n, 1);
    RealFFT(data.data(), n, -1);
    EXPECT_EQ(data, input);
  }
}

TEST(Fft, SingleValueIsUnchanged)
{
  std::vector<double> data = {0.25, -0.5};
  ComplexFFT(data.data(), 1, 1);
  EXPECT_EQ(data, (std::vector<double>{0.25, -0.5}));
  ComplexFFT(data.data(), 1, -1);
  EXPECT_EQ(data, (std::vector<double>{0.25, -0.5}));
}

TEST(Sinc, OneAtAndNearZero)
{
  EXPECT_EQ(Sinc(0.0), 1.0);
  EXPECT_EQ(Sinc(1e-15), 1.0);
  EXPECT_EQ(Sinc(-1e-15), 1.0);
}

TEST(Sinc, ValuesAtIntegersAndMultiplesOfPi)
{
  // Sinc here is sin(x) / x without a pi factor: Sinc(1) is sin 1 and Sinc(pi / 2) is 2 / pi.
  EXPECT_DOUBLE_EQ(Sinc(1.0), 0.8414709848078965);
  EXPECT_DOUBLE_EQ(Sinc(-1.0), 0.8414709848078965);
  EXPECT_DOUBLE_EQ(Sinc(2.0), 0.45464871341284085);
  EXPECT_DOUBLE_EQ(Sinc(kPi / 2.0), 2.0 / kPi);
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(Sinc(k * kPi), 0.0, 1e-15) << k;
}

TEST(Polar, KnownConversions)
{
  // Three re, im pairs: (3, 4) has magnitude 5, (0, -2) magnitude 2 at angle -pi / 2, and (-1, 0)
  // magnitude 1 at angle pi.
  const double rect[] = {3.0, 4.0, 0.0, -2.0, -1.0, 0.0};
  double polar[6] = {};
  RectToPolar(rect, 0, polar, 0, 6);
  EXPECT_DOUBLE_EQ(polar[0], 5.0);
  EXPECT_DOUBLE_EQ(polar[1], std::atan2(4.0, 3.0));
  EXPECT_DOUBLE_EQ(polar[2], 2.0);
  EXPECT_DOUBLE_EQ(polar[3], -kPi / 2.0);
  EXPECT_DOUBLE_EQ(polar[4], 1.0);
  EXPECT_DOUBLE_EQ(polar[5], kPi);

  double back[6] = {};
  PolarToRect(polar, 0, back, 0, 6);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(back[i], rect[i], 1e-15) << i;
}

TEST(Polar, RoundTripWithOffsetsAndOddCount)
{
  const std::vector<double> rect = RandomValues(40, 8u);
  std::vector<double> polar(50, -7.0);
  // From index 3 of rect, 15 pairs go to polar[5..34]; everything before 5 and from 35 on must
  // keep -7.
  RectToPolar(rect.data(), 3, polar.data(), 5, 31); // 15 pairs; the 31st double is not read
  for (int i = 0; i < 5; ++i) EXPECT_EQ(polar[i], -7.0);
  for (int i = 35; i < 50; ++i) EXPECT_EQ(polar[i], -7.0);
  for (int p = 0; p < 15; ++p) EXPECT_GE(polar[5 + 2 * p], 0.0);

  std::vector<double> back(40, -7.0);
  PolarToRect(polar.data(), 5, back.data(), 3, 31);
  // Written back from index 3, 30 doubles fill 3..32; index 33 would have held the unread 31st
  // value.
  for (int i = 3; i < 33; ++i) EXPECT_NEAR(back[i], rect[i], 1e-15) << i;
  EXPECT_EQ(back[33], -7.0);
}

// Within one array, a move by any distance either way gives what a separate array would.
TEST(Polar, OverlappingMovesInOneArray)
{
  const std::vector<double> input = RandomValues(24, 9u);
  for (const int sourceOffset : {0, 1, 3, 4})
    for (const int destinationOffset : {0, 1, 3, 4})
    {
      SCOPED_TRACE(testing::Message() << sourceOffset << " -> " << destinationOffset);
      std::vector<double> expected = input;
      // 18 doubles are 9 pairs; with offsets up to 4 they end at index 22 at most, inside the 24
      // values.
      RectToPolar(input.data(), sourceOffset, expected.data(), destinationOffset, 18);
      std::vector<double> inPlace = input;
      RectToPolar(inPlace.data(), sourceOffset, inPlace.data(), destinationOffset, 18);
      EXPECT_EQ(inPlace, expected);

      expected = input;
      PolarToRect(input.data(), sourceOffset, expected.data(), destinationOffset, 18);
      inPlace = input;
      PolarToRect(inPlace.data(), sourceOffset, inPlace.data(), destinationOffset, 18);
      EXPECT_EQ(inPlace, expected);
    }
}
} // namespace
