/*
 * Replaces the global operator new and delete so that every allocation goes through malloc. On a
 * thread inside a CountAllocationsHere scope, each allocation also bumps a shared counter. A
 * thread_local flag decides whether the calling thread counts. The total, and the switch that
 * makes nothrow array allocation fail, are atomics shared by the whole process.
 */
#include "counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// The replacement functions have no other way to reach the tests than through statics.
std::atomic<long> gAllocations{0};
std::atomic<bool> gRefuseNothrowArrays{false};
// This flag is per thread, so while one thread counts, allocations made on other threads are not
// added.
thread_local bool tCounting = false;

void* Allocate(std::size_t n)
{
  if (tCounting) gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which the throwing forms would treat as failure. Asking for one
  // byte avoids that.
  return std::malloc(n == 0 ? 1 : n);
}
} // namespace

namespace test_support
{
long Allocations()
{
  return gAllocations.load();
}
CountAllocationsHere::CountAllocationsHere()
{
  tCounting = true;
}
CountAllocationsHere::~CountAllocationsHere()
{
  tCounting = false;
}
void RefuseNothrowArrays(bool refuse)
{
  gRefuseNothrowArrays = refuse;
}
} // namespace test_support

void* operator new(std::size_t n)
{
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
  return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
  // The refusal happens before Allocate, so a refused request is not counted.
  if (gRefuseNothrowArrays.load(std::memory_order_relaxed)) return nullptr;
  return Allocate(n);
}
void operator delete(void* p) noexcept
{
  std::free(p);
}
void operator delete[](void* p) noexcept
{
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
  std::free(p);
}
