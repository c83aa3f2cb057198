#include "presets/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrolun2
{

int OpenRegularFile(const std::string& path, long maxBytes)
{
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat info
  {
  };
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes)
  {
    close(fd);
    return -1;
  }
  return fd;
}

bool ReadFileWhole(const std::string& path, std::string& text, long maxBytes)
{
  const int fd = OpenRegularFile(path, maxBytes);
  if (fd < 0) return false;
  text.clear();
  char buffer[16384];
  bool ok = true;
  while (true)
  {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0)
    {
      ok = got == 0;
      break;
    }
    // The file may have grown since it was opened.
    if (long(text.size()) + got > maxBytes)
    {
      ok = false;
      break;
    }
    text.append(buffer, size_t(got));
  }
  close(fd);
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
