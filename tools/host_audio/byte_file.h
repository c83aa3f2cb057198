// Whole binary files, such as a saved state.
#pragma once

#include <string>
#include <vector>

namespace host_audio
{

/** Reads a whole file; throws RenderError when it cannot. */
std::vector<unsigned char> readBytes(const std::string& path);
/** Writes a whole file (beside the target, renamed over it); throws RenderError when it cannot. */
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace host_audio
