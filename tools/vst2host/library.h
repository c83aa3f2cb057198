// A dlopen'ed VST2 library and its entry points.
#pragma once

#include "framework/formats/vst2/vst2_abi.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vst2host
{

class Library
{
  struct Key
  {
    explicit Key() = default;
  };

public:
  Library(Key, std::filesystem::path path, void* handle);
  /** Loads the library; null with a message when it cannot, or when it exports no VST2 entry. */
  static std::shared_ptr<Library> open(const std::filesystem::path& path, std::string& error);
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library();

  const std::filesystem::path& path() const { return path_; }
  /** An exported entry by name ("VSTPluginMain", "main"); null when the library has none. */
  iplug::vst2::PluginEntry entry(const char* name) const;
  /** VSTPluginMain, else main. */
  iplug::vst2::PluginEntry mainEntry() const;

private:
  const std::filesystem::path path_;
  void* handle_ = nullptr;
};

} // namespace vst2host
