// The dlopen'ed library and its seven ACF entry points; shared by a Module and the objects made
// from it, so that it stays loaded while any of them lives.
#pragma once

#include "framework/formats/aax/aax_acf.h"
#include "host_library/shared_library.h"

#include <filesystem>
#include <memory>
#include <string>

namespace aaxhost
{

struct AcfEntryPoints
{
  ACFStartupProc startup = nullptr;
  ACFShutdownProc shutdown = nullptr;
  ACFRegisterPluginProc registerPlugin = nullptr;
  ACFRegisterComponentProc registerComponent = nullptr;
  ACFGetClassFactoryProc getClassFactory = nullptr;
  ACFCanUnloadNowProc canUnloadNow = nullptr;
  ACFGetSDKVersionProc getSDKVersion = nullptr;
};

class Library
{
public:
  explicit Library(host_library::SharedLibrary library) : library_(std::move(library)) {}
  // Null with `error` set when the library does not load or lacks one of the seven entry points.
  static std::shared_ptr<Library> open(const std::filesystem::path& path, std::string& error);

  const std::filesystem::path& path() const { return library_.path(); }
  const AcfEntryPoints& acf() const { return acf_; }
  void* symbol(const char* name) const { return library_.symbol(name); }

private:
  host_library::SharedLibrary library_;
  AcfEntryPoints acf_;
};

} // namespace aaxhost
