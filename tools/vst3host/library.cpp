#include "vst3host/library.h"

#include <dlfcn.h>

namespace vst3host::detail
{
namespace
{
using ModuleEntryFunction = bool (*)(void*);
using ModuleExitFunction = bool (*)();
using GetFactoryFunction = Steinberg::IPluginFactory* (*)();

template <typename Function>
Function lookUp(void* handle, const char* name)
{
  // POSIX guarantees that a data pointer from dlsym converts to a function pointer.
  return reinterpret_cast<Function>(dlsym(handle, name));
}
} // namespace

Library::Library(Key, std::filesystem::path path, void* handle) : path_(std::move(path)), handle_(handle) {}

std::shared_ptr<Library> Library::open(const std::filesystem::path& libraryPath, std::string& error)
{
  void* handle = dlopen(libraryPath.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle)
  {
    const char* reason = dlerror();
    error = "dlopen failed: " + std::string(reason ? reason : libraryPath.string());
    return nullptr;
  }
  // From here the destructor closes the handle (and calls ModuleExit once entered).
  const auto library = std::make_shared<Library>(Key{}, libraryPath, handle);

  const auto moduleEntry = lookUp<ModuleEntryFunction>(handle, "ModuleEntry");
  if (!moduleEntry)
  {
    error = "no ModuleEntry export in " + libraryPath.string();
    return nullptr;
  }
  if (!lookUp<ModuleExitFunction>(handle, "ModuleExit"))
  {
    error = "no ModuleExit export in " + libraryPath.string();
    return nullptr;
  }
  const auto getFactory = lookUp<GetFactoryFunction>(handle, "GetPluginFactory");
  if (!getFactory)
  {
    error = "no GetPluginFactory export in " + libraryPath.string();
    return nullptr;
  }
  if (!moduleEntry(handle))
  {
    error = "ModuleEntry returned false";
    return nullptr;
  }
  library->entered_ = true;
  // GetPluginFactory hands over a reference of its own.
  library->factory_ = Steinberg::IPtr<Steinberg::IPluginFactory>(getFactory(), false);
  if (!library->factory_)
  {
    error = "GetPluginFactory returned null";
    return nullptr;
  }
  return library;
}

Library::~Library()
{
  factory_ = nullptr;
  if (entered_)
  {
    if (const auto moduleExit = lookUp<ModuleExitFunction>(handle_, "ModuleExit")) moduleExit();
  }
  if (handle_) dlclose(handle_);
}

void* Library::symbol(const char* name) const
{
  return handle_ ? dlsym(handle_, name) : nullptr;
}

} // namespace vst3host::detail
