/*
 * Counts the host's entries so the library's start-up runs only at the first entry and its end
 * only at the last exit, with the library handle kept in between.
 */
#include "framework/formats/vst3/vst3_module_entry.h"

#include <atomic>

namespace iplug
{

namespace
{

std::atomic<void*>& LibraryHandle()
{
  static std::atomic<void*> handle{nullptr};
  return handle;
}

std::atomic<int>& EntryCount()
{
  static std::atomic<int> count{0};
  return count;
}

} // namespace

void* Vst3LibraryHandle()
{
  return LibraryHandle().load();
}

bool EnterVst3Module(void* sharedLibraryHandle, bool (*initDll)())
{
  if (EntryCount()++ > 0) return true;
  LibraryHandle().store(sharedLibraryHandle);
  return initDll ? initDll() : true;
}

bool ExitVst3Module(bool (*exitDll)())
{
  // An exit with no entry outstanding fails and leaves the count at zero.
  if (EntryCount().load() <= 0) return false;
  if (--EntryCount() > 0) return true;
  const bool ok = exitDll ? exitDll() : true;
  LibraryHandle().store(nullptr);
  return ok;
}

} // namespace iplug
