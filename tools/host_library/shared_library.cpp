/*
 * Holds one dlopen handle with a single owner. open() loads with RTLD_LOCAL and either lazy or
 * immediate binding. The move constructor takes the handle and leaves null behind, so only one
 * object ever calls dlclose. symbol() returns null for an object whose handle has moved away.
 */
#include "host_library/shared_library.h"

#include <dlfcn.h>

#include <utility>

namespace host_library
{

SharedLibrary::SharedLibrary(std::filesystem::path path, void* handle)
    : path_(std::move(path)), handle_(handle)
{
}

std::optional<SharedLibrary> SharedLibrary::open(const std::filesystem::path& path, Binding binding,
                                                 std::string& error)
{
  void* handle = dlopen(path.c_str(), (binding == Binding::Now ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL);
  if (!handle)
  {
    const char* reason = dlerror();
    // dlerror can return null, and the path is then used as the message instead.
    error = "dlopen failed: " + std::string(reason ? reason : path.string());
    return std::nullopt;
  }
  return SharedLibrary(path, handle);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, nullptr))
{
}

SharedLibrary::~SharedLibrary()
{
  if (handle_) dlclose(handle_);
}

void* SharedLibrary::symbol(const char* name) const
{
  return handle_ ? dlsym(handle_, name) : nullptr;
}

} // namespace host_library
