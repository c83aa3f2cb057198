#include "framework/core/module_handle.h"

#include <dlfcn.h>

namespace iplug
{

void* LoadedLibraryHandle(const void* address)
{
  Dl_info info{};
  if (dladdr(address, &info) == 0 || !info.dli_fname || info.dli_fname[0] == '\0') return nullptr;
  // Already loaded, so this only looks the library up; the reference it adds is given back at once
  // and the handle stays valid as long as the library is loaded.
  void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle;
}

} // namespace iplug
