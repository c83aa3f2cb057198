/*
 * Keeps one library-wide run loop, taken from the host context the factory receives, behind a
 * mutex so instances can read it while a host sets or clears it.
 */
#include "framework/formats/vst3/vst3_library_context.h"

#include <mutex>

using namespace Steinberg;

namespace iplug
{

namespace
{

struct LibraryContext
{
  std::mutex mutex;
  IPtr<Linux::IRunLoop> runLoop;
};

LibraryContext& Context()
{
  static LibraryContext sContext;
  return sContext;
}

} // namespace

void SetVst3LibraryContext(FUnknown* context)
{
  IPtr<Linux::IRunLoop> runLoop;
  if (context)
  {
    void* found = nullptr;
    // queryInterface already added a reference, so the pointer adopts it; a context with no run
    // loop clears the stored one.
    if (context->queryInterface(Linux::IRunLoop::iid, &found) == kResultOk && found)
      runLoop = IPtr<Linux::IRunLoop>(static_cast<Linux::IRunLoop*>(found), false);
  }
  LibraryContext& c = Context();
  const std::lock_guard lock(c.mutex);
  c.runLoop = runLoop;
}

IPtr<Linux::IRunLoop> Vst3LibraryRunLoop()
{
  LibraryContext& c = Context();
  const std::lock_guard lock(c.mutex);
  return c.runLoop;
}

} // namespace iplug
