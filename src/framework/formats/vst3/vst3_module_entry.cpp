// The Linux entry points a VST3 host calls right after loading and right before unloading.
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

} // namespace iplug

FERROLUN2_EXPORT bool ModuleEntry(void* sharedLibraryHandle)
{
  // Hosts may enter more than once; only the first entry initialises.
  if (iplug::EntryCount()++ > 0) return true;
  iplug::LibraryHandle().store(sharedLibraryHandle);
  return InitDll();
}

FERROLUN2_EXPORT bool ModuleExit()
{
  if (iplug::EntryCount().load() <= 0) return false;
  if (--iplug::EntryCount() > 0) return true;
  const bool ok = ExitDll();
  iplug::LibraryHandle().store(nullptr);
  return ok;
}
