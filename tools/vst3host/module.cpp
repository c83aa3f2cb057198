/*
 * Loads a bundle or library, reads the factory's info and class list into a Module, and creates
 * Instances from it. The bundle path is resolved to a .so, opened through detail::Library, and
 * then every class is queried once at load time. Module and each Instance it creates share the
 * same Library pointer, so the plug-in code stays loaded while any of them lives.
 */
#include "vst3host/module.h"

#include "vst3host/host_context.h"
#include "vst3host/instance.h"
#include "vst3host/library.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <algorithm>
#include <system_error>

namespace vst3host
{
using namespace Steinberg;

namespace
{
// The folder of x86-64 Linux binaries inside a bundle.
constexpr const char* kArchitectureFolder = "x86_64-linux";
} // namespace

std::optional<std::filesystem::path> Module::libraryPathOf(const std::filesystem::path& bundleOrLibrary,
                                                           std::string& error)
{
  namespace fs = std::filesystem;
  std::error_code ec;
  auto path = bundleOrLibrary;
  // "X.vst3/" names the same bundle as "X.vst3".
  if (!path.has_filename()) path = path.parent_path();
  // A filesystem error reported in ec is treated the same as a missing path.
  if (!fs::exists(path, ec))
  {
    error = "no such file or folder: " + bundleOrLibrary.string();
    return std::nullopt;
  }
  // Any existing path that is not a directory is taken as the library itself, with no check of its
  // extension.
  if (!fs::is_directory(path, ec)) return path;

  auto name = path.filename().string();
  // The size test keeps a folder named just ".vst3" intact; for example "Foo.vst3" becomes "Foo",
  // but ".vst3" stays ".vst3" and so looks for ".vst3.so".
  if (const auto suffix = std::string(".vst3"); name.size() > suffix.size() && name.ends_with(suffix))
    name.resize(name.size() - suffix.size());
  // For example "/p/Foo.vst3" resolves to "/p/Foo.vst3/Contents/x86_64-linux/Foo.so".
  auto library = path / "Contents" / kArchitectureFolder / (name + ".so");
  if (!fs::is_regular_file(library, ec))
  {
    error = "bundle has no " + (fs::path("Contents") / kArchitectureFolder / (name + ".so")).string() + ": " +
            path.string();
    return std::nullopt;
  }
  return library;
}

std::optional<Module> Module::load(const std::filesystem::path& bundleOrLibrary, std::string& error)
{
  const auto libraryPath = libraryPathOf(bundleOrLibrary, error);
  if (!libraryPath) return std::nullopt;
  auto library = detail::Library::open(*libraryPath, error);
  if (!library) return std::nullopt;

  // The module takes a share of the library now; an early return below drops it, and the library
  // is closed when no other share remains.
  Module module(library);
  auto* const factory = library->factory();
  PFactoryInfo factoryInfo;
  if (const auto result = factory->getFactoryInfo(&factoryInfo); result != kResultOk)
  {
    error = "getFactoryInfo failed: " + resultName(result);
    return std::nullopt;
  }
  module.factoryInfo_ = {fromFixed(factoryInfo.vendor), fromFixed(factoryInfo.url),
                         fromFixed(factoryInfo.email), factoryInfo.flags};

  // If the factory offers IPluginFactory2, every class is read through getClassInfo2; otherwise
  // only the four basic fields are filled.
  const FUnknownPtr<IPluginFactory2> factory2(factory);
  const int32 count = factory->countClasses();
  for (int32 i = 0; i < count; ++i)
  {
    ClassInfo info;
    if (factory2)
    {
      PClassInfo2 raw;
      // A single failing class aborts the whole load rather than skipping that class.
      if (const auto result = factory2->getClassInfo2(i, &raw); result != kResultOk)
      {
        error = "getClassInfo2(" + std::to_string(i) + ") failed: " + resultName(result);
        return std::nullopt;
      }
      info = {toClassId(raw.cid),
              raw.cardinality,
              fromFixed(raw.category),
              fromFixed(raw.name),
              true,
              raw.classFlags,
              fromFixed(raw.subCategories),
              fromFixed(raw.vendor),
              fromFixed(raw.version),
              fromFixed(raw.sdkVersion)};
    }
    else
    {
      PClassInfo raw;
      if (const auto result = factory->getClassInfo(i, &raw); result != kResultOk)
      {
        error = "getClassInfo(" + std::to_string(i) + ") failed: " + resultName(result);
        return std::nullopt;
      }
      info.cid = toClassId(raw.cid);
      info.cardinality = raw.cardinality;
      info.category = fromFixed(raw.category);
      info.name = fromFixed(raw.name);
    }
    module.classes_.push_back(std::move(info));
  }
  return module;
}

Module::Module(std::shared_ptr<detail::Library> library) : library_(std::move(library)) {}
Module::Module(Module&&) noexcept = default;
Module& Module::operator=(Module&&) noexcept = default;
Module::~Module() = default;

const std::filesystem::path& Module::libraryPath() const
{
  return library_->path();
}

std::optional<std::size_t> Module::findClass(const ClassId& cid) const
{
  // Returns the index of the first class with this id; duplicates after it are never found.
  const auto it =
      std::find_if(classes_.begin(), classes_.end(), [&](const ClassInfo& c) { return c.cid == cid; });
  if (it == classes_.end()) return std::nullopt;
  return static_cast<std::size_t>(it - classes_.begin());
}

std::optional<std::size_t> Module::findAudioEffectClass() const
{
  // Picks the first class whose category equals kVstAudioEffectClass.
  const auto it = std::find_if(classes_.begin(), classes_.end(),
                               [](const ClassInfo& c) { return c.category == kVstAudioEffectClass; });
  if (it == classes_.end()) return std::nullopt;
  return static_cast<std::size_t>(it - classes_.begin());
}

std::unique_ptr<Instance> Module::createInstance(std::size_t classIndex, HostContext& host,
                                                 std::string& error) const
{
  if (classIndex >= classes_.size())
  {
    error = "no class with index " + std::to_string(classIndex) + " (the factory has " +
            std::to_string(classes_.size()) + ")";
    return nullptr;
  }
  // Goes through the id-based overload, so a duplicate id resolves to the class the factory
  // creates for it, not necessarily this index.
  return createInstance(classes_[classIndex].cid, host, error);
}

std::unique_ptr<Instance> Module::createInstance(const ClassId& cid, HostContext& host,
                                                 std::string& error) const
{
  // A moved-from Module has no library.
  if (!library_)
  {
    error = "module is not loaded";
    return nullptr;
  }
  // Only Module can build the private Key, so instances come only from here; each one shares
  // library_.
  auto instance = std::make_unique<Instance>(Instance::Key{}, library_, host);
  // On failure the unique_ptr destroys the partly created instance before returning null.
  if (!instance->create(library_->factory(), cid, error)) return nullptr;
  return instance;
}

IPluginFactory* Module::factory() const
{
  // Null rather than a crash on a moved-from Module; the same holds for symbol below.
  return library_ ? library_->factory() : nullptr;
}

void* Module::symbol(const char* name) const
{
  return library_ ? library_->symbol(name) : nullptr;
}

} // namespace vst3host
