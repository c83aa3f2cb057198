// The dlopen'ed library and its seven ACF entry points; shared by a Module and the objects made
// from it, so that it stays loaded while any of them lives.
#pragma once

#include "framework/formats/aax/aax_acf.h"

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
  struct Key
  {
    explicit Key() = default;
  };

public:
  Library(Key, std::filesystem::path path, void* handle);
  // Null with `error` set when the library does not load or lacks one of the seven entry points.
  static std::shared_ptr<Library> open(const std::filesystem::path& path, std::string& error);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const AcfEntryPoints& acf() const { return acf_; }
  void* symbol(const char* name) const;

private:
  const std::filesystem::path path_;
  void* handle_ = nullptr;
  AcfEntryPoints acf_;
};

} // namespace aaxhost
