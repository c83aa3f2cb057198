#pragma once

// One table of hostile and unusual inputs, each with what the plug-in makes of it wherever it can
// arrive: as a host's state (VST3 setState, VST2 effSetChunk), as a preset file (Load preset, the
// user-preset rescan, default.kvp at creation) and as plugin.ini. Every text that is taken sets
// "Attack ms" to 55; one that is refused changes nothing, and no input may block or crash.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ferrolun2::test
{

struct HostileInput
{
  const char* name;
  std::string bytes;
  bool state;        // a host's state holding these bytes as its text is applied
  bool presetFile;   // a preset file of these bytes loads (and is listed as a user preset)
  bool settings;     // as plugin.ini it turns the editor off (HasUI=0)
  bool fifo = false; // the file is a FIFO instead (not a state); the bytes are not used
};

inline void PrintTo(const HostileInput& input, std::ostream* os)
{
  *os << input.name;
}

inline std::string PresetTree(const std::string& presetName = "Mine", const std::string& paramAttributes = "",
                              const std::string& paramContent = "", const std::string& afterParam = "")
{
  return "<PresetXMLTree version=\"1\"><PluginVendor>Korvel</PluginVendor><PluginName>Ferrolun2</PluginName>"
         "<PluginVersion>v2.0.19</PluginVersion><Preset name=\"" +
         presetName + "\"><Parameter><Param name=\"Attack ms\" val=\"55\"" + paramAttributes +
         (paramContent.empty() ? " />" : ">" + paramContent + "</Param>") + afterParam +
         "</Parameter></Preset></PresetXMLTree>\n";
}

inline std::string Declared(const std::string& tree)
{
  return "<?xml version=\"1.0\" ?>\n" + tree;
}

/** Elements nested `levels` deep, to go inside a Param, which is itself four levels deep. */
inline std::string Nested(int levels)
{
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<a>";
  for (int i = 0; i < levels; ++i) text += "</a>";
  return text;
}

/** Attributes beside a Param's name and val. */
inline std::string Attributes(int count)
{
  std::string text;
  for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  return text;
}

inline std::string Repeated(const std::string& piece, int count)
{
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

inline const std::vector<HostileInput>& HostileInputs()
{
  // Nesting and attributes per element are allowed up to 64; a preset nests 4 deep and gives an
  // element 2.
  static const std::vector<HostileInput> inputs{
      {"APresetAsSaved", Declared(PresetTree()), true, true, false},
      {"AByteOrderMarkFirst", "\xEF\xBB\xBF" + Declared(PresetTree()), true, true, false},
      {"AWindowsCodePageName", Declared(PresetTree("Caf\xE9")), true, true, false},
      {"QuotesAndTagsInADeclarationCommentInstructionAndDoctype",
       "<?xml version=\"1.0\" encoding='>' ?><!-- \"<a><a>\" '<a>' --><?pi x='<a' \"<a\" ?>"
       "<!DOCTYPE x \"<a\" '<a' [<a]>" +
           PresetTree(),
       true, true, false},
      {"TagsInCDataAndInAnAttribute",
       Declared(PresetTree("Mine", " x=\"<a><a>'\" y='\"<a>'", "<![CDATA[<a><a>\"]]>")), true, true, false},
      {"NestingAtTheLimit", Declared(PresetTree("Mine", "", Nested(60))), true, true, false},
      {"NestingOneLevelDeeper", Declared(PresetTree("Mine", "", Nested(61))), false, false, false},
      {"ClosingTagsAtTheTopAheadOfDeeperNesting",
       Repeated("</a>", 70) + Declared(PresetTree("Mine", "", Nested(61))), false, false, false},
      {"AttributesAtTheLimit", Declared(PresetTree("Mine", Attributes(62))), true, true, false},
      {"OneAttributeMore", Declared(PresetTree("Mine", Attributes(63))), false, false, false},
      // The declared tree is 15 nodes and attributes; 16384 are allowed.
      {"NodesAtTheLimit", Declared(PresetTree("Mine", "", Repeated("<a/>", 16369))), true, true, false},
      {"OneNodeMore", Declared(PresetTree("Mine", "", Repeated("<a/>", 16370))), false, false, false},
      {"TheSameAttributeTwice", Declared(PresetTree("Mine", " val=\"56\"")), false, false, false},
      {"CharacterReferences", Declared(PresetTree("&#233;&#xE9;&amp;&quot;")), true, true, false},
      // TinyXML would take everything up to the next ';' as one character: the second Param.
      {"ACharacterReferenceReachingIntoTheNextElement",
       Declared(PresetTree("Mine", "", "",
                           "<Param name=\"Release ms\" val=\"&#\" /><Param name=\"Idle\" val=\"#5;\" />")),
       false, false, false},
      // TinyXML ends a processing instruction at its first '>', quoted or not: text is left at the top.
      {"AnInstructionWithAQuotedAngle", "<?pi x=\">\" ?>" + PresetTree(), false, false, false},
      {"AForeignElementAfterAParam", Declared(PresetTree("Mine", "", "", "<Comment />")), false, false,
       false},
      {"AnUnclosedRoot", Declared(PresetTree()).substr(0, Declared(PresetTree()).rfind("</PresetXMLTree>")),
       false, false, false},
      {"AZeroByteAfterTheTree", Declared(PresetTree()) + std::string(1, '\0') + "<<<<", true, true, false},
      {"NotXml", "HasUI=0\n", false, false, true},
      {"SettingsAfterAByteOrderMark", "\xEF\xBB\xBFHasUI=0\n", false, false, true},
      {"SettingsWithCarriageReturnLineEnds", "Other=1\rHasUI=0\r", false, false, true},
      {"LargerThanTheStateCap", Declared(PresetTree()) + std::string(1024 * 1024, ' '), false, true, false},
      {"LargerThanThePresetFileCap", Declared(PresetTree()) + std::string(4 * 1024 * 1024, ' '), false, false,
       false},
      {"LargerThanTheSettingsCap", "HasUI=0\n" + std::string(64 * 1024, '\n'), false, false, false},
      {"AFifo", "", false, false, false, true},
  };
  return inputs;
}

/**
 * States whose header words say something other than what they hold, each around a preset text that
 * would be taken: a size word (the outer one at offset 4, the inner one at 20) set to a value, or moved
 * by a value from what the writer put there. Sizes that do not hold what they cover are refused, those
 * that lie low as those that lie high.
 */
struct StateHeaderShape
{
  const char* name;
  int at;             // 4: the outer size, 20: the inner size
  std::int32_t value; // the size written there
  bool relative;      // the value is added to the size the writer gave
  bool applied;
};

inline void PrintTo(const StateHeaderShape& shape, std::ostream* os)
{
  *os << shape.name;
}

inline const std::vector<StateHeaderShape>& StateHeaderShapes()
{
  static const std::vector<StateHeaderShape> shapes{
      {"AsWritten", 4, 0, true, true},
      {"OuterSize0", 4, 0, false, false},
      {"OuterSize4", 4, 4, false, false},
      {"OuterSize23", 4, 23, false, false},
      {"OuterSizeTooSmallForTheInnerSpan", 4, -2, true, false},
      {"OuterSizeBeyondTheEnd", 4, 2, true, false},
      {"InnerSizeMinus5", 20, -5, false, false},
      {"InnerSize7", 20, 7, false, false},
      {"InnerSize8LeavesNoRoomForTheText", 20, 8, false, false},
      {"InnerSizeOneShortOfTheText", 20, -1, true, false},
      {"InnerSizeBeyondTheOuterSpan", 20, 2, true, false},
  };
  return shapes;
}

/** A state's bytes with one size word changed as a shape says. */
inline std::vector<std::uint8_t> Reshaped(std::vector<std::uint8_t> state, const StateHeaderShape& shape)
{
  std::int32_t word = 0;
  std::memcpy(&word, state.data() + shape.at, sizeof word);
  word = shape.relative ? word + shape.value : shape.value;
  std::memcpy(state.data() + shape.at, &word, sizeof word);
  return state;
}

/** Puts an input at a path: its bytes, or a FIFO. */
inline void Place(const HostileInput& input, const std::filesystem::path& path)
{
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::remove(path);
  if (input.fifo)
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
  else
    std::ofstream(path, std::ios::binary) << input.bytes;
}

/**
 * Runs a call that reads the file at a path, which must not wait for it. Should it wait on a FIFO
 * anyway, the test fails instead of hanging: the FIFO's other end is opened, which lets it go on.
 */
template <typename Call>
auto WithoutWaiting(const std::filesystem::path& path, Call call)
{
  auto done = std::async(std::launch::async, call);
  if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
  {
    ADD_FAILURE() << "waited for " << path;
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
  }
  return done.get();
}

} // namespace ferrolun2::test
