#pragma once

#include <xmmintrin.h>

namespace iplug
{

/**
 * Flush-to-zero and denormals-are-zero for the scope of one audio block, restored after: a decaying
 * recursion that reaches subnormal numbers would otherwise cost many times its normal price.
 */
class ScopedFlushDenormals
{
public:
  ScopedFlushDenormals() : mSaved(_mm_getcsr()) { _mm_setcsr(mSaved | kFlushToZero | kDenormalsAreZero); }
  ~ScopedFlushDenormals() { _mm_setcsr(mSaved); }
  ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
  ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
  static constexpr unsigned kFlushToZero = 0x8000;
  static constexpr unsigned kDenormalsAreZero = 0x0040;
  unsigned mSaved;
};

} // namespace iplug
