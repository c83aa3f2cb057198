#include "vst2host/library.h"

#include <dlfcn.h>

namespace vst2host
{

Library::Library(Key, std::filesystem::path path, void* handle) : path_(std::move(path)), handle_(handle) {}

std::shared_ptr<Library> Library::open(const std::filesystem::path& path, std::string& error)
{
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle)
  {
    const char* reason = dlerror();
    error = "dlopen failed: " + std::string(reason ? reason : path.string());
    return nullptr;
  }
  auto library = std::make_shared<Library>(Key{}, path, handle);
  if (!library->mainEntry())
  {
    error = "no VSTPluginMain or main export in " + path.string();
    return nullptr;
  }
  return library;
}

Library::~Library()
{
  if (handle_) dlclose(handle_);
}

iplug::vst2::PluginEntry Library::entry(const char* name) const
{
  // POSIX guarantees that a data pointer from dlsym converts to a function pointer.
  return handle_ ? reinterpret_cast<iplug::vst2::PluginEntry>(dlsym(handle_, name)) : nullptr;
}

iplug::vst2::PluginEntry Library::mainEntry() const
{
  if (const auto found = entry("VSTPluginMain")) return found;
  return entry("main");
}

} // namespace vst2host
