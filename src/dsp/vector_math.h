#pragma once

// Logarithm and exponential over arrays, for the engine's batches. Results stay within one unit in
// the last place of the C library's and do not depend on the processor: the AVX2 path (taken where
// the processor has it) and the baseline path do the same IEEE operations in the same order, without
// fused multiply-add, so they give the same bits. No allocation, no lock; out may be x.
namespace vector_math
{
enum class Path
{
  kBaseline,
  kAvx2,
};

// True when this processor can take the path.
bool Supports(Path path);
// The fastest path this processor supports.
Path Best();

// out[i] = scale * log(x[i]): -inf at 0, +inf at +inf, NaN below 0 and at NaN.
void ScaledLog(const double* x, double* out, int n, double scale, Path path);
inline void ScaledLog(const double* x, double* out, int n, double scale)
{
  ScaledLog(x, out, n, scale, Best());
}

// out[i] = exp(x[i] * scale): 0 below the smallest result, +inf above the largest, NaN at NaN.
void ExpOfScaled(const double* x, double* out, int n, double scale, Path path);
inline void ExpOfScaled(const double* x, double* out, int n, double scale)
{
  ExpOfScaled(x, out, n, scale, Best());
}
} // namespace vector_math
