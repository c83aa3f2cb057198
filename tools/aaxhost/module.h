// A library as an AAX host uses it, in the host's order: ACFGetSDKVersion and ACFStartup on
// loading, ACFRegisterPlugin, ACFRegisterComponent and ACFGetClassFactory to learn what it offers,
// objects made through the creation functions of its description, ACFCanUnloadNow and ACFShutdown
// at the end.
#pragma once

#include "aaxhost/description.h"
#include "aaxhost/host.h"
#include "aaxhost/library.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace aaxhost
{

// An object a library made for the host, ended with Destroy(); it keeps the library loaded.
template <typename T>
class LibraryObject
{
public:
  LibraryObject(T* object, std::shared_ptr<Library> library) : library_(std::move(library)), object_(object)
  {
  }
  ~LibraryObject()
  {
    if (object_) object_->Destroy();
  }
  LibraryObject(const LibraryObject&) = delete;
  LibraryObject& operator=(const LibraryObject&) = delete;

  T* get() const { return object_; }
  T* operator->() const { return object_; }

private:
  std::shared_ptr<Library> library_; // released after the object is gone
  T* object_;
};

using EffectObject = LibraryObject<AAX_CEffectParameters>;
using GuiObject = LibraryObject<AAX_CEffectGUI>;

class Module
{
public:
  // Loads the library and starts it up with `host`, which must outlive the module. Null with
  // `error` set on failure.
  static std::unique_ptr<Module> load(const std::filesystem::path& path, Host& host, std::string& error);
  Module(std::shared_ptr<Library> library, Host& host, std::uint64_t sdkVersion);
  // ACFShutdown; the library is unloaded once the objects made from it are gone too.
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  std::uint64_t sdkVersion() const { return sdkVersion_; }
  const std::shared_ptr<Library>& library() const { return library_; }
  Host& host() const { return host_; }

  // ACFRegisterPlugin; `definition` is what the library handed back (null unless it succeeded).
  AAX_Result registerPlugin(AAX_IPluginDefinition*& definition);
  AAX_Result registerComponent(std::uint32_t index, void*& component);
  AAX_Result getClassFactory(const char* classID, void*& factory);
  AAX_Result canUnloadNow();

  // One object through the effect's creation function of that kind; null with `error` set when
  // the effect has no such function or it made nothing. Callable from any thread.
  std::unique_ptr<EffectObject> createEffectParameters(const EffectDescription& effect,
                                                       std::string& error) const;
  std::unique_ptr<GuiObject> createEffectGUI(const EffectDescription& effect, std::string& error) const;

private:
  std::shared_ptr<Library> library_;
  Host& host_;
  std::uint64_t sdkVersion_;
};

} // namespace aaxhost
