#include "presets/implug_paths.h"

#include "framework/os/app_data.h"
#include "presets/file_io.h"

#include <cstdio>
#include <string>

void IMPlugPaths::InitFolders(const char* formatName)
{
  mDataFolder.Set("");
  mFormatFolder.Set("");
  mDataFolder.Set(iplug::LocalAppDataPath().c_str());
  mDataFolder.Append("/Ferrolun2");
  ferrolun2::CreateDirectoryIfMissing(mDataFolder.Get());
  mFormatFolder.Set(mDataFolder.Get());
  mFormatFolder.Append("/");
  mFormatFolder.Append(formatName);
  ferrolun2::CreateDirectoryIfMissing(mFormatFolder.Get());
}

int IMPlugPaths::ReadSettingInt(const char* key, int defaultValue) const
{
  const std::string path = std::string(mDataFolder.Get()) + "/plugin.ini";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return defaultValue;
  int result = defaultValue;
  char pattern[300];
  std::snprintf(pattern, sizeof pattern, "%.256s=%%d", key);
  // A line longer than the buffer arrives in pieces, each matched by itself.
  char line[2048];
  while (std::fgets(line, sizeof line, file))
  {
    int value = 0;
    if (std::sscanf(line, pattern, &value) == 1) result = value;
  }
  std::fclose(file);
  return result;
}
