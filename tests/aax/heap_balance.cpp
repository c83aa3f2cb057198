/*
 * Sends the plain, array, nothrow and sized forms of global new and delete through malloc and
 * free, counting allocations and frees per thread while a Watch is alive, and letting a test make
 * a chosen non-throwing allocation return null.
 */
#include "heap_balance.h"

#include <cstdlib>
#include <new>

namespace
{
// The replacement functions reach the tests only through statics of the thread.
thread_local bool tWatching = false;
thread_local long tAllocations = 0;
thread_local long tFrees = 0;
thread_local long tNothrowUntilFailure = 0;

void* Take(std::size_t n)
{
  // malloc(0) may return null, which the throwing new would turn into bad_alloc; one byte is asked
  // for instead.
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p && tWatching) ++tAllocations;
  return p;
}

void* TakeNothrow(std::size_t n)
{
  // A countdown: after FailNothrowAllocation(2) the first call takes it to 1 and allocates, the
  // second takes it to 0 and returns null, and later calls succeed because it stays at 0.
  if (tNothrowUntilFailure > 0 && --tNothrowUntilFailure == 0) return nullptr;
  return Take(n);
}

void Give(void* p)
{
  // Null frees are not counted, so deleting null never unbalances a Watch.
  if (p && tWatching) ++tFrees;
  std::free(p);
}
} // namespace

namespace heap_balance
{
Watch::Watch()
{
  tAllocations = 0;
  tFrees = 0;
  tWatching = true;
}
Watch::~Watch()
{
  tWatching = false;
}
long Watch::Allocations() const
{
  return tAllocations;
}
long Watch::Frees() const
{
  return tFrees;
}
void FailNothrowAllocation(long n)
{
  tNothrowUntilFailure = n;
}
} // namespace heap_balance

void* operator new(std::size_t n)
{
  if (void* p = Take(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
  if (void* p = Take(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
  return TakeNothrow(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
  return TakeNothrow(n);
}
void operator delete(void* p) noexcept
{
  Give(p);
}
void operator delete[](void* p) noexcept
{
  Give(p);
}
void operator delete(void* p, std::size_t) noexcept
{
  Give(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
  Give(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
  Give(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
  Give(p);
}
