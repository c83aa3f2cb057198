/*
 * Opens a shared library with lazy binding and keeps it only when it exports a VST2 entry, looked
 * up as VSTPluginMain first and main second.
 */
#include "vst2host/library.h"

namespace vst2host
{

std::shared_ptr<Library> Library::open(const std::filesystem::path& path, std::string& error)
{
  auto loaded = host_library::SharedLibrary::open(path, host_library::SharedLibrary::Binding::Lazy, error);
  if (!loaded) return nullptr;
  // The entry check runs on the wrapped library, so a library without either export is dropped and
  // only the message returns.
  auto library = std::make_shared<Library>(std::move(*loaded));
  if (!library->mainEntry())
  {
    error = "no VSTPluginMain or main export in " + path.string();
    return nullptr;
  }
  return library;
}

iplug::vst2::PluginEntry Library::mainEntry() const
{
  if (const auto found = entry("VSTPluginMain")) return found;
  return entry("main");
}

} // namespace vst2host
