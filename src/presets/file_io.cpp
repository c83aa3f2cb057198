#include "presets/file_io.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrolun2
{

bool ReadFileWhole(const std::string& path, std::string& text)
{
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  text.clear();
  char buffer[16384];
  bool ok = true;
  while (true)
  {
    const size_t got = std::fread(buffer, 1, sizeof buffer, file);
    if (got == 0) break;
    if (long(text.size() + got) > kMaxPresetFileBytes)
    {
      ok = false;
      break;
    }
    text.append(buffer, got);
  }
  ok = ok && !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool WriteFileWhole(const std::string& path, const std::string& text)
{
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  // The file gets the permissions of an ordinary document, not the private ones of a temporary file.
  fchmod(fd, 0644);
  std::FILE* file = fdopen(fd, "wb");
  if (!file)
  {
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  ok = std::fflush(file) == 0 && ok;
  ok = fsync(fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

void CreateDirectoryIfMissing(const std::string& path)
{
  struct stat info
  {
  };
  if (stat(path.c_str(), &info) != 0) mkdir(path.c_str(), 0755);
}

} // namespace ferrolun2
