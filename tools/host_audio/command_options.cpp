/*
 * Parses subcommand arguments. CommandOptions collects named options with callbacks, and parse()
 * applies them in the order it meets them and returns the remaining arguments. Helpers turn
 * positional and option texts into a plug-in name or numbers, throwing RenderError on bad input.
 * parseEditorOptions adds the options that editor commands share to a host's own set.
 */
#include "host_audio/command_options.h"

#include "host_audio/render.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace host_audio
{

CommandOptions& CommandOptions::value(std::string name, std::function<void(const std::string&)> take)
{
  options_.push_back({std::move(name), std::move(take), nullptr});
  return *this;
}

CommandOptions& CommandOptions::flag(std::string name, std::function<void()> set)
{
  options_.push_back({std::move(name), nullptr, std::move(set)});
  return *this;
}

std::vector<std::string> CommandOptions::parse(const std::vector<std::string>& args) const
{
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i)
  {
    const auto& arg = args[i];
    if (!arg.starts_with("-") || arg == "-")
    {
      positional.push_back(arg);
      continue;
    }
    const Option* option = nullptr;
    // There is no break, so when two options share a name the one registered last wins.
    for (const auto& o : options_)
      if (o.name == arg) option = &o;
    if (!option) throw RenderError("unknown option for " + command_ + ": " + arg);
    if (!option->take)
    {
      option->set();
      continue;
    }
    // The next argument is always taken as the value, even if it starts with "-", so "--gain -3"
    // passes "-3".
    if (++i == args.size()) throw RenderError(arg + " needs a value");
    option->take(args[i]);
  }
  return positional;
}

std::string onlyPlugin(const std::vector<std::string>& positional, const std::string& command,
                       const PluginArgument& plugin)
{
  const std::string noun(plugin.noun);
  if (positional.empty())
    throw RenderError(command + " needs a " + noun + ": " + std::string(plugin.program) + " " + command +
                      " " + std::string(plugin.placeholder));
  if (positional.size() > 1)
    throw RenderError(command + " takes one " + noun + ", got another: " + positional[1]);
  return positional.front();
}

int parseWholeNumber(const std::string& text, const std::string& option)
{
  int value = 0;
  // from_chars rejects leading whitespace, a plus sign, trailing text and values outside int, so
  // "12x" and "99999999999" both throw.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size())
    throw RenderError(option + " needs a whole number, got " + text);
  return value;
}

double parseNumber(const std::string& text, const std::string& option)
{
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The empty check is needed because strtod stops at once on "" and leaves end on the terminator.
  // strtod does accept leading spaces, so " 1.5" passes.
  if (text.empty() || *end != '\0') throw RenderError(option + " needs a number, got " + text);
  return value;
}

bool EditorOptions::over(std::chrono::steady_clock::time_point start) const
{
  const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A negative seconds value, the default, never ends a session by time. The stop file is looked
  // up anew on each call.
  return (seconds >= 0.0 && elapsed >= seconds) || (!stopFile.empty() && std::filesystem::exists(stopFile));
}

EditorOptions parseEditorOptions(const std::vector<std::string>& args, CommandOptions own,
                                 const PluginArgument& plugin)
{
  EditorOptions options;
  // The shared options are registered after the host's own, so they win on a name clash. Capturing
  // `options` by reference works because `own` is parsed and discarded before this function
  // returns.
  own.value("--host-name", [&](const std::string& v) { options.hostName = v; })
      .value("--seconds", [&](const std::string& v) { options.seconds = parseNumber(v, "--seconds"); })
      .value("--stop-file", [&](const std::string& v) { options.stopFile = v; });
  options.plugin = onlyPlugin(own.parse(args), own.command(), plugin);
  return options;
}

} // namespace host_audio
