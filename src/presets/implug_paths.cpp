#include "presets/implug_paths.h"

#include "framework/os/app_data.h"
#include "presets/file_io.h"

#include <algorithm>
#include <cstdio>
#include <string>

void IMPlugPaths::InitFolders(const char* formatName)
{
  mDataFolder.Set("");
  mFormatFolder.Set("");
  const std::string appData = iplug::LocalAppDataPath();
  if (appData.empty()) return;
  mDataFolder.Set(appData.c_str());
  mDataFolder.Append("/Ferrolun2");
  ferrolun2::CreateDirectoryIfMissing(mDataFolder.Get());
  mFormatFolder.Set(mDataFolder.Get());
  mFormatFolder.Append("/");
  mFormatFolder.Append(formatName);
  ferrolun2::CreateDirectoryIfMissing(mFormatFolder.Get());
}

int IMPlugPaths::ReadSettingInt(const char* key, int defaultValue) const
{
  std::string text;
  if (!ferrolun2::ReadFileWhole(std::string(mDataFolder.Get()) + "/plugin.ini", text,
                                ferrolun2::kMaxSettingsFileBytes))
    return defaultValue;
  int result = defaultValue;
  char pattern[300];
  std::snprintf(pattern, sizeof pattern, "%.256s=%%d", key);
  // Line by line as a 2048-byte line buffer reads them: a longer line arrives in pieces, each
  // matched by itself.
  constexpr size_t kPiece = 2047;
  for (size_t at = 0; at < text.size();)
  {
    const size_t newline = text.find('\n', at);
    const size_t lineEnd = newline == std::string::npos ? text.size() : newline + 1;
    const std::string piece = text.substr(at, std::min(lineEnd - at, kPiece));
    int value = 0;
    if (std::sscanf(piece.c_str(), pattern, &value) == 1) result = value;
    at += piece.size();
  }
  return result;
}
