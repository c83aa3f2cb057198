#pragma once

#include <string>

namespace ferrolun2
{

/** The largest preset file read: far above any preset, far below what would strain memory. */
inline constexpr long kMaxPresetFileBytes = 4 * 1024 * 1024;
/** The largest plugin.ini read: it holds one short line. */
inline constexpr long kMaxSettingsFileBytes = 64 * 1024;

/** Why a file was not read or written, for a message to the user. */
enum class FileError
{
  kNone,
  kNotReadable,  ///< missing, not a regular file, not permitted, or a read error
  kTooLarge,     ///< larger than the reader takes
  kNotAccepted,  ///< read, but its content was refused
  kNoFolder,     ///< the folder to write into does not exist
  kNoPermission, ///< writing is not permitted (also a read-only file system)
  kDiskFull,     ///< no space left (also a quota)
  kNotWritten,   ///< any other write failure
};

/**
 * Opens a file for reading when it is a regular file of at most maxBytes, else -1 (and, when error is
 * given, why). The open does not wait (a FIFO or a device at the path is refused, never read), and
 * the check is made on what was opened, so the file cannot be swapped between the two.
 */
int OpenRegularFile(const std::string& path, long maxBytes, FileError* error = nullptr);

/** Reads a whole regular file of at most maxBytes; false when it cannot be read or is larger. */
bool ReadFileWhole(const std::string& path, std::string& text, long maxBytes = kMaxPresetFileBytes,
                   FileError* error = nullptr);

/**
 * Writes a file whole or not at all: into a temporary file beside it, renamed over the target once
 * everything was written. A failure leaves the target as it was and no temporary file behind.
 */
bool WriteFileWhole(const std::string& path, const std::string& text, FileError* error = nullptr);

/** Creates a folder (its last component only) when nothing exists at that path. */
void CreateDirectoryIfMissing(const std::string& path);

} // namespace ferrolun2
