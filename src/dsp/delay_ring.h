#pragma once

#include <cstdint>
#include <memory>

// Fixed-capacity delay line; the delay equals the length, which may be set from 0 (pass-through)
// up to the capacity without touching contents or position.
class DelayRing
{
public:
  // Replaces the buffer with max(n, 1) zeroed samples. Returns false, and leaves an empty
  // pass-through ring, when the memory cannot be had.
  bool Allocate(std::int32_t n);
  // Frees the buffer; the ring passes its input through.
  void Release();
  // Takes a zeroed buffer of n samples (null: none) and gives back the one it held.
  void Swap(std::unique_ptr<double[]>& other, std::int32_t n);

  void SetLength(std::int32_t n) { length = n < 0 ? 0 : (n > capacity ? capacity : n); }

  double Process(double x)
  {
    if (length == 0) return x;
    const double out = buffer[position];
    buffer[position] = x;
    if (++position >= length) position = 0;
    return out;
  }
  // Process over n samples spaced `stride` apart, each replaced by its delayed value.
  void ProcessInPlace(double* x, int n, int stride)
  {
    if (length == 0) return;
    for (int i = 0; i < n; ++i)
    {
      double& s = x[i * stride];
      const double out = buffer[position];
      buffer[position] = s;
      s = out;
      if (++position >= length) position = 0;
    }
  }

  std::unique_ptr<double[]> buffer;
  std::int32_t capacity = 0;
  std::int32_t length = 0;
  std::int32_t position = 0;
};
