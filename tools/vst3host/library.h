// The dlopen'ed module and its factory; shared by a Module and its instances.
#pragma once

#include "host_library/shared_library.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vst3host::detail
{

class Library
{
public:
  explicit Library(host_library::SharedLibrary library) : library_(std::move(library)) {}
  static std::shared_ptr<Library> open(const std::filesystem::path& libraryPath, std::string& error);
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  // Releases the factory, then ModuleExit, then dlclose.
  ~Library();

  const std::filesystem::path& path() const { return library_.path(); }
  Steinberg::IPluginFactory* factory() const { return factory_; }
  void* symbol(const char* name) const { return library_.symbol(name); }

private:
  using ModuleExitFunction = bool (*)();

  host_library::SharedLibrary library_;     // first declared, last destroyed
  ModuleExitFunction moduleExit_ = nullptr; // set once ModuleEntry succeeded
  Steinberg::IPtr<Steinberg::IPluginFactory> factory_;
};

} // namespace vst3host::detail
