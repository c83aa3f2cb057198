/*
 * Helpers that each return a default aaxhost::CollectionFaults with exactly one fault set, which
 * the registration tests hand to the host collection to make a chosen call refuse or a chosen
 * object be missing.
 */
#pragma once

// The ways a test makes the host's collection misbehave.

#include "aaxhost/collection.h"

#include <map>
#include <string>

namespace ferrolun2::test
{

inline aaxhost::CollectionFaults FailingCalls(std::map<std::string, AAX_Result> calls)
{
  aaxhost::CollectionFaults faults;
  // The map was taken by value, so it is moved in rather than copied again.
  faults.failingCalls = std::move(calls);
  return faults;
}

inline aaxhost::CollectionFaults NoDescriptor()
{
  aaxhost::CollectionFaults faults;
  faults.noDescriptor = true;
  return faults;
}

inline aaxhost::CollectionFaults NoProcessingDescriptor()
{
  aaxhost::CollectionFaults faults;
  faults.noProcessingDescriptor = true;
  return faults;
}

inline aaxhost::CollectionFaults NoDefinition()
{
  aaxhost::CollectionFaults faults;
  faults.noDefinition = true;
  return faults;
}

} // namespace ferrolun2::test
