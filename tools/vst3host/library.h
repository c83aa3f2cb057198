// The dlopen'ed module and its factory; shared by a Module and its instances.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vst3host::detail
{

class Library
{
  struct Key
  {
    explicit Key() = default;
  };

public:
  Library(Key, std::filesystem::path path, void* handle);
  static std::shared_ptr<Library> open(const std::filesystem::path& libraryPath, std::string& error);
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  // Releases the factory, then ModuleExit, then dlclose.
  ~Library();

  const std::filesystem::path& path() const { return path_; }
  Steinberg::IPluginFactory* factory() const { return factory_; }
  void* symbol(const char* name) const;

private:
  const std::filesystem::path path_;
  void* handle_ = nullptr;
  bool entered_ = false;
  Steinberg::IPtr<Steinberg::IPluginFactory> factory_;
};

} // namespace vst3host::detail
