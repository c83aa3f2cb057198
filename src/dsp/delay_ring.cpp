/*
 * Buffer management for DelayRing: every path rewinds the position and keeps capacity equal to
 * length, and a missing buffer always leaves a zero-length pass-through ring.
 */
#include "dsp/delay_ring.h"

#include <algorithm>
#include <new>

bool DelayRing::Allocate(std::int32_t n)
{
  n = std::max(n, std::int32_t{1});
  buffer.reset();
  buffer.reset(new (std::nothrow) double[static_cast<std::size_t>(n)]());
  position = 0;
  if (!buffer)
  {
    capacity = length = 0;
    return false;
  }
  capacity = length = n;
  return true;
}

void DelayRing::Release()
{
  buffer.reset();
  capacity = length = position = 0;
}

void DelayRing::Swap(std::unique_ptr<double[]>& other, std::int32_t n)
{
  buffer.swap(other);
  capacity = length = buffer ? n : 0;
  position = 0;
}
