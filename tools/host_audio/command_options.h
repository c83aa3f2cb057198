// The options of a host's subcommands: each with a value or a flag, the rest positional; and what the
// editor commands of every host take.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host_audio
{

inline constexpr const char* kDefaultHostName = "Ferrolun2 Host";

/** How a host names the plug-in it takes, for its messages: "ferrolun2-vst2host", "library", "<library.so>".
 */
struct PluginArgument
{
  std::string_view program;
  std::string_view noun;
  std::string_view placeholder;
};

/** The options one subcommand knows. Errors are thrown as RenderError. */
class CommandOptions
{
public:
  explicit CommandOptions(std::string command) : command_(std::move(command)) {}

  const std::string& command() const { return command_; }
  /** An option with a value ("--block 512"), handed to `take`. */
  CommandOptions& value(std::string name, std::function<void(const std::string&)> take);
  /** An option without a value ("--double"). */
  CommandOptions& flag(std::string name, std::function<void()> set);
  /**
   * Applies the options in `args` in their order and returns the other arguments. Anything that starts
   * with "-" but "-" alone is an option; an unknown one or a missing value throws.
   */
  std::vector<std::string> parse(const std::vector<std::string>& args) const;

private:
  struct Option
  {
    std::string name;
    std::function<void(const std::string&)> take; // null for a flag
    std::function<void()> set;
  };

  std::string command_;
  std::vector<Option> options_;
};

/** The plug-in named by a command's only positional argument; throws when there is none or more. */
std::string onlyPlugin(const std::vector<std::string>& positional, const std::string& command,
                       const PluginArgument& plugin);

/** A whole number given to `option`; throws RenderError otherwise. */
int parseWholeNumber(const std::string& text, const std::string& option);
/** A number given to `option` ("2", "1.5"); throws RenderError otherwise. */
double parseNumber(const std::string& text, const std::string& option);

/** What the editor commands take besides their own options. */
struct EditorOptions
{
  std::string plugin;
  std::string hostName = kDefaultHostName;
  double seconds = -1.0; // run until told to stop
  std::string stopFile;

  /** Whether a session that began at `start` is to end: its seconds are up or its stop file exists. */
  bool over(std::chrono::steady_clock::time_point start) const;
};
/** Parses an editor command's arguments; `own` holds the host's own options. */
EditorOptions parseEditorOptions(const std::vector<std::string>& args, CommandOptions own,
                                 const PluginArgument& plugin);

} // namespace host_audio
