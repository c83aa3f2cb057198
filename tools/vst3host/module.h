// Loads a VST3 module the way a Linux host does: dlopen, ModuleEntry, GetPluginFactory.
#pragma once

#include "vst3host/strings.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vst3host
{

class HostContext;
class Instance;

namespace detail
{
class Library;
}

struct FactoryInfo
{
  std::string vendor;
  std::string url;
  std::string email;
  Steinberg::int32 flags = 0;
};

struct ClassInfo
{
  ClassId cid{};
  Steinberg::int32 cardinality = 0;
  std::string category;
  std::string name;
  // The fields below come from IPluginFactory2; hasInfo2 is false when the factory lacks it.
  bool hasInfo2 = false;
  Steinberg::uint32 classFlags = 0;
  std::string subCategories;
  std::string vendor;
  std::string version;
  std::string sdkVersion;
};

// Owns the loaded library. Instances keep it loaded, so a Module may be destroyed before
// the instances it created; ModuleExit and dlclose run when the last of them is gone.
class Module
{
public:
  // Accepts a bundle folder (X.vst3 -> X.vst3/Contents/x86_64-linux/X.so) or a .so file.
  static std::optional<Module> load(const std::filesystem::path& bundleOrLibrary, std::string& error);
  // The shared library a host would open for this path, or an error when there is none.
  static std::optional<std::filesystem::path> libraryPathOf(const std::filesystem::path& bundleOrLibrary,
                                                            std::string& error);

  Module(Module&&) noexcept;
  Module& operator=(Module&&) noexcept;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  ~Module();

  const std::filesystem::path& libraryPath() const;
  const FactoryInfo& factoryInfo() const { return factoryInfo_; }
  const std::vector<ClassInfo>& classes() const { return classes_; }
  std::optional<std::size_t> findClass(const ClassId& cid) const;
  // The first class of category "Audio Module Class".
  std::optional<std::size_t> findAudioEffectClass() const;

  // Creates, initialises and connects one plug-in instance. `host` must outlive it.
  std::unique_ptr<Instance> createInstance(std::size_t classIndex, HostContext& host,
                                           std::string& error) const;
  std::unique_ptr<Instance> createInstance(const ClassId& cid, HostContext& host, std::string& error) const;

  Steinberg::IPluginFactory* factory() const;
  // dlsym in the loaded library, e.g. to check exports.
  void* symbol(const char* name) const;

private:
  explicit Module(std::shared_ptr<detail::Library> library);

  std::shared_ptr<detail::Library> library_;
  FactoryInfo factoryInfo_;
  std::vector<ClassInfo> classes_;
};

} // namespace vst3host
