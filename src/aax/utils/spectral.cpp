/*
 * Provides a radix-2 complex FFT, a real FFT built on it, sinc, and polar/rectangular pair
 * conversion. RealFFT treats n real samples as n / 2 complex values and runs ComplexFFT on them.
 * It then separates the even and odd halves with a twiddle recurrence, and its inverse runs those
 * steps in reverse order. Advance is the rotation step both transforms share to turn the twiddle
 * factor without calling sin and cos for every step.
 */
#include "aax/utils/spectral.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace
{
constexpr double kPi = 3.141592653589793;

bool IsPowerOfTwo(int n)
{
  // n & (n - 1) clears the lowest set bit, leaving zero only for a single bit: 8 & 7 = 0, while 6
  // & 5 = 4.
  return n > 0 && (n & (n - 1)) == 0;
}

// One step of the twiddle recurrence w := w + w * (wpr + i wpi).
void Advance(double& wr, double& wi, double wpr, double wpi)
{
  // The old real part is kept because wr is overwritten before wi uses it.
  const double old = wr;
  // With wpr = cos(theta) - 1 and wpi = sin(theta), this multiplies w by e^(i theta). Written as
  // an increment, it loses less precision than a direct product.
  wr = wr + (wr * wpr - wi * wpi);
  wi = wi + (wi * wpr + old * wpi);
}

template <typename Convert>
void ConvertPairs(const double* source, int sourceOffset, double* destination, int destinationOffset,
                  int count, Convert convert)
{
  // An odd count leaves its last double untouched; count 5 converts 2 pairs.
  const int pairs = count / 2;
  if (pairs <= 0) return;
  const double* in = source + sourceOffset;
  double* out = destination + destinationOffset;
  const auto one = [&](int p)
  {
    const auto [a, b] = convert(in[2 * p], in[2 * p + 1]);
    out[2 * p] = a;
    out[2 * p + 1] = b;
  };
  // Moving up within one array: from the last pair down, so no pair is overwritten before it is read.
  if (source == destination && sourceOffset < destinationOffset)
    for (int p = pairs - 1; p >= 0; --p) one(p);
  else
    for (int p = 0; p < pairs; ++p) one(p);
}
} // namespace

double Sinc(double x)
{
  // The threshold avoids 0 / 0 at the origin, where the limit is 1.
  return std::fabs(x) < 1e-14 ? 1.0 : std::sin(x) / x;
}

void ComplexFFT(double* data, int n, int sign)
{
  if (!data || !IsPowerOfTwo(n)) return;
  const std::size_t nn = static_cast<std::size_t>(n) * 2; // doubles

  // Bit-reversal permutation; i and j are the positions of the real parts.
  std::size_t j = 0;
  // j is the bit-reversed counter: subtracting m while j >= m clears its high bits, then m is
  // added. For n = 4, real positions 0, 2, 4, 6 pair with j = 0, 4, 2, 6, so complex values 1 and
  // 2 swap.
  for (std::size_t i = 0; i < nn; i += 2)
  {
    if (j > i)
    {
      std::swap(data[j], data[i]);
      std::swap(data[j + 1], data[i + 1]);
    }
    std::size_t m = static_cast<std::size_t>(n);
    while (m >= 2 && j >= m)
    {
      j -= m;
      m /= 2;
    }
    j += m;
  }

  // Butterflies by decimation in time; mmax is the span in doubles.
  for (std::size_t mmax = 2; mmax < nn; mmax *= 2)
  {
    const std::size_t step = 2 * mmax;
    // Within a group, the twiddle turns by theta for each step of m, one complex position. At mmax
    // = 4, theta = ±pi / 2.
    const double theta = sign * (2.0 * kPi / static_cast<double>(mmax));
    const double s = std::sin(0.5 * theta);
    const double wpr = -2.0 * s * s;
    const double wpi = std::sin(theta);
    double wr = 1.0;
    double wi = 0.0;
    for (std::size_t m = 0; m < mmax; m += 2)
    {
      for (std::size_t i = m; i < nn; i += step)
      {
        const std::size_t k = i + mmax;
        // t = w * data[k]; the pair becomes data[i] + t and data[i] - t, and data[i] is read
        // before it is changed.
        const double tr = wr * data[k] - wi * data[k + 1];
        const double ti = wr * data[k + 1] + wi * data[k];
        data[k] = data[i] - tr;
        data[k + 1] = data[i + 1] - ti;
        data[i] += tr;
        data[i + 1] += ti;
      }
      Advance(wr, wi, wpr, wpi);
    }
  }

  // Only the inverse is scaled, so a forward then an inverse transform gives back the input.
  if (sign == -1)
  {
    const double scale = 1.0 / n;
    for (std::size_t i = 0; i < nn; ++i) data[i] *= scale;
  }
}

