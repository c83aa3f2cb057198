#pragma once

// Replaces the global allocation functions of the test executable (heap_balance.cpp), so that a
// test can see whether code gives back everything it takes, and can make the non-throwing forms
// fail to reach the paths where memory cannot be had.

namespace heap_balance
{
// Counts the calling thread's allocations and frees until the scope ends.
class Watch
{
public:
  Watch();
  ~Watch();
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  long Allocations() const;
  long Frees() const;
};

// Makes the n-th non-throwing allocation of the calling thread from now on fail (1 is the next
// one); 0 lets them all succeed again.
void FailNothrowAllocation(long n);
} // namespace heap_balance
