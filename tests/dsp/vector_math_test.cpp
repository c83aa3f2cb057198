// The array logarithm and exponential: within one unit in the last place of the C library over the
// ranges the engine meets and beyond, the C library's answers at the edges, and the same bits on the
// AVX2 path as on the baseline path, tails of every length included.
#include "dsp/vector_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
using vector_math::Path;

enum class Function
{
  kLog,
  kExp,
};

struct Range
{
  std::string name;
  Function function;
  // Arguments are drawn uniformly in [low, high], or for the logarithm as exp of such a draw.
  double low;
  double high;
  double scale = 1.0;
};

void PrintTo(const Range& r, std::ostream* os)
{
  *os << r.name;
}

std::vector<double> Arguments(const Range& r, std::size_t n)
{
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> draw(r.low, r.high);
  std::vector<double> x(n);
  for (double& v : x) v = r.function == Function::kLog ? std::exp(draw(random)) : draw(random);
  return x;
}

std::vector<double> Compute(const Range& r, const std::vector<double>& x, Path path)
{
  std::vector<double> out(x.size());
  const int n = static_cast<int>(x.size());
  if (r.function == Function::kLog)
    vector_math::ScaledLog(x.data(), out.data(), n, r.scale, path);
  else
    vector_math::ExpOfScaled(x.data(), out.data(), n, r.scale, path);
  return out;
}

double Library(Function f, double x, double scale)
{
  return f == Function::kLog ? scale * std::log(x) : std::exp(x * scale);
}

// Distance in representable doubles; huge across a sign change or to a NaN.
std::int64_t Ulps(double a, double b)
{
  if (a == b || (std::isnan(a) && std::isnan(b))) return 0;
  if (std::isnan(a) || std::isnan(b) || std::signbit(a) != std::signbit(b)) return INT64_MAX;
  const std::int64_t d = std::bit_cast<std::int64_t>(a) - std::bit_cast<std::int64_t>(b);
  return d < 0 ? -d : d;
}

