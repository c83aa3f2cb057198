// A dlopen'ed VST2 library and its entry points.
#pragma once

#include "framework/formats/vst2/vst2_abi.h"
#include "host_library/shared_library.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vst2host
{

class Library
{
public:
  explicit Library(host_library::SharedLibrary library) : library_(std::move(library)) {}
  /** Loads the library; null with a message when it cannot, or when it exports no VST2 entry. */
  static std::shared_ptr<Library> open(const std::filesystem::path& path, std::string& error);

  const std::filesystem::path& path() const { return library_.path(); }
  /** An exported entry by name ("VSTPluginMain", "main"); null when the library has none. */
  iplug::vst2::PluginEntry entry(const char* name) const
  {
    return library_.function<iplug::vst2::PluginEntry>(name);
  }
  /** VSTPluginMain, else main. */
  iplug::vst2::PluginEntry mainEntry() const;

private:
  host_library::SharedLibrary library_;
};

} // namespace vst2host
