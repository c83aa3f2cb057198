#include "vst2host/cli_support.h"

#include <fstream>
#include <iterator>

namespace vst2host::cli
{

Loaded loadEffect(const std::string& path, Host& host)
{
  std::string error;
  Loaded loaded;
  loaded.library = Library::open(path, error);
  if (!loaded.library) throw Error("cannot load " + path + ": " + error);
  loaded.effect = Effect::create(loaded.library, nullptr, host, error);
  if (!loaded.effect) throw Error("cannot create the effect of " + path + ": " + error);
  loaded.effect->open();
  return loaded;
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("cannot open " + path.string());
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw Error("cannot read " + path.string());
  return bytes;
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw Error("cannot write " + path.string());
}

void loadChunk(Effect& effect, const std::string& path)
{
  const auto bytes = readFile(path);
  if (!effect.setChunk(bytes)) throw Error("the effect refused the chunk in " + path);
}

std::size_t saveChunk(Effect& effect, const std::string& path)
{
  const auto bytes = effect.getChunk();
  if (bytes.empty()) throw Error("the effect gave no chunk");
  writeFile(path, bytes);
  return bytes.size();
}

std::vector<std::string> applyParameters(Effect& effect,
                                         const std::vector<host_audio::ParameterSetting>& settings)
{
  std::vector<std::string> lines;
  for (const auto& setting : settings)
  {
    const auto index = effect.findParameter(setting.key);
    if (!index)
    {
      std::string known;
      for (const auto& p : effect.parameters())
        known += "\n  " + std::to_string(p.index) + " \"" + p.name + "\"";
      throw Error("the plug-in has no parameter \"" + setting.key + "\"; its parameters are:" + known);
    }
    effect.setParameter(*index, static_cast<float>(setting.value));
    const auto p = effect.parameter(*index);
    lines.push_back(
        setting.key + " = " + std::to_string(setting.value) +
        (p.display.empty() ? "" : " (" + p.display + (p.label.empty() ? "" : " " + p.label) + ")"));
  }
  return lines;
}

std::string fourCharacters(int32_t code)
{
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8)
  {
    const auto c = static_cast<char>((static_cast<uint32_t>(code) >> shift) & 0xFF);
    text += (c >= 32 && c < 127) ? c : '?';
  }
  return text;
}

} // namespace vst2host::cli
