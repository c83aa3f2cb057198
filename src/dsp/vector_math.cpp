// One kernel per function, written on GCC vectors of any width: every lane takes the same IEEE
// operations in the same order whatever the width, so the two- and four-lane builds agree bit for
// bit. The classic minimax reductions (a rational in s = f / (2 + f) for the logarithm, a rational in
// r for the exponential) with the largest sum of each kept exact, which brings the error close to
// half a unit in the last place.
#include "dsp/vector_math.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vector_math
{
namespace
{
template <int N>
struct Lanes
{
  typedef double V __attribute__((vector_size(8 * N)));
  typedef std::uint64_t U __attribute__((vector_size(8 * N)));
};

template <typename V>
[[gnu::always_inline]] inline V Splat(double x)
{
  return V{} + x;
}
// a where the mask is set, b elsewhere.
template <typename V, typename M>
[[gnu::always_inline]] inline V Select(M mask, V a, V b)
{
  return std::bit_cast<V>((std::bit_cast<M>(a) & mask) | (std::bit_cast<M>(b) & ~mask));
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// ln 2 split so that k * kLn2Hi is exact for every exponent k.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
// Adding it rounds a double below 2^51 in magnitude to an integer, held in the low bits.
constexpr double kRoundingShift = 0x1.8p52;

template <typename V, typename U>
[[gnu::always_inline]] inline V LogKernel(V x)
{
  constexpr double Lg1 = 6.666666666666735130e-01, Lg2 = 3.999999999940941908e-01,
                   Lg3 = 2.857142874366239149e-01, Lg4 = 2.222219843214978396e-01,
                   Lg5 = 1.818357216161805012e-01, Lg6 = 1.531383769920937332e-01,
                   Lg7 = 1.479819860511658591e-01;
  // Subnormals are scaled into the normal range first.
  const auto tiny = x < DBL_MIN;
  const V xs = Select(tiny, x * 0x1p54, x);
  // x = 2^k * m with m in [sqrt(2)/2, sqrt(2)).
  const U b = std::bit_cast<U>(xs) + ((0x3ff00000ull - 0x3fe6a09eull) << 32);
  const V k = std::bit_cast<V>((b >> 52) | 0x4330000000000000ull) - (0x1p52 + 1023.0) -
              Select(tiny, Splat<V>(54.0), V{});
  const V m = std::bit_cast<V>((b & 0x000fffffffffffffull) + (0x3fe6a09eull << 32));

  const V f = m - 1.0;
  const V s = f / (2.0 + f);
  const V z = s * s;
  const V w = z * z;
  const V t1 = w * (Lg2 + w * (Lg4 + w * Lg6));
  const V t2 = z * (Lg1 + w * (Lg3 + w * (Lg5 + w * Lg7)));
  const V R = t2 + t1;
  const V hfsq = 0.5 * f * f;
  // k ln2 + f exactly as a sum and its error (|k ln2| >= |f| unless k = 0), then the small terms.
  const V hi = k * kLn2Hi;
  const V sum = hi + f;
  const V error = f - (sum - hi);
  const V r = sum + (error - (hfsq - (s * (hfsq + R) + k * kLn2Lo)));

  const auto finite = (x > 0.0) & (x < kInf);
  const V special = Select(x == 0.0, Splat<V>(-kInf), Select(x == kInf, Splat<V>(kInf), Splat<V>(kNaN)));
  return Select(finite, r, special);
}

template <typename V, typename U>
[[gnu::always_inline]] inline V ExpKernel(V x)
{
  constexpr double P1 = 1.66666666666666019037e-01, P2 = -2.77777777770155933842e-03,
                   P3 = 6.61375632143793436117e-05, P4 = -1.65339022054652515390e-06,
                   P5 = 4.13813679705723846039e-08;
  // Beyond these the result is 0 or infinite; NaN passes both comparisons.
  V xc = Select(x < -746.0, Splat<V>(-746.0), x);
  xc = Select(xc > 710.0, Splat<V>(710.0), xc);
  // x = k ln2 + r with |r| <= ln2 / 2.
  const V shifted = xc * kInvLn2 + kRoundingShift;
  const V k = shifted - kRoundingShift;
  const V hi = xc - k * kLn2Hi;
  const V lo = k * kLn2Lo;
  const V r = hi - lo;
  const V rr = r * r;
  const V c = r - rr * (P1 + rr * (P2 + rr * (P3 + rr * (P4 + rr * P5))));
  const V q = (r * c) / (2.0 - c);
  // exp(r) = 1 + hi + q - lo, with 1 + hi kept exact.
  const V one = 1.0 + hi;
  const V error = hi - (one - 1.0);
  const V y = one + ((error - lo) + q);

  // 2^k in two factors, each a normal number, so that a subnormal result is rounded only once.
  const U ki = std::bit_cast<U>(shifted) - std::bit_cast<U>(Splat<V>(kRoundingShift));
  const U half = (ki + 2048u) >> 1; // k1 + 1024, k1 = floor(k / 2)
  const V scale1 = std::bit_cast<V>((half - 1u) << 52);
  const V scale2 = std::bit_cast<V>((ki - half + 2047u) << 52);
  return y * scale1 * scale2;
}

// exp(x) for |x| <= kSeriesBound (release and smoothing coefficients are of this kind): the Taylor
// series to the eighth power leaves out less than a thousandth of a unit in the last place, so it
// needs no reduction and no division.
constexpr double kSeriesBound = 0x1p-5;

template <typename V>
[[gnu::always_inline]] inline V ExpSeriesKernel(V x)
{
  constexpr double c2 = 1.0 / 2, c3 = 1.0 / 6, c4 = 1.0 / 24, c5 = 1.0 / 120, c6 = 1.0 / 720, c7 = 1.0 / 5040,
                   c8 = 1.0 / 40320;
  return 1.0 + x * (1.0 + x * (c2 + x * (c3 + x * (c4 + x * (c5 + x * (c6 + x * (c7 + x * c8)))))));
}

enum class Kernel
{
  kScaledLog,
  kExpOfScaled,
  kExpSeries,
};

template <Kernel K, int N>
[[gnu::always_inline]] inline void Run(typename Lanes<N>::V& v, double scale)
{
  using V = typename Lanes<N>::V;
  using U = typename Lanes<N>::U;
  if constexpr (K == Kernel::kScaledLog)
    v = scale * LogKernel<V, U>(v);
  else if constexpr (K == Kernel::kExpOfScaled)
    v = ExpKernel<V, U>(v * scale);
  else
    v = ExpSeriesKernel(v * scale);
}

template <Kernel K, int N>
[[gnu::always_inline]] inline void Apply(const double* x, double* out, int n, double scale)
{
  using V = typename Lanes<N>::V;
  int i = 0;
  for (; i + N <= n; i += N)
  {
    V v;
    std::memcpy(&v, x + i, sizeof v);
    Run<K, N>(v, scale);
    std::memcpy(out + i, &v, sizeof v);
  }
  if (i < n)
  {
    // The last few values go through the same kernel, the unused lanes padded with zeros.
    const auto rest = static_cast<std::size_t>(n - i) * sizeof(double);
    V v{};
    std::memcpy(&v, x + i, rest);
    Run<K, N>(v, scale);
    std::memcpy(out + i, &v, rest);
  }
}

#if defined(__x86_64__) || defined(__i386__)
#define FERROLUN2_HAS_AVX2_PATH 1
template <Kernel K>
__attribute__((target("avx2"))) void ApplyAvx2(const double* x, double* out, int n, double scale)
{
  Apply<K, 4>(x, out, n, scale);
}
#endif
} // namespace

bool Supports(Path path)
{
  if (path == Path::kBaseline) return true;
#ifdef FERROLUN2_HAS_AVX2_PATH
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

Path Best()
{
  return Supports(Path::kAvx2) ? Path::kAvx2 : Path::kBaseline;
}

void ScaledLog(const double* x, double* out, int n, double scale, Path path)
{
#ifdef FERROLUN2_HAS_AVX2_PATH
  if (path == Path::kAvx2 && Supports(Path::kAvx2)) return ApplyAvx2<Kernel::kScaledLog>(x, out, n, scale);
#endif
  (void)path;
  Apply<Kernel::kScaledLog, 2>(x, out, n, scale);
}

void ExpOfScaled(const double* x, double* out, int n, double scale, Path path)
{
  // One choice for the whole array, so that every path takes the same kernel for every value.
  // (An integer flag, which the compiler can vectorise.)
  std::int64_t large = 0;
  for (int i = 0; i < n; ++i) large |= !(std::fabs(x[i] * scale) <= kSeriesBound);
  const bool small = large == 0;
#ifdef FERROLUN2_HAS_AVX2_PATH
  if (path == Path::kAvx2 && Supports(Path::kAvx2))
    return small ? ApplyAvx2<Kernel::kExpSeries>(x, out, n, scale)
                 : ApplyAvx2<Kernel::kExpOfScaled>(x, out, n, scale);
#endif
  (void)path;
  if (small)
    Apply<Kernel::kExpSeries, 2>(x, out, n, scale);
  else
    Apply<Kernel::kExpOfScaled, 2>(x, out, n, scale);
}
} // namespace vector_math