bool SameBits(double a, double b)
{
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

class Accuracy : public ::testing::TestWithParam<Range>
{
};

TEST_P(Accuracy, WithinOneUlpOfTheLibraryAndTheSameOnEveryPath)
{
  const Range& r = GetParam();
  const std::vector<double> x = Arguments(r, 200000);
  const std::vector<double> baseline = Compute(r, x, Path::kBaseline);
  std::int64_t worst = 0;
  std::size_t differ = 0;
  for (std::size_t i = 0; i < x.size(); ++i)
  {
    const std::int64_t u = Ulps(baseline[i], Library(r.function, x[i], r.scale));
    ASSERT_LE(u, 1) << "at " << x[i] << ": " << baseline[i];
    worst = std::max(worst, u);
    differ += u != 0;
  }
  // Nearly always the correctly rounded result the library gives, not merely within one ulp.
  EXPECT_LT(double(differ), 0.03 * double(x.size()));

  if (!vector_math::Supports(Path::kAvx2)) GTEST_SKIP() << "no AVX2 on this processor";
  const std::vector<double> avx2 = Compute(r, x, Path::kAvx2);
  for (std::size_t i = 0; i < x.size(); ++i) ASSERT_TRUE(SameBits(avx2[i], baseline[i])) << "at " << x[i];
}

const Range kRanges[] = {
    // Levels the detectors give, the whole exponent range, subnormals and near 1.
    {"LogOfLevels", Function::kLog, std::log(1e-9), std::log(4.0)},
    {"LogWholeRange", Function::kLog, -708.0, 709.0},
    {"LogSubnormals", Function::kLog, -744.0, -708.5},
    {"LogNearOne", Function::kLog, -0.01, 0.01},
    // Gains in dB, release coefficients (a small negative times ln 10), the whole range.
    {"ExpOfGains", Function::kExp, -150.0, 150.0, 0.11512925464970228},
    {"ExpOfCoefficients", Function::kExp, -0.05, -1e-9, 2.302585092994046},
    // Arrays whose every argument is small enough for the short series: release coefficients at
    // common rates, and both signs up to the series' bound.
    {"ExpOfReleaseCoefficients", Function::kExp, -0.0052, -1e-9, 2.302585092994046},
    {"ExpSeriesRange", Function::kExp, -0x1p-5, 0x1p-5},
    {"ExpWholeRange", Function::kExp, -708.0, 709.7},
    {"ExpSubnormalResults", Function::kExp, -745.1, -708.5},
};

INSTANTIATE_TEST_SUITE_P(Ranges, Accuracy, ::testing::ValuesIn(kRanges),
                         [](const auto& param) { return param.param.name; });

struct Edge
{
  Function function;
  double x;
};

TEST(VectorMathEdges, GiveTheLibrarysAnswerOnEveryPath)
{
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const Edge edges[] = {
      {Function::kLog, 0.0},     {Function::kLog, -0.0},      {Function::kLog, 1.0},
      {Function::kLog, inf},     {Function::kLog, -inf},      {Function::kLog, nan},
      {Function::kLog, -1.0},    {Function::kLog, DBL_MIN},   {Function::kLog, DBL_TRUE_MIN},
      {Function::kLog, DBL_MAX}, {Function::kLog, 0x1p-1060}, {Function::kLog, std::sqrt(2.0)},
      {Function::kExp, 0.0},     {Function::kExp, -0.0},      {Function::kExp, inf},
      {Function::kExp, -inf},    {Function::kExp, nan},       {Function::kExp, 709.78},
      {Function::kExp, 709.79},  {Function::kExp, 1000.0},    {Function::kExp, -745.13},
      {Function::kExp, -745.14}, {Function::kExp, -1000.0},   {Function::kExp, -708.39},
      {Function::kExp, DBL_MIN}, {Function::kExp, 1e-300},    {Function::kExp, 0.5 * std::log(2.0)},
  };
  for (const Path path : {Path::kBaseline, Path::kAvx2})
  {
    if (!vector_math::Supports(path)) continue;
    for (const Edge& e : edges)
    {
      const Range r{"", e.function, 0.0, 0.0};
      const double got = Compute(r, {e.x}, path)[0];
      const double expected = Library(e.function, e.x, 1.0);
      EXPECT_LE(Ulps(got, expected), 1) << (e.function == Function::kLog ? "log " : "exp ") << e.x
                                        << " gives " << got << ", the library " << expected;
    }
  }
}

// Arrays of every length up to a few vectors, in place and out of place: every element is
// computed (none left over from a tail) and matches one-by-one calls.
TEST(VectorMathArrays, EveryLengthMatchesSingleCallsInAndOutOfPlace)
{
  for (const Path path : {Path::kBaseline, Path::kAvx2})
  {
    if (!vector_math::Supports(path)) continue;
    for (int n = 0; n <= 11; ++n)
    {
      std::vector<double> x(std::size_t(n) + 1);
      for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.3 + 0.7 * double(i);
      std::vector<double> out(x.size(), -7.0), inPlace = x, single(x.size());
      vector_math::ScaledLog(x.data(), out.data(), n, 2.0, path);
      vector_math::ScaledLog(inPlace.data(), inPlace.data(), n, 2.0, path);
      for (int i = 0; i < n; ++i)
      {
        vector_math::ScaledLog(&x[std::size_t(i)], &single[std::size_t(i)], 1, 2.0, path);
        EXPECT_TRUE(SameBits(out[std::size_t(i)], single[std::size_t(i)])) << n << " " << i;
        EXPECT_TRUE(SameBits(inPlace[std::size_t(i)], single[std::size_t(i)])) << n << " " << i;
      }
      EXPECT_EQ(out[std::size_t(n)], -7.0) << "written past the end at length " << n;
      EXPECT_EQ(inPlace[std::size_t(n)], x[std::size_t(n)]) << "written past the end at length " << n;

      std::fill(out.begin(), out.end(), -7.0);
      vector_math::ExpOfScaled(x.data(), out.data(), n, -0.5, path);
      for (int i = 0; i < n; ++i)
      {
        vector_math::ExpOfScaled(&x[std::size_t(i)], &single[std::size_t(i)], 1, -0.5, path);
        EXPECT_TRUE(SameBits(out[std::size_t(i)], single[std::size_t(i)])) << n << " " << i;
      }
      EXPECT_EQ(out[std::size_t(n)], -7.0) << "written past the end at length " << n;
    }
  }
}
} // namespace
