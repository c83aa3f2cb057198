/*
 * Loads a shared library with immediate binding and looks up its seven ACF entry points into the
 * Library's table.
 */
#include "aaxhost/library.h"

namespace aaxhost
{

std::shared_ptr<Library> Library::open(const std::filesystem::path& path, std::string& error)
{
  auto loaded = host_library::SharedLibrary::open(path, host_library::SharedLibrary::Binding::Now, error);
  if (!loaded) return nullptr;
  // The Library is built before the lookups, so the entry points are written straight into the
  // shared object.
  auto library = std::make_shared<Library>(std::move(*loaded));
  AcfEntryPoints& acf = library->acf_;
  const auto& l = library->library_;
  // The && chain stops at the first missing symbol, which leaves error as set by that lookup; the
  // library is then dropped and null is returned.
  const bool complete = l.find("ACFStartup", acf.startup, error) &&
                        l.find("ACFShutdown", acf.shutdown, error) &&
                        l.find("ACFRegisterPlugin", acf.registerPlugin, error) &&
                        l.find("ACFRegisterComponent", acf.registerComponent, error) &&
                        l.find("ACFGetClassFactory", acf.getClassFactory, error) &&
                        l.find("ACFCanUnloadNow", acf.canUnloadNow, error) &&
                        l.find("ACFGetSDKVersion", acf.getSDKVersion, error);
  return complete ? library : nullptr;
}

} // namespace aaxhost
