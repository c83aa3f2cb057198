/*
 * Finds the user's data folder, from $XDG_DATA_HOME or the home folder, and creates it and its
 * parents with mode 0700.
 */
#include "framework/os/app_data.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace iplug
{

namespace
{

std::string HomeFolder()
{
  // A relative or empty $HOME falls back to the user database.
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

void MakeFolders(const std::string& path)
{
  // Makes each prefix that ends before a slash, skipping the leading one: "/a/b/c" makes "/a" then
  // "/a/b". Failures, such as a folder that already exists, are ignored.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0700);
  mkdir(path.c_str(), 0700);
}

} // namespace

std::string LocalAppDataPath()
{
  std::string path;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    path = xdg;
  else if (const std::string home = HomeFolder(); !home.empty())
    path = home + "/.local/share";
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (!path.empty()) MakeFolders(path);
  return path;
}

} // namespace iplug
