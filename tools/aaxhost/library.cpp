#include "aaxhost/library.h"

#include <dlfcn.h>

namespace aaxhost
{

namespace
{
template <typename Function>
bool lookUp(void* handle, const char* name, Function& function, std::string& error)
{
  // POSIX guarantees that a data pointer from dlsym converts to a function pointer.
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (!function) error = std::string("no ") + name + " export";
  return function != nullptr;
}
} // namespace

Library::Library(Key, std::filesystem::path path, void* handle) : path_(std::move(path)), handle_(handle) {}

std::shared_ptr<Library> Library::open(const std::filesystem::path& path, std::string& error)
{
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
  {
    const char* reason = dlerror();
    error = "dlopen failed: " + std::string(reason ? reason : path.string());
    return nullptr;
  }
  auto library = std::make_shared<Library>(Key{}, path, handle);
  AcfEntryPoints& acf = library->acf_;
  const bool complete = lookUp(handle, "ACFStartup", acf.startup, error) &&
                        lookUp(handle, "ACFShutdown", acf.shutdown, error) &&
                        lookUp(handle, "ACFRegisterPlugin", acf.registerPlugin, error) &&
                        lookUp(handle, "ACFRegisterComponent", acf.registerComponent, error) &&
                        lookUp(handle, "ACFGetClassFactory", acf.getClassFactory, error) &&
                        lookUp(handle, "ACFCanUnloadNow", acf.canUnloadNow, error) &&
                        lookUp(handle, "ACFGetSDKVersion", acf.getSDKVersion, error);
  if (!complete)
  {
    error += " in " + path.string();
    return nullptr;
  }
  return library;
}

Library::~Library()
{
  if (handle_) dlclose(handle_);
}

void* Library::symbol(const char* name) const
{
  return handle_ ? dlsym(handle_, name) : nullptr;
}

} // namespace aaxhost
