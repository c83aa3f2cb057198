/*
 * Reads and writes whole binary files and reports failures as RenderError. Writes go to a sibling
 * file with ".part" appended, which is renamed over the target, so a failed write leaves the old
 * target in place and no leftover file.
 */
#include "host_audio/byte_file.h"

#include "host_audio/render_error.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace host_audio
{

std::vector<unsigned char> readBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RenderError("cannot read " + path);
  // The extra parentheses keep this a variable definition rather than a function declaration.
  // istreambuf_iterator reads the bytes unformatted, whitespace included.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw RenderError("cannot read " + path);
  return bytes;
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out)
    {
      std::remove(temporary.c_str());
      throw RenderError("cannot write " + path);
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0)
  {
    std::remove(temporary.c_str());
    throw RenderError("cannot write " + path);
  }
}

} // namespace host_audio
