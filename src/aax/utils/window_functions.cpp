/*
 * Builds window tables. MakeWindow sends the four Kaiser codes to KaiserWindow and fills every
 * other code value by value through WindowValue. Both paths can pass the result through Normalise.
 * Kaiser values are ratios of BesselI0 series, and the cosine-sum windows share CosineSum over
 * their coefficient tables.
 */
#include "aax/utils/window_functions.h"

#include <cmath>

namespace
{
constexpr double kPi = 3.141592653589793;

// Modified Bessel function of the first kind, order 0, by its power series. The series also
// stops once the sum is no longer finite, so that a huge or non-number argument cannot hang it.
double BesselI0(double x)
{
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1;; ++k)
  {
    // Each term is the previous one times (x / 2k)^2, which gives (x / 2)^(2k) / (k!)^2. For x = 0
    // the first term is 0, so the sum stops at 1.
    const double ratio = x / 2.0 / k;
    term = term * (ratio * ratio);
    sum = sum + term;
    if (term < 1e-21 * sum || !std::isfinite(sum)) break;
  }
  return sum;
}

// Scales the values to sum to 1; a zero sum leaves them as they are.
void Normalise(double* values, int n)
{
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += values[i];
  // An all-zero window stays all zero rather than dividing by zero.
  if (sum == 0.0) return;
  const double scale = 1.0 / sum;
  for (int i = 0; i < n; ++i) values[i] *= scale;
}

double CosineSum(const double* a, int terms, double x)
{
  double value = a[0];
  // Computes a[0] + a[1] cos x + a[2] cos 2x + ...; terms must not exceed the length of the table
  // passed in.
  for (int t = 1; t < terms; ++t) value += a[t] * std::cos(t * x);
  return value;
}

constexpr double kBlackman[] = {0.42, -0.5, 0.08};
constexpr double kBlackmanHarris4[] = {0.358750287312166, -0.4882901074726, 0.141279712970519,
                                       -0.011679892244715};
constexpr double kFlatTop[] = {1.0, -1.93, 1.29, -0.388, 0.028};
constexpr double kBlackmanHarris7[] = {0.2712203605850388,    -0.4334446123274422, 0.2180041228929303,
                                       -0.06578534329560609,  0.01076186730534183, -0.0007700127105808265,
                                       0.00001368088305992921};

double WindowValue(int type, int i, int n)
{
  // x runs from 0 at the first index to 2 pi at the last. The divisor n - 1 is why callers handle
  // n = 1 before coming here.
  const double x = 2.0 * kPi * i / (n - 1);
  switch (type)
  {
  case kWindowBlackman:
    return CosineSum(kBlackman, 3, x);
  case kWindowRectangular:
    return 1.0;
  case kWindowHann:
    return 0.5 - 0.5 * std::cos(x);
  case kWindowTriangle:
    // Rises linearly to 1 at the centre and falls to 0 at both ends; n = 5 gives 0, 0.5, 1, 0.5,
    // 0.
    return 1.0 - std::fabs(i - (n - 1) / 2.0) * 2.0 / (n - 1);
  case kWindowBlackmanHarris4:
    return CosineSum(kBlackmanHarris4, 4, x);
  case kWindowFlatTop:
    return CosineSum(kFlatTop, 5, x);
  case kWindowHannSquared:
  {
    const double hann = 0.5 - 0.5 * std::cos(x);
    return hann * hann;
  }
  case kWindowSinc:
  {
    // Centred on n / 2 rather than (n - 1) / 2; the argument grows by 1 / (4 pi) per index away
    // from that point.
    const double e = (i - n / 2.0) / kPi / 4.0;
    return std::fabs(e) < 1e-14 ? 1.0 : std::sin(e) / e;
  }
  case kWindowBlackmanHarris7:
    return CosineSum(kBlackmanHarris7, 7, x);
  default:
    // Hamming, for code 0 and every code not listed above.
    return 0.53836 - 0.46164 * std::cos(x);
  }
}
} // namespace

double* KaiserWindow(double* output, int n, double beta, int normalise)
{
  if (!output || n < 1) return output;
  if (n == 1)
  {
    output[0] = 1.0;
    return output;
  }
  // Dividing by I0(beta) makes the value at the centre, where r = 0, exactly 1.
  const double denominator = BesselI0(beta);
  const int centre = n / 2;
  for (int i = 0; i < n; ++i)
  {
    // Example for n = 2: the centre is 1, so i = 0 gives r = -1 and the value 1 / I0(beta), while
    // i = 1 gives 1.
    const double r = static_cast<double>(i - centre) / (n - 1);
    output[i] = BesselI0(beta * std::sqrt(1.0 - r * r)) / denominator;
  }
  if (normalise != 0) Normalise(output, n);
  return output;
}

std::unique_ptr<double[]> MakeWindow(int n, int type, int normalise)
{
  // No allocation is made for a size below 1.
  if (n < 1) return nullptr;
  auto window = std::make_unique<double[]>(static_cast<std::size_t>(n));
  switch (type)
  {
  case kWindowKaiser4:
    KaiserWindow(window.get(), n, 4.0, normalise);
    return window;
  case kWindowKaiser5:
    KaiserWindow(window.get(), n, 5.0, normalise);
    return window;
  case kWindowKaiser6:
    KaiserWindow(window.get(), n, 6.0, normalise);
    return window;
  case kWindowKaiser8:
    KaiserWindow(window.get(), n, 8.0, normalise);
    return window;
  default:
    break;
  }
  // Handled here because WindowValue divides by n - 1.
  if (n == 1)
  {
    window[0] = 1.0;
    return window;
  }
  for (int i = 0; i < n; ++i) window[i] = WindowValue(type, i, n);
  if (normalise != 0) Normalise(window.get(), n);
  return window;
}
