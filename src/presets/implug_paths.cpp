#include "presets/implug_paths.h"

#include "framework/os/app_data.h"
#include "presets/file_io.h"
#include "presets/number_text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace
{

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/** The number of a line that begins with the key directly followed by "=", as "key=%d" reads it. */
std::optional<int> SettingValue(std::string_view line, std::string_view key)
{
  if (!line.starts_with(key) || line.substr(key.size()).substr(0, 1) != "=") return std::nullopt;
  return ferrolun2::ParseLeadingInt(line.substr(key.size() + 1));
}

} // namespace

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
  if (!key || !ferrolun2::ReadFileWhole(std::string(mDataFolder.Get()) + "/plugin.ini", text,
                                        ferrolun2::kMaxSettingsFileBytes))
    return defaultValue;
  int result = defaultValue;
  std::string_view rest(text);
  // Editors on Windows may start the file with a byte-order mark.
  if (rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());
  // Line by line, whichever line ends the file uses ("\n", "\r\n" or "\r"), as a 2048-byte line buffer
  // reads them: a longer line arrives in pieces, each matched by itself.
  constexpr size_t kPiece = 2047;
  while (!rest.empty())
  {
    const size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
    for (std::string_view line = rest.substr(0, end); !line.empty();
         line.remove_prefix(std::min(line.size(), kPiece)))
      if (const std::optional<int> value = SettingValue(line.substr(0, kPiece), key)) result = *value;
    rest.remove_prefix(std::min(rest.size(), end + 1));
  }
  return result;
}
