/*
 * Reads and writes whole files with POSIX calls and turns each failure into a FileError a caller
 * can show the user. ReadFileWhole opens through OpenRegularFile, which refuses anything but a
 * regular file within a size cap, then reads in 16 KiB chunks and enforces the cap again as it
 * goes. WriteFileWhole writes into a temporary file beside the target, flushes and syncs it, and
 * renames it over the target only when every step succeeded. Each function sets *error only when a
 * pointer is given.
 */
#include "presets/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrolun2
{

namespace
{

void Report(FileError* error, FileError what)
{
  if (error) *error = what;
}

// Maps the errno of a failed write step to a user-facing reason: EROFS becomes kNoPermission,
// EDQUOT kDiskFull, and any code not listed becomes kNotWritten.
FileError WriteError(int code)
{
  switch (code)
  {
  case ENOSPC:
  case EDQUOT:
    return FileError::kDiskFull;
  case EACCES:
  case EPERM:
  case EROFS:
    return FileError::kNoPermission;
  case ENOENT:
  case ENOTDIR:
    return FileError::kNoFolder;
  default:
    return FileError::kNotWritten;
  }
}

} // namespace

int OpenRegularFile(const std::string& path, long maxBytes, FileError* error)
{
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
  {
    Report(error, FileError::kNotReadable);
    return -1;
  }
  struct stat info
  {
  };
  // When fstat itself fails, info stays zero-initialized, so S_ISREG is false and the reason
  // reported is kNotReadable rather than kTooLarge.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes)
  {
    const bool regular = S_ISREG(info.st_mode);
    close(fd);
    Report(error, regular && info.st_size > maxBytes ? FileError::kTooLarge : FileError::kNotReadable);
    return -1;
  }
  Report(error, FileError::kNone);
  return fd;
}

bool ReadFileWhole(const std::string& path, std::string& text, long maxBytes, FileError* error)
{
  const int fd = OpenRegularFile(path, maxBytes, error);
  if (fd < 0) return false;
  text.clear();
  char buffer[16384];
  FileError result = FileError::kNone;
  while (true)
  {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is retried.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0)
    {
      // A return of 0 is the end of the file and leaves the result at kNone; only a real error
      // marks the read as failed.
      if (got < 0) result = FileError::kNotReadable;
      break;
    }
    // The file may have grown since it was opened.
    if (long(text.size()) + got > maxBytes)
    {
      result = FileError::kTooLarge;
      break;
    }
    text.append(buffer, size_t(got));
  }
  close(fd);
  Report(error, result);
  return result == FileError::kNone;
}

bool WriteFileWhole(const std::string& path, const std::string& text, FileError* error)
{
  std::string temporary = path + ".XXXXXX";
  // mkstemp replaces the six X characters and creates the file in the target's folder, so the
  // later rename stays within one file system.
  const int fd = mkstemp(temporary.data());
  if (fd < 0)
  {
    Report(error, WriteError(errno));
    return false;
  }
  // The file gets the permissions of an ordinary document, not the private ones of a temporary file.
  fchmod(fd, 0644);
  std::FILE* file = fdopen(fd, "wb");
  if (!file)
  {
    const int code = errno;
    close(fd);
    unlink(temporary.c_str());
    Report(error, WriteError(code));
    return false;
  }
  // A step that fails without setting errno is still counted, as EIO.
  int failure = 0; // errno of the first step that failed
  const auto check = [&failure](bool ok)
  {
    if (!ok && failure == 0) failure = errno != 0 ? errno : EIO;
  };
  // errno is cleared first so a stale value from an earlier call is not taken as the cause of a
  // failure here.
  errno = 0;
  check(std::fwrite(text.data(), 1, text.size(), file) == text.size());
  check(std::fflush(file) == 0);
  // The data reaches the disk before the rename, so the target name never points at a partly
  // written file.
  check(fsync(fileno(file)) == 0);
  check(std::fclose(file) == 0);
  // The rename runs only when every write step succeeded; otherwise the temporary file is removed
  // and the old target stays.
  if (failure == 0) check(std::rename(temporary.c_str(), path.c_str()) == 0);
  if (failure != 0)
  {
    unlink(temporary.c_str());
    Report(error, WriteError(failure));
    return false;
  }
  Report(error, FileError::kNone);
  return true;
}

void CreateDirectoryIfMissing(const std::string& path)
{
  struct stat info
  {
  };
  // Only the last path component is made; when mkdir fails nothing is reported.
  if (stat(path.c_str(), &info) != 0) mkdir(path.c_str(), 0755);
}

} // namespace ferrolun2
