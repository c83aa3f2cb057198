/*
 * Loads a plug-in shared library, runs its module entry point and keeps its factory, so the
 * module's exit call and closing of the handle can wait until the last shared owner goes away.
 */
#include "vst3host/library.h"

namespace vst3host::detail
{

std::shared_ptr<Library> Library::open(const std::filesystem::path& libraryPath, std::string& error)
{
  using ModuleEntryFunction = bool (*)(void*);
  using GetFactoryFunction = Steinberg::IPluginFactory* (*)();
  auto loaded =
      host_library::SharedLibrary::open(libraryPath, host_library::SharedLibrary::Binding::Lazy, error);
  if (!loaded) return nullptr;
  ModuleEntryFunction moduleEntry = nullptr;
  ModuleExitFunction moduleExit = nullptr;
  GetFactoryFunction getFactory = nullptr;
  if (!loaded->find("ModuleEntry", moduleEntry, error) || !loaded->find("ModuleExit", moduleExit, error) ||
      !loaded->find("GetPluginFactory", getFactory, error))
    return nullptr;
  // From here the destructor closes the handle (and calls ModuleExit once entered).
  const auto library = std::make_shared<Library>(std::move(*loaded));
  // ModuleEntry receives the raw handle of the now-owned library; if it fails, returning drops the
  // only reference and the destructor just closes the handle.
  if (!moduleEntry(library->library_.handle()))
  {
    error = "ModuleEntry returned false";
    return nullptr;
  }
  // Set only after a successful entry, so ModuleExit never runs for a module that was not entered.
  library->moduleExit_ = moduleExit;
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
  // The factory is released while the module is still entered; ModuleExit follows, and the
  // library_ member closes the handle last.
  factory_ = nullptr;
  if (moduleExit_) moduleExit_();
}

} // namespace vst3host::detail
