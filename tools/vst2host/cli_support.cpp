/*
 * Shared steps of the subcommands, each turning a failure into an Error with a message for the
 * user. loadEffect opens the library, creates the effect through the library's main entry and
 * sends effOpen. The chunk helpers move state between an effect and a file.
 */
#include "vst2host/cli_support.h"

#include "host_audio/byte_file.h"

namespace vst2host::cli
{

Loaded loadEffect(const std::string& path, Host& host)
{
  std::string error;
  Loaded loaded;
  loaded.library = Library::open(path, error);
  if (!loaded.library) throw Error("cannot load " + path + ": " + error);
  // A null entry makes create use the library's main entry.
  loaded.effect = Effect::create(loaded.library, nullptr, host, error);
  if (!loaded.effect) throw Error("cannot create the effect of " + path + ": " + error);
  loaded.effect->open();
  return loaded;
}

void loadChunk(Effect& effect, const std::string& path)
{
  const auto bytes = host_audio::readBytes(path);
  if (!effect.setChunk(bytes)) throw Error("the effect refused the chunk in " + path);
}

std::size_t saveChunk(Effect& effect, const std::string& path)
{
  const auto bytes = effect.getChunk();
  if (bytes.empty()) throw Error("the effect gave no chunk");
  host_audio::writeBytes(path, bytes);
  return bytes.size();
}

std::string fourCharacters(int32_t code)
{
  std::string text;
  // The most significant byte comes first; for example, 0x41424300 gives "ABC?", since 0 is not
  // printable.
  for (int shift = 24; shift >= 0; shift -= 8)
  {
    const auto c = static_cast<char>((static_cast<uint32_t>(code) >> shift) & 0xFF);
    text += (c >= 32 && c < 127) ? c : '?';
  }
  return text;
}

} // namespace vst2host::cli
