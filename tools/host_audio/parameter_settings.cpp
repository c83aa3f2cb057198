/*
 * Turns --param and --param-normalized text into settings and applies them through a
 * ParameterAccess. Each NAME=VALUE is split and checked. Its key is resolved to an id by name,
 * short name or number against the list the access reports. The value is then set either as shown
 * text or as a normalised number. Every failure becomes a RenderError whose message quotes the
 * text that failed.
 */
#include "host_audio/parameter_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace host_audio
{

namespace
{
bool sameName(const std::string& a, const std::string& b)
{
  // The four-iterator std::equal is false for strings of different length, so "Gain" matches
  // "gain" but not "gains".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}
} // namespace

std::pair<std::string, std::string> splitSetting(const std::string& text, const std::string& option)
{
  // Splitting at the last '=' lets a name contain '=' but not a value: "a=b=c" gives key "a=b" and
  // value "c".
  const auto equals = text.rfind('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == text.size())
    throw RenderError(option + " needs NAME=VALUE, got " + text);
  return {text.substr(0, equals), text.substr(equals + 1)};
}

ParameterSetting parseParameterSetting(const std::string& text, bool normalized)
{
  const std::string option = normalized ? "--param-normalized" : "--param";
  auto [key, value] = splitSetting(text, option);
  if (!normalized) return {std::move(key), std::move(value), std::nullopt};
  char* end = nullptr;
  const double number = std::strtod(value.c_str(), &end);
  // strtod must consume the whole value, and the negated range test also rejects NaN; "0.5"
  // passes, "0.5x" and "1.2" do not.
  if (*end != '\0' || !(number >= 0.0 && number <= 1.0))
    throw RenderError(option + " needs a number from 0 to 1, got " + value);
  return {std::move(key), std::move(value), number};
}

std::uint32_t findParameter(const std::vector<ParameterName>& parameters, const std::string& key)
{
  // Names are tried before numbers, so a key "3" picks a parameter named "3" even when another
  // parameter has id 3.
  for (const auto& p : parameters)
    if (sameName(p.name, key) || (!p.shortName.empty() && sameName(p.shortName, key))) return p.id;
  std::uint32_t id = 0;
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
  // A number counts only when the whole key parses and some parameter has that id.
  if (ec == std::errc{} && end == key.data() + key.size())
    for (const auto& p : parameters)
      if (p.id == id) return id;
  std::string known;
  for (const auto& p : parameters) known += "\n  " + std::to_string(p.id) + " \"" + p.name + "\"";
  throw RenderError("the plug-in has no parameter \"" + key + "\"; its parameters are:" + known);
}

RenderError refusedValue(const std::string& text, std::uint32_t id)
{
  return RenderError("the plug-in does not take \"" + text + "\" as a value of parameter " +
                     std::to_string(id));
}

std::vector<std::string> applyParameterSettings(ParameterAccess& access,
                                                const std::vector<ParameterSetting>& settings)
{
  std::vector<std::string> lines;
  if (settings.empty()) return lines;
  // The list is fetched once, and only when there is something to set.
  const auto names = access.names();
  for (const auto& setting : settings)
  {
    const auto id = findParameter(names, setting.key);
    if (setting.normalized)
      access.setNormalized(id, *setting.normalized);
    else if (!access.setShown(id, setting.value))
      throw refusedValue(setting.value, id);
    // The report shows the value read back after setting, so it reflects how the plug-in stored
    // it.
    lines.push_back(setting.key + " = " + access.shown(id));
  }
  return lines;
}

} // namespace host_audio
