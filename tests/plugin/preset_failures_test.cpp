// A preset file that cannot be loaded or saved is said in the editor: which file, and why.
#include "editor_fixture.h"

#include "framework/graphics/message_box_control.h"
#include "presets/preset_messages.h"

#include <filesystem>
#include <fstream>

namespace ferrolun2::test
{
namespace
{

namespace fs = std::filesystem;

// One expected message: the action and file that failed, the error, and the caption and text the
// editor must show for them; `what` names the case.
struct MessageCase
{
  const char* what;
  PresetFileAction action;
  std::string path;
  FileError error;
  std::string caption;
  std::string text;
};

// Makes gtest print a failing case by its `what` alone instead of dumping every field.
void PrintTo(const MessageCase& c, std::ostream* os)
{
  *os << c.what;
}

// Concatenates `piece` `count` times; a count of zero or less gives an empty string.
std::string Repeated(const std::string& piece, int count)
{
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// Appended only to the texts of the save actions ("Save preset" and "Save as default"); the load
// cases end at their folder line.
const std::string kKept = "\nAn existing file of that name was left as it was.";

// "OtherWriteError" has a bare file name, so its text has no Folder line, and "TooLarge" sits at
// the root, so its folder is "/". In "LongNamesKeepTheirEnds" the 100-letter name with ".kvp"
// becomes 28 letters, "...", then the last 24 letters and ".kvp", which is 59 characters. The
// 70-letter folder becomes "/", 27 letters, "..." and 28 letters, also 59. In "BytesThatAreNoText"
// each path byte that cannot be read as text becomes the same three-byte sequence, in the name and
// in the folder.
const MessageCase kMessages[] = {
    {"NotReadable", PresetFileAction::kLoad, "/home/u/Vocal.kvp", FileError::kNotReadable, "Load preset",
     "Could not load \"Vocal.kvp\".\nThe file cannot be read.\nFolder: /home/u"},
    {"NotAPreset", PresetFileAction::kLoad, "/home/u/Vocal.kvp", FileError::kNotAccepted, "Load preset",
     "Could not load \"Vocal.kvp\".\nThe file is not a preset of Ferrolun2.\nFolder: /home/u"},
    {"TooLarge", PresetFileAction::kLoad, "/Vocal.kvp", FileError::kTooLarge, "Load preset",
     "Could not load \"Vocal.kvp\".\nThe file is too large to be a preset.\nFolder: /"},
    {"DiskFull", PresetFileAction::kSave, "/home/u/Vocal.kvp", FileError::kDiskFull, "Save preset",
     "Could not save \"Vocal.kvp\".\nThe disk is full.\nFolder: /home/u" + kKept},
    {"NoPermission", PresetFileAction::kSaveAsDefault, "/home/u/VST3/default.kvp", FileError::kNoPermission,
     "Save as default",
     "Could not save \"default.kvp\".\nThere is no permission to write there.\nFolder: /home/u/VST3" + kKept},
    {"NoFolder", PresetFileAction::kSave, "/gone/Vocal.kvp", FileError::kNoFolder, "Save preset",
     "Could not save \"Vocal.kvp\".\nIts folder does not exist.\nFolder: /gone" + kKept},
    {"OtherWriteError", PresetFileAction::kSave, "Vocal.kvp", FileError::kNotWritten, "Save preset",
     "Could not save \"Vocal.kvp\".\nThe file could not be written." + kKept},
    {"LongNamesKeepTheirEnds", PresetFileAction::kLoad,
     "/" + Repeated("ö", 70) + "/" + Repeated("é", 100) + ".kvp", FileError::kNotAccepted, "Load preset",
     "Could not load \"" + Repeated("é", 28) + "..." + Repeated("é", 24) +
         ".kvp\".\nThe file is not a preset of Ferrolun2.\nFolder: /" + Repeated("ö", 27) + "..." +
         Repeated("ö", 28)},
    {"BytesThatAreNoText", PresetFileAction::kLoad, "/x\xFF/\xE9t\xE9.kvp", FileError::kNotAccepted,
     "Load preset",
     "Could not load \"\xEF\xBF\xBDt\xEF\xBF\xBD.kvp\".\nThe file is not a preset of Ferrolun2.\nFolder: "
     "/x\xEF\xBF\xBD"},
};

// An empty fixture: the cases need no plugin or editor, only DescribePresetFailure.
class PresetFailureMessages : public ::testing::TestWithParam<MessageCase>
{
};

TEST_P(PresetFailureMessages, NameTheFileItsFolderAndWhyInPlainWords)
{
  const MessageCase& c = GetParam();
  // The plugin name is passed in, which is why the kNotAccepted texts read "not a preset of
  // Ferrolun2".
  const PresetFileMessage message = DescribePresetFailure(c.action, c.path, c.error, "Ferrolun2");
  EXPECT_EQ(message.caption, c.caption);
  EXPECT_EQ(message.text, c.text);
}

// Test names come from `what`, so each must be unique and made of letters, digits and underscores,
// as gtest requires of generated names.
INSTANTIATE_TEST_SUITE_P(Messages, PresetFailureMessages, ::testing::ValuesIn(kMessages),
                         [](const auto& p) { return std::string(p.param.what); });

/** The preset menu's file commands, run from the editor as the user runs them. */
class PresetFailures : public EditorFixture
{
protected:
  // Where the refused files are placed and where the dialog answers point; plugin and g come from
  // EditorFixture.
  fs::path DataFolder() const { return plugin->mDataFolder.Get(); }
  // Dereferences the graphics context's message box control; the tests assert IsShown before they
  // read its caption or text.
  iplug::igraphics::IMessageBoxControl& Box() { return *g->GetMessageBoxControl(); }
  /** Picks an item of the preset menu: 2 "Load preset ...", 5 "Save preset ...", 6 "Save as default". */
  void Run(int item)
  {
    // The point inside the preset bar that opens its menu; the 200 tick lets the popup open before
    // Pick chooses from panel 0.
    Click(300, 25);
    Tick(200);
    // An ASSERT here ends only Run, not the calling test, so the checks after Run still run and
    // fail on their own.
    ASSERT_TRUE(Popup().IsOpen());
    Pick(0, item);
  }
  // The plugin's whole state as bytes, so a refused load can be shown to have changed nothing by
  // comparing before and after.
  std::vector<std::uint8_t> State()
  {
    iplug::IChunkBuffer chunk;
    plugin->WriteStateChunk(chunk);
    return {chunk.GetData(), chunk.GetData() + chunk.Size()};
  }
};

// One way for "Load preset ..." to be refused: `place` creates the file at the given path, or
// leaves it absent, and `reason` is the line the message must give after the file name.
struct RefusedFile
{
  const char* what;
  const char* name;
  void (*place)(const fs::path& path);
  const char* reason;
};

void PrintTo(const RefusedFile& c, std::ostream* os)
{
  *os << c.what;
}

// "Missing" places nothing and "AFolder" puts a directory where the file should be; both must read
// as not readable.
const RefusedFile kRefused[] = {
    {"Missing", "Missing.kvp", [](const fs::path&) {}, "The file cannot be read."},
    {"AFolder", "Folder.kvp", [](const fs::path& p) { fs::create_directory(p); }, "The file cannot be read."},
    {"AnotherMakersPreset", "Other.kvp",
     [](const fs::path& p)
     {
       // The ofstream is a temporary, so the text is flushed and the file closed at the end of
       // this statement. The vendor differs from the plugin's own, which makes the file "not a
       // preset".
       std::ofstream(p) << "<PresetXMLTree version=\"1\"><PluginVendor>Other</PluginVendor>"
                           "<PluginName>Ferrolun2</PluginName><PluginVersion>v1.0.0</PluginVersion>"
                           "<Preset name=\"X\"><Parameter><Param name=\"Attack ms\" val=\"55\" />"
                           "</Parameter></Preset></PresetXMLTree>\n";
     },
     "The file is not a preset of Ferrolun2."},
    {"NotXml", "Text.kvp", [](const fs::path& p) { std::ofstream(p) << "Attack 55 ms\n"; },
     "The file is not a preset of Ferrolun2."},
    {"LargerThanAnyPreset", "Large.kvp",
     [](const fs::path& p)
     {
       std::ofstream(p) << "<PresetXMLTree>";
       // The temporary stream above has already closed, so the resize acts on the written file. 5u
       // << 20 is 5 MiB (5,242,880 bytes), and the file is padded with zero bytes.
       fs::resize_file(p, 5u << 20);
     },
     "The file is too large to be a preset."},
};

class RefusedLoads : public PresetFailures, public ::testing::WithParamInterface<RefusedFile>
{
};

TEST_P(RefusedLoads, SayWhyAndChangeNothing)
{
  const RefusedFile& c = GetParam();
  const fs::path file = DataFolder() / c.name;
  c.place(file);
  // A value the refused file would change, so any partial load would show in the state.
  plugin->GetParam(kAttack_ms)->Set(321.0);
  plugin->OnParamChange(kAttack_ms, iplug::kSourceUI, -1);
  const auto before = State();
  // The path the fake shell returns to the file dialog that "Load preset ..." opens.
  shell.answer = file.string();
  Run(2);
  ASSERT_TRUE(Box().IsShown());
  EXPECT_EQ(Box().GetCaption(), "Load preset");
  // rfind at position 0 is a starts-with check. The folder that follows lies under the temporary
  // data folder and is not compared.
  EXPECT_EQ(
      Box().GetText().rfind("Could not load \"" + std::string(c.name) + "\".\n" + c.reason + "\nFolder: ", 0),
      0u)
      << Box().GetText();
  EXPECT_EQ(State(), before);
  // Button 0 dismisses the box, and the box must then be gone.
  Box().Press(0);
  EXPECT_FALSE(Box().IsShown());
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedLoads, ::testing::ValuesIn(kRefused),
                         [](const auto& p) { return std::string(p.param.what); });

// Saves through the dialog, then loads the same file and saves as default; none of the three may
// leave a message box shown.
TEST_F(PresetFailures, ALoadedOrSavedPresetSaysNothing)
{
  const fs::path file = DataFolder() / "Fine.kvp";
  shell.answer = file.string();
  // Item 5 saves to shell.answer; the file must exist for the load of item 2 to succeed.
  Run(5);
  ASSERT_TRUE(fs::exists(file));
  Run(2);
  Run(6);
  EXPECT_FALSE(Box().IsShown());
}

TEST_F(PresetFailures, SavingIntoAFolderThatIsGoneSaysSo)
{
  // "gone" is never created, so the save into it fails because its folder is missing.
  const fs::path gone = DataFolder() / "gone";
  shell.answer = (gone / "Mine.kvp").string();
  Run(5);
  ASSERT_TRUE(Box().IsShown());
  EXPECT_EQ(Box().GetCaption(), "Save preset");
  EXPECT_EQ(Box().GetText().rfind("Could not save \"Mine.kvp\".\nIts folder does not exist.\nFolder: ", 0),
            0u)
      << Box().GetText();
  Box().Press(0);

  // Removes the format folder so that "Save as default", which writes default.kvp there, fails the
  // same way.
  fs::remove_all(plugin->mFormatFolder.Get());
  Run(6);
  ASSERT_TRUE(Box().IsShown());
  EXPECT_EQ(Box().GetCaption(), "Save as default");
  EXPECT_EQ(Box().GetText().rfind("Could not save \"default.kvp\".\nIts folder does not exist.\nFolder: ", 0),
            0u)
      << Box().GetText();
  // The failing save must not create the missing folder either.
  EXPECT_FALSE(fs::exists(gone));
}

} // namespace
} // namespace ferrolun2::test
