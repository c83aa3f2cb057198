#pragma once

#include <string>

namespace ferrolun2
{

/** The largest preset file read: far above any preset, far below what would strain memory. */
inline constexpr long kMaxPresetFileBytes = 4 * 1024 * 1024;

/** Reads a whole file of at most kMaxPresetFileBytes; false when it cannot be read or is larger. */
bool ReadFileWhole(const std::string& path, std::string& text);

/**
 * Writes a file whole or not at all: into a temporary file beside it, renamed over the target once
 * everything was written. A failure leaves the target as it was and no temporary file behind.
 */
bool WriteFileWhole(const std::string& path, const std::string& text);

/** Creates a folder (its last component only) when nothing exists at that path. */
void CreateDirectoryIfMissing(const std::string& path);

} // namespace ferrolun2