void RealFFT(double* data, int n, int sign)
{
  if (!data || n < 2 || !IsPowerOfTwo(n)) return;
  // theta = ±2 pi / n, the angle between the twiddles of neighbouring bins k.
  const double theta = sign * (kPi / (n / 2));
  // -0.5 forward and +0.5 inverse; this flips the sign of the odd-half terms between the two
  // directions.
  const double c2 = -0.5 * sign;
  const double s = std::sin(0.5 * theta);
  const double wpr = -2.0 * s * s;
  const double wpi = std::sin(theta);
  // The twiddle starts at e^(i theta), not at 1, because the loop starts at k = 1.
  double wr = 1.0 + wpr;
  double wi = wpi;

  if (sign == 1) ComplexFFT(data, n / 2, 1);

  // Bin k is paired with its mirror n / 2 - k; for n = 16, k = 1, 2, 3 pair with 7, 6, 5.
  for (int k = 1; k < n / 4; ++k)
  {
    double* const a = data + 2 * k;
    double* const b = data + 2 * (n / 2 - k);
    const double h1r = 0.5 * (a[0] + b[0]);
    const double h1i = 0.5 * (a[1] - b[1]);
    const double h2r = -c2 * (a[1] + b[1]);
    const double h2i = c2 * (a[0] - b[0]);
    a[0] = h1r + wr * h2r - wi * h2i;
    a[1] = h1i + wr * h2i + wi * h2r;
    b[0] = h1r - wr * h2r + wi * h2i;
    b[1] = -h1i + wr * h2i + wi * h2r;
    Advance(wr, wi, wpr, wpi);
  }

  if (sign == 1)
  {
    // Bins 0 and n / 2 are both real. They come from the sum and difference of the first packed
    // pair, and the second is stored at data[n], which is why the buffer needs n + 2 doubles.
    const double d0 = data[0];
    const double d1 = data[1];
    data[0] = d0 + d1; // zero frequency
    data[n] = d0 - d1; // half the sampling rate
    data[1] = 0.0;
    data[n + 1] = 0.0;
  }
  else if (sign == -1)
  {
    const double d0 = data[0];
    // Folds bin 0 and bin n / 2 back into the first packed pair, halved, before the complex
    // inverse, which also scales by 1 / (n / 2).
    data[0] = 0.5 * (d0 + data[n]);
    data[1] = 0.5 * (d0 - data[n]);
    data[n] = 0.0;
    data[n + 1] = 0.0;
    ComplexFFT(data, n / 2, -1);
  }
}

void PolarToRect(const double* source, int sourceOffset, double* destination, int destinationOffset,
                 int count)
{
  ConvertPairs(source, sourceOffset, destination, destinationOffset, count,
               [](double magnitude, double phase) {
                 // Takes (magnitude, phase) to (re, im).
                 return std::pair{magnitude * std::cos(phase), magnitude * std::sin(phase)};
               });
}

void RectToPolar(const double* source, int sourceOffset, double* destination, int destinationOffset,
                 int count)
{
  ConvertPairs(source, sourceOffset, destination, destinationOffset, count,
               [](double re, double im) {
                 // atan2 puts the phase in [-pi, pi] and gives 0 for the pair (0, 0).
                 return std::pair{std::sqrt(re * re + im * im), std::atan2(im, re)};
               });
}
