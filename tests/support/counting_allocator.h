#pragma once

// A replacement of the global allocation functions for tests that prove code allocates nothing.
// Link counting_allocator.cpp into the test executable (once); an executable that exports its
// symbols also counts the allocations of the libraries it loads.

namespace test_support
{

/** Allocations made so far on threads while they counted. */
long Allocations();

/** Counts the calling thread's allocations from now on, until the scope ends. */
class CountAllocationsHere
{
public:
  CountAllocationsHere();
  ~CountAllocationsHere();
  CountAllocationsHere(const CountAllocationsHere&) = delete;
  CountAllocationsHere& operator=(const CountAllocationsHere&) = delete;
};

/** Makes the non-throwing array form fail, to test code paths where memory cannot be had. */
void RefuseNothrowArrays(bool refuse);

} // namespace test_support
