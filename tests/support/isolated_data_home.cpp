// Linked into every test program: the plug-in's data folder (presets, plugin.ini) stays away from
// the user's. XDG_DATA_HOME points into a temporary folder of the process's own, removed at exit.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

struct IsolatedDataHome
{
  IsolatedDataHome()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "ferrolun2-test-XXXXXX").string();
    if (mkdtemp(pattern.data()))
    {
      path = pattern;
      setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
  }
  ~IsolatedDataHome()
  {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

const IsolatedDataHome gDataHome;

} // namespace
