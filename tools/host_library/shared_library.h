// A plug-in's shared library as a host holds it: loaded with dlopen, closed with dlclose.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host_library
{

class SharedLibrary
{
public:
  // Lazy binds a function at its first call, Now every symbol while loading.
  enum class Binding
  {
    Lazy,
    Now
  };

  /** Loads the library; nullopt with "dlopen failed: ..." in `error` when it cannot. */
  static std::optional<SharedLibrary> open(const std::filesystem::path& path, Binding binding,
                                           std::string& error);
  SharedLibrary(SharedLibrary&& other) noexcept;
  SharedLibrary& operator=(SharedLibrary&&) = delete;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  ~SharedLibrary();

  const std::filesystem::path& path() const { return path_; }
  /** What dlopen returned, for an entry that takes the library's own handle. */
  void* handle() const { return handle_; }
  /** An exported symbol; null when the library has none. */
  void* symbol(const char* name) const;

  /** An exported function; null when the library has none. */
  template <typename Function>
  Function function(const char* name) const
  {
    // POSIX guarantees that a data pointer from dlsym converts to a function pointer.
    return reinterpret_cast<Function>(symbol(name));
  }

  /** Looks up an exported function; false with "no NAME export in PATH" in `error` when there is none. */
  template <typename Function>
  bool find(const char* name, Function& function, std::string& error) const
  {
    function = this->function<Function>(name);
    if (!function) error = std::string("no ") + name + " export in " + path_.string();
    return function != nullptr;
  }

private:
  SharedLibrary(std::filesystem::path path, void* handle);

  std::filesystem::path path_;
  void* handle_ = nullptr;
};

} // namespace host_library
