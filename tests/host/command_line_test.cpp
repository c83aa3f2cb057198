/*
 * Tests the host's command-line layer, starting with the generic CommandOptions parser, which runs
 * each option's callback in argument order and returns the rest as positional arguments. The
 * render and editor parsers built on it join a host's own options to the shared ones and throw
 * RenderError with the exact message a user sees. It also checks when an editor session counts as
 * over, and how parameter settings are matched to a plug-in through a fake ParameterAccess whose
 * ids have gaps. ErrorOf turns a thrown RenderError into its message, so each failure case
 * compares one string.
 */
#include "host_audio/render_command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace
{
using namespace host_audio;

// The first and third strings appear in the usage line of the "needs a library" messages.
constexpr PluginArgument kPlugin{"ferrolun2-test", "library", "<library.so>"};

// The message a parse throws, or "" when it does not throw.
template <typename Parse>
std::string ErrorOf(Parse parse)
{
  // Only RenderError is caught; any other exception escapes and fails the test.
  try
  {
    parse();
  }
  catch (const RenderError& e)
  {
    return e.what();
  }
  return "";
}

TEST(HostCommandLine, OptionsApplyInOrderAndTheRestIsPositional)
{
  std::vector<std::string> seen;
  const auto options = CommandOptions("render")
                           .value("-o", [&](const std::string& v) { seen.push_back("o=" + v); })
                           .value("--param", [&](const std::string& v) { seen.push_back("param=" + v); })
                           .flag("--double", [&] { seen.push_back("double"); });
  // A value that looks like an option is still the value; "-" alone is an argument (standard input).
  const auto positional =
      options.parse({"lib.so", "--param", "-x=-20", "-", "--double", "-o", "--double", "--param", "b=1"});
  // -o takes the following "--double" as its value and --param takes "-x=-20", so only "lib.so"
  // and "-" are left as positional, while the lone "--double" still fires its flag.
  EXPECT_EQ(positional, (std::vector<std::string>{"lib.so", "-"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"param=-x=-20", "double", "o=--double", "param=b=1"}));

  EXPECT_EQ(ErrorOf([&] { options.parse({"lib.so", "--doubel"}); }), "unknown option for render: --doubel");
  EXPECT_EQ(ErrorOf([&] { options.parse({"-x"}); }), "unknown option for render: -x");
  EXPECT_EQ(ErrorOf([&] { options.parse({"lib.so", "-o"}); }), "-o needs a value");
}

TEST(HostCommandLine, RenderOptionsTakeEveryHostsSharedOptionsAndTheHostsOwn)
{
  bool own = false;
  const auto options =
      parseRenderOptions({"lib.so", "in.wav", "--output", "out.wav", "--sidechain", "key.wav", "--param",
                          "Target Level dB=-20 dB", "--param-normalized", "5=0.25", "--block", "64",
                          "--host-name", "Ardour", "--own"},
                         CommandOptions("render").flag("--own", [&] { own = true; }), kPlugin);
  // The host's own flag is accepted alongside the shared options.
  EXPECT_TRUE(own);
  EXPECT_EQ(options.plugin, "lib.so");
  EXPECT_EQ(options.input, "in.wav");
  EXPECT_EQ(options.output, "out.wav");
  EXPECT_EQ(options.sidechain, "key.wav");
  EXPECT_EQ(options.blockSize, 64);
  EXPECT_EQ(options.hostName, "Ardour");
  ASSERT_EQ(options.parameters.size(), 2u);
  // A --param setting is split at the "=" into a name, which may hold spaces, and a shown value
  // kept as text.
  EXPECT_EQ(options.parameters[0].key, "Target Level dB");
  EXPECT_EQ(options.parameters[0].value, "-20 dB");
  EXPECT_FALSE(options.parameters[0].normalized);
  EXPECT_EQ(options.parameters[1].key, "5");
  // normalized is empty for a shown value and holds the number given to --param-normalized.
  EXPECT_EQ(options.parameters[1].normalized, 0.25);

  const auto defaults =
      parseRenderOptions({"lib.so", "-o", "x.wav", "--channels", "1"}, CommandOptions("render"), kPlugin);
  // With no input file the built-in test signal is used, which is why --channels 1 is accepted;
  // block size and host name fall back to their defaults.
  EXPECT_EQ(defaults.input, "");
  EXPECT_EQ(defaults.output, "x.wav");
  EXPECT_EQ(defaults.blockSize, 512);
  EXPECT_EQ(defaults.hostName, kDefaultHostName);
  EXPECT_EQ(defaults.testSignalChannels, 1);
}

TEST(HostCommandLine, RenderOptionsRefuseWhatCannotBeRendered)
{
  const std::map<std::vector<std::string>, std::string> cases = {
      {{}, "render needs a library: ferrolun2-test render <library.so> [input.wav]"},
      {{"lib.so", "a.wav", "b.wav"}, "render takes a library and at most one input file, got b.wav"},
      {{"lib.so", "--block", "0"}, "--block must be from 1 to 65536"},
      {{"lib.so", "--block", "65537"}, "--block must be from 1 to 65536"},
      {{"lib.so", "--block", "64k"}, "--block needs a whole number, got 64k"},
      {{"lib.so", "--channels", "3"}, "--channels must be 1 or 2"},
      {{"lib.so", "in.wav", "--channels", "2"}, "--channels applies only to the built-in test signal"},
      {{"lib.so", "--param", "Attack ms"}, "--param needs NAME=VALUE, got Attack ms"},
      {{"lib.so", "--param", "=3"}, "--param needs NAME=VALUE, got =3"},
      {{"lib.so", "--param", "Attack ms="}, "--param needs NAME=VALUE, got Attack ms="},
      {{"lib.so", "--param-normalized", "Attack ms=1.5"},
       "--param-normalized needs a number from 0 to 1, got 1.5"},
      {{"lib.so", "--param-normalized", "Attack ms=nan"},
       "--param-normalized needs a number from 0 to 1, got nan"},
      {{"lib.so", "--param-normalized", "Attack ms=0.5x"},
       "--param-normalized needs a number from 0 to 1, got 0.5x"},
  };
  // Block sizes must be whole numbers from 1 to 65536, --channels takes 1 or 2 and only without an
  // input file, and a setting needs a non-empty name and value; normalized values outside 0 to 1,
  // NaN and trailing characters are refused.
  for (const auto& [args, message] : cases)
    EXPECT_EQ(ErrorOf([&] { parseRenderOptions(args, CommandOptions("render"), kPlugin); }), message)
        << ::testing::PrintToString(args);
}

TEST(HostCommandLine, EditorOptionsAndWhenTheSessionIsOver)
{
  const auto options = parseEditorOptions({"lib.so", "--seconds", "0.5", "--stop-file", "stop"},
                                          CommandOptions("editor"), kPlugin);
  EXPECT_EQ(options.plugin, "lib.so");
  EXPECT_EQ(options.seconds, 0.5);
  EXPECT_EQ(options.stopFile, "stop");
  EXPECT_EQ(ErrorOf(
                [] {
                  parseEditorOptions({"lib.so", "--seconds", "5s"}, CommandOptions("editor"), kPlugin);
                }),
            "--seconds needs a number, got 5s");
  EXPECT_EQ(ErrorOf([] { parseEditorOptions({}, CommandOptions("editor"), kPlugin); }),
            "editor needs a library: ferrolun2-test editor <library.so>");
  EXPECT_EQ(ErrorOf(
                [] {
                  parseEditorOptions({"a.so", "b.so"}, CommandOptions("editor"), kPlugin);
                }),
            "editor takes one library, got another: b.so");

  const auto now = std::chrono::steady_clock::now();
  EditorOptions session;
  // over takes the session's start time; with no limit and no stop file even an hour-old session
  // goes on.
  EXPECT_FALSE(session.over(now - std::chrono::hours(1))) << "without seconds or a stop file it runs on";
  session.seconds = 10.0;
  EXPECT_FALSE(session.over(now));
  // With a 10 s limit, a session started now is not over and one started 11 s ago is.
  EXPECT_TRUE(session.over(now - std::chrono::seconds(11)));
  session.seconds = -1.0;
  // The process id in the name keeps this file apart from those of tests run in other processes.
  session.stopFile =
      (std::filesystem::temp_directory_path() / ("editor-stop-" + std::to_string(getpid()))).string();
  EXPECT_FALSE(session.over(now));
  std::ofstream(session.stopFile).put('\n');
  EXPECT_TRUE(session.over(now));
  std::filesystem::remove(session.stopFile);
}

// A plug-in with three parameters that takes shown values as whole decibels only.
class FakeParameters final : public ParameterAccess
{
public:
  std::vector<ParameterName> names() override
  {
    // Ids 0, 7 and 9 have gaps, so numbers can be checked as ids rather than as positions; only 7
    // has a short name.
    return {{0, "GUI Scale", ""}, {7, "Target Level dB", "Target"}, {9, "Output Gain dB", ""}};
  }
  bool setShown(std::uint32_t id, const std::string& text) override
  {
    // Text holding anything other than digits and "-" is refused, so "loud" fails while "-20"
    // passes.
    if (text.find_first_not_of("-0123456789") != std::string::npos) return false;
    values[id] = "shown " + text;
    return true;
  }
  void setNormalized(std::uint32_t id, double value) override
  {
    values[id] = "normalized " + std::to_string(value);
  }
  std::string shown(std::uint32_t id) override { return values[id]; }

  std::map<std::uint32_t, std::string> values;
};

TEST(HostCommandLine, ParameterSettingsFindTheirParameterByNameOrNumber)
{
  FakeParameters plugin;
  // Names match regardless of case, against the full name or the short one, and "9" is read as an
  // id; both name settings land on id 7, which leaves two stored values.
  const auto lines = applyParameterSettings(
      plugin, {{"target level db", "-20", std::nullopt}, {"9", "0.5", 0.5}, {"TARGET", "-18", std::nullopt}});
  EXPECT_EQ(lines, (std::vector<std::string>{"target level db = shown -20", "9 = normalized 0.500000",
                                             "TARGET = shown -18"}));
  EXPECT_EQ(plugin.values.size(), 2u);

  EXPECT_EQ(ErrorOf(
                [&] {
                  applyParameterSettings(plugin, {{"Target Level dB", "loud", std::nullopt}});
                }),
            "the plug-in does not take \"loud\" as a value of parameter 7");
  // Numbers are ids, not positions in the list.
  EXPECT_EQ(
      ErrorOf(
          [&] {
            // No parameter has id 2 even though the list has three entries, and the message lists
            // every id with its name.
            applyParameterSettings(plugin, {{"2", "0.5", 0.5}});
          }),
      "the plug-in has no parameter \"2\"; its parameters are:\n  0 \"GUI Scale\"\n  7 \"Target Level dB\"\n"
      "  9 \"Output Gain dB\"");
  EXPECT_NE(ErrorOf(
                [&] {
                  applyParameterSettings(plugin, {{"", "1", std::nullopt}});
                }),
            "")
      << "an empty short name matches no key";
}

} // namespace
