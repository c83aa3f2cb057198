// The two menus of the editor's top bar, the About box and the update check.
#include "editor_fixture.h"

#include "controls/ib_info_menu_kv.h"
#include "controls/ib_preset_menu_kv.h"
#include "framework/graphics/message_box_control.h"
#include "presets/ixml_preset.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ferrolun2::test
{
namespace
{

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// --- the plug-in menu

class PluginMenu : public EditorFixture
{
protected:
  // Resolves the control registered under the info-menu tag and casts it, so the tests can read
  // its mMenu, mHover and similar members directly.
  IBInfoMenuKV& Menu() { return *dynamic_cast<IBInfoMenuKV*>(g->ControlByTag(Ferrolun2::kInfoMenuTag)); }
  void Open()
  {
    // The click lands on the plug-in menu button. The 200 ms tick lets the drawn popup finish
    // expanding, so every picking test starts from an open menu.
    Click(210, 26);
    Tick(200);
    ASSERT_TRUE(Popup().IsOpen());
  }
};

TEST_F(PluginMenu, ReadsAsTheLayoutBuildsIt)
{
  plugin->GetParam(kTooltips)->Set(1);
  Open();
  // "--" entries are separators and count as items. That makes Tooltips index 10 and the "Fixed
  // GUI Scale" submenu index 15, the indices Pick and PickInSubmenu use below.
  EXPECT_EQ(MenuTexts(Menu().mMenu),
            (Texts{">> Plugin menu <<", "--", "About ...", "--", "Open manual ...", "Changelog ...",
                   "Check for update ...", "--", "Open data folder ...", "--", "Tooltips", "--",
                   "Reset GUI scale", "Set min GUI scale", "--", "Fixed GUI Scale"}));
  EXPECT_TRUE(Menu().mMenu.GetItem(10)->GetChecked()) << "tooltips on";
  // The fixed-scale submenu holds 11 steps from 50% to 300%, and none of them starts out checked.
  const iplug::igraphics::IPopupMenu* scales = Menu().mMenu.GetItem(15)->GetSubmenu();
  ASSERT_NE(scales, nullptr);
  ASSERT_EQ(scales->NItems(), 11);
  EXPECT_EQ(scales->GetItem(0)->GetText(), "50%");
  EXPECT_EQ(scales->GetItem(10)->GetText(), "300%");
  for (int i = 0; i < scales->NItems(); ++i) EXPECT_FALSE(scales->GetItem(i)->GetChecked());
}

TEST_F(PluginMenu, TooltipsToggleThroughTheParameterAndTheHostHearsOfIt)
{
  plugin->GetParam(kTooltips)->Set(0);
  // Set alone only changes the parameter. OnParamChange with a UI source makes the plug-in and
  // editor react as to a user edit, so the menu's check mark starts from a known off state.
  plugin->OnParamChange(kTooltips, iplug::kSourceUI, -1);
  Open();
  EXPECT_FALSE(Menu().mMenu.GetItem(10)->GetChecked());
  // Picking Tooltips flips the parameter, the plug-in's mTooltips mirror and the editor's tooltip
  // switch together. A second pick turns all of them back off.
  Pick(0, 10);
  EXPECT_EQ(plugin->GetParam(kTooltips)->Value(), 1.0);
  EXPECT_EQ(plugin->mTooltips, 1);
  EXPECT_TRUE(g->TooltipsEnabled());
  Open();
  EXPECT_TRUE(Menu().mMenu.GetItem(10)->GetChecked());
  Pick(0, 10);
  EXPECT_EQ(plugin->GetParam(kTooltips)->Value(), 0.0);
  EXPECT_FALSE(g->TooltipsEnabled());
}

TEST_F(PluginMenu, AFixedScaleSetsTheMenuParameterAndRescalesTheEditor)
{
  Open();
  // The second entry of the scale submenu (index 1) stores 1 in the menu parameter and 0.75 in
  // kGUIScale. The draw scale only follows on the next OnPeriodicUpdate, so the rescale is
  // deferred.
  PickInSubmenu(15, 1);
  EXPECT_EQ(plugin->mMenuParams[0]->Value(), 1.0);
  EXPECT_DOUBLE_EQ(plugin->GetParam(kGUIScale)->Value(), 0.75);
  plugin->OnPeriodicUpdate();
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 0.75f);
}

TEST_F(PluginMenu, ResetAndMinimumScale)
{
  Open();
  // "Set min GUI scale" (item 13) gives 0.5, then "Reset GUI scale" (item 12) restores 1.0.
  Pick(0, 13);
  EXPECT_DOUBLE_EQ(plugin->GetParam(kGUIScale)->Value(), 0.5);
  Open();
  Pick(0, 12);
  EXPECT_DOUBLE_EQ(plugin->GetParam(kGUIScale)->Value(), 1.0);
}

TEST_F(PluginMenu, ManualChangelogAndDataFolderOpenTheirAddresses)
{
  const std::string folder = plugin->mDataFolder.Get();
  ASSERT_FALSE(folder.empty());
  ASSERT_EQ(folder.front(), '/');
  for (const int item : {4, 5, 8})
  {
    Open();
    Pick(0, item);
  }
  // The opened addresses come in the order the items were picked: manual (4), changelog (5), data
  // folder (8).
  EXPECT_EQ(shell.opened,
            (Texts{"file://" + folder + "/Ferrolun2 manual.pdf",
                   "https://www.korvel-audio.example/products/ferrolun#Changelog", "file://" + folder}));
}

TEST_F(PluginMenu, WithoutXdgOpenTheWebAndFolderEntriesAndTheUpdateCheckSayWhatToInstall)
{
  // shell.missing makes the opening program absent. Each entry must then explain in a message box
  // which package to install instead of opening anything.
  shell.missing = true;
  const iplug::igraphics::IMessageBoxControl& box = *g->GetMessageBoxControl();
  for (const int item : {4, 5, 8})
  {
    Open();
    Pick(0, item);
    ASSERT_TRUE(box.IsShown()) << "item " << item;
    EXPECT_NE(box.GetText().find("\"xdg-utils\""), std::string::npos) << box.GetText();
    // Pressing the first button closes the box, so the next item's IsShown check cannot pass on a
    // box left over from before. The const_cast is needed because box is held as const.
    const_cast<iplug::igraphics::IMessageBoxControl&>(box).Press(0);
  }
  Open();
  Pick(0, 6);
  // The update check reports the missing program only after a periodic update, because its work
  // runs there and not inside the menu pick.
  plugin->OnPeriodicUpdate();
  EXPECT_TRUE(box.IsShown()) << "the update check";
}

TEST_F(PluginMenu, ADismissedMenuSendsNothing)
{
  Open();
  const double scale = plugin->GetParam(kGUIScale)->Value();
  // Dismissing without a pick must leave everything untouched: nothing opened, the same GUI scale,
  // and no About request pending.
  Popup().Dismiss();
  Tick(200);
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_EQ(plugin->GetParam(kGUIScale)->Value(), scale);
  EXPECT_FALSE(plugin->mAboutPending);
}

TEST_F(PluginMenu, TheButtonShowsItsSecondFrameWhileTheMouseIsOverIt)
{
  // Moving the mouse over the button sets mHover, and moving it anywhere else clears it.
  g->OnMouseOver(210, 26, {});
  EXPECT_TRUE(Menu().mHover);
  g->OnMouseOver(10, 490, {});
  EXPECT_FALSE(Menu().mHover);
}

TEST(FileAddresses, AnAbsolutePathGetsThreeSlashes)
{
  EXPECT_EQ(FileAddress("/home/u/x"), "file:///home/u/x");
  EXPECT_EQ(FileAddress("rel"), "file:///rel");
}

// --- About and the update check

TEST_F(PluginMenu, AboutShowsTheProductInformationInsideTheEditor)
{
  Open();
  // Picking About (item 2) only sets mAboutPending. The message box with the product text appears
  // at the next periodic update.
  Pick(0, 2);
  EXPECT_TRUE(plugin->mAboutPending);
  plugin->OnPeriodicUpdate();
  const iplug::igraphics::IMessageBoxControl* box = g->GetMessageBoxControl();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsShown());
  EXPECT_EQ(box->GetCaption(), "About");
  EXPECT_EQ(box->GetText(), plugin->ProductInfoText());
}

/** The text against a pattern where A is an upper-case letter, a a lower-case one, d a digit, D a
    digit or a blank; everything else stands for itself. */
bool Matches(const std::string& text, const std::string& pattern)
{
  // The lengths must agree exactly, so the pattern also fixes the length of the text.
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
  {
    // Converted to unsigned char because passing a negative char to the <cctype> functions is
    // undefined.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Each pattern letter selects a character class. 'D' also accepts a blank, so a one-digit day
    // padded with a space, as the standard __DATE__ format does, matches "Dd".
    const bool ok = pattern[i] == 'A'   ? std::isupper(c)
                    : pattern[i] == 'a' ? std::islower(c)
                    : pattern[i] == 'd' ? std::isdigit(c)
                    : pattern[i] == 'D' ? (std::isdigit(c) || c == ' ')
                                        : c == static_cast<unsigned char>(pattern[i]);
    if (!ok) return false;
  }
  return true;
}

TEST(ProductInfo, TheTextLineByLine)
{
  PluginPtr plugin = MakePlugin();
  std::istringstream text(plugin->ProductInfoText());
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0], "Manufacturer: Korvel");
  EXPECT_EQ(lines[1], "Plugin name: Ferrolun2");
  EXPECT_EQ(lines[2], "Version: 2.0.19");
  // The date and time come from the build, so only their shape is checked, after the 12-character
  // label "Build date: " or "Build time: ".
  EXPECT_TRUE(lines[3].starts_with("Build date: ") && Matches(lines[3].substr(12), "Aaa Dd dddd"))
      << lines[3];
  EXPECT_TRUE(lines[4].starts_with("Build time: ") && Matches(lines[4].substr(12), "dd:dd:dd")) << lines[4];
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "Format: VST3 x64 (INTEL, NANOVG, OPENGL)");
  EXPECT_EQ(lines[7], "Host: Unknown");
  char channels[64];
  // The connected channel counts depend on the test host setup, so the expected line is rebuilt
  // from the plug-in's own values. Only the maximums, 4 in and 2 out, are pinned.
  std::snprintf(channels, sizeof channels, "Channels: %d-%d (%d-%d)", plugin->ConnectedChannelCount(0),
                plugin->ConnectedChannelCount(1), plugin->MaxNChannels(0), plugin->MaxNChannels(1));
  EXPECT_EQ(lines[8], channels);
  EXPECT_EQ(plugin->MaxNChannels(0), 4);
  EXPECT_EQ(plugin->MaxNChannels(1), 2);
  char rate[64];
  // The rate is printed with two decimals and the block size as a whole number, both taken from
  // the plug-in, so the test does not depend on a particular audio setup.
  std::snprintf(rate, sizeof rate, "Sample Rate: %.2lf Hz", plugin->GetSampleRate());
  EXPECT_EQ(lines[9], "Plugin delay: 0 smp (0.0 ms)");
  EXPECT_EQ(lines[10], rate);
  EXPECT_EQ(lines[11], "Block Size: " + std::to_string(plugin->GetBlockSize()) + " smp");
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[13], "Trademarks:");
  EXPECT_EQ(lines[14], "VST/VST3: Steinberg Media Technologies GmbH");
  EXPECT_EQ(lines[15], "AAX: Avid Technology Inc.");
  EXPECT_EQ(lines[16], "AU: Apple Inc.");
  EXPECT_EQ(plugin->ProductInfoText().back(), '\n');
}

TEST_F(PluginMenu, TheUpdateCheckOpensThePageOfThisProductAndVersionEveryTime)
{
  // Two menu picks plus one click on the update icon must open the same versioned page three
  // times. A repeated check is never suppressed.
  for (int i = 0; i < 2; ++i)
  {
    Open();
    Pick(0, 6);
    plugin->OnPeriodicUpdate();
  }
  Click(192, 25); // the update icon
  plugin->OnPeriodicUpdate();
  const std::string page =
      "https://www.korvel-audio.example/productversioncheck?product=Ferrolun2&version=2.0.19";
  EXPECT_EQ(shell.opened, (Texts{page, page, page}));
}

TEST_F(PluginMenu, AProductNameEndingInNogpuIsCheckedWithoutIt)
{
  // CheckForUpdate returns false in both calls here. A trailing "nogpu" is cut from the product
  // name before it fills the format, while a name ending in just "gpu" is kept whole.
  EXPECT_FALSE(plugin->CheckForUpdate("Ferrolun2nogpu", "2.0.19", "p=%s&v=%s"));
  EXPECT_FALSE(plugin->CheckForUpdate("Ferrolun2gpu", "2.0.19", "p=%s&v=%s"));
  EXPECT_EQ(shell.opened, (Texts{"p=Ferrolun2&v=2.0.19", "p=Ferrolun2gpu&v=2.0.19"}));
}

// --- the preset menu

struct EllipsizeCase
{
  std::string text;
  int maxLength;
  std::string shown;
};

class Ellipsize : public ::testing::TestWithParam<EllipsizeCase>
{
};

TEST_P(Ellipsize, KeepsBothEndsAroundDots)
{
  // The worked cases: "Vocal Ride Slow" (15 characters) fits 18 and is kept. "Vocal Focus Steady"
  // is exactly 18 characters yet still becomes 7 head characters, " ... " and 6 tail characters. A
  // limit of 6 leaves the text unchanged, and an empty text stays empty.
  EXPECT_EQ(EllipsizeMiddle(GetParam().text, GetParam().maxLength), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Ellipsize,
    ::testing::Values(EllipsizeCase{"Vocal Ride Slow", 18, "Vocal Ride Slow"},
                      EllipsizeCase{"Vocal Focus Steady", 18, "Vocal F ... Steady"},
                      EllipsizeCase{"Dialog Focus Steady", 18, "Dialog  ... Steady"},
                      EllipsizeCase{"abcdefghijklmnopqrstuvwxy", 18, "abcdefg ... tuvwxy"},
                      EllipsizeCase{"abcdefghijklmnopqrstuvwxy", 6, "abcdefghijklmnopqrstuvwxy"},
                      EllipsizeCase{"", 18, ""}));

std::string Repeated(const std::string& piece, int count)
{
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

struct PathCase
{
  std::string path;
  std::string name;
};

class SavedPresetName : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(SavedPresetName, IsTheFileNameWithoutFolderAndExtension)
{
  // Only the last extension is removed ("a.b.kvp" gives "a.b"), and a dot in a folder name is
  // ignored. A name that is only ".kvp" is kept whole.
  EXPECT_EQ(PresetNameFromPath(GetParam().path), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SavedPresetName,
    ::testing::Values(PathCase{"/home/u/My Voice.kvp", "My Voice"}, PathCase{"/home/u.v/noext", "noext"},
                      PathCase{"a.b.kvp", "a.b"}, PathCase{"/x/.kvp", ".kvp"}, PathCase{"plain", "plain"},
                      PathCase{"/x/" + std::string(300, 'n') + ".kvp", std::string(259, 'n')},
                      PathCase{"/x/" + Repeated("é", 200) + ".kvp", Repeated("é", 129)}));

class PresetMenu : public EditorFixture
{
protected:
  IBPresetMenuKV& Menu()
  {
    return *dynamic_cast<IBPresetMenuKV*>(g->ControlByTag(Ferrolun2::kPresetMenuTag));
  }
  void Open()
  {
    // Click position of the preset-name area that opens the preset popup. Previous and Next sit at
    // x 416 and 440.
    Click(300, 25);
    Tick(200);
    ASSERT_TRUE(Popup().IsOpen());
  }
  std::string Shown() const
  {
    // Shown applies the same 18-character shortening to the current preset name. Menu is
    // non-const, hence the const_cast.
    return EllipsizeMiddle(const_cast<PresetMenu*>(this)->Menu().CurrentPresetName(), 18);
  }
  const std::string& FactoryName(int i) const
  {
    return plugin->mPresetLists.mFactoryPresets[size_t(i)]->mName;
  }
  void Previous() { Click(416, 26); }
  void Next() { Click(440, 26); }
  fs::path DataFolder() const { return plugin->mDataFolder.Get(); }
  /** Picks "Save preset ..." with a dialog that answers the file only once shell.held is cleared. */
  fs::path StartHeldSave(const char* name)
  {
    const fs::path file = DataFolder() / name;
    shell.answer = file.string();
    shell.held = true;
    Open();
    Pick(0, 5);
    EXPECT_EQ(shell.openDialogs, 1);
    return file;
  }
};

TEST_F(PresetMenu, ReadsAsTheLayoutBuildsItWithFactoryAndUserSubmenus)
{
  Open();
  const auto& menu = Menu().mMenu;
  EXPECT_EQ(MenuTexts(menu), (Texts{">> Preset menu <<", "--", "Load preset ...", "Reset to default", "--",
                                    "Save preset ...", "Save as default", "--", "Factory"}));
  ASSERT_NE(menu.GetItem(8)->GetSubmenu(), nullptr);
  // The Factory submenu lists all 14 factory presets. A "User" submenu appears only once a user
  // preset file exists in the data folder.
  EXPECT_EQ(menu.GetItem(8)->GetSubmenu()->NItems(), 14);
  Popup().Dismiss();
  Tick(200);

  // A preset file added while the editor is open is listed at the next opening.
  ASSERT_TRUE(plugin->SavePresetXML(*plugin, (DataFolder() / "Added.kvp").string(), "Added"));
  Open();
  ASSERT_EQ(Menu().mMenu.NItems(), 11);
  EXPECT_EQ(Menu().mMenu.GetItem(10)->GetText(), "User");
  EXPECT_EQ(Menu().mMenu.GetItem(10)->GetSubmenu()->GetItem(0)->GetText(), "Added");
}

TEST_F(PresetMenu, TheButtonsStepThroughTheFactoryPresetsWithoutWrapping)
{
  // Previous at index 0 stays at 0, because stepping does not wrap.
  Previous();
  EXPECT_EQ(Menu().mPresetIndex, 0);
  Next();
  EXPECT_EQ(Menu().mPresetIndex, 1);
  EXPECT_EQ(Menu().CurrentPresetName(), FactoryName(1));

  Open();
  PickInSubmenu(8, 5);
  EXPECT_EQ(Menu().CurrentPresetName(), FactoryName(5));
  Next();
  EXPECT_EQ(Menu().CurrentPresetName(), FactoryName(6));

  // Twenty Next steps from index 6 stop at 13, the last of the 14 factory presets.
  for (int i = 0; i < 20; ++i) Next();
  EXPECT_EQ(Menu().mPresetIndex, 13);
  EXPECT_EQ(Menu().CurrentPresetName(), FactoryName(13));
}

TEST_F(PresetMenu, ADoubleClickOnNextStepsTwice)
{
  const iplug::igraphics::IMouseModifiers left{true};
  // A down/up pair followed by a double click counts as two Next presses, moving the index from 0
  // to 2.
  g->OnMouseDown(440, 26, left);
  g->OnMouseUp(440, 26, left);
  g->OnMouseDblClick(440, 26, left);
  g->OnMouseUp(440, 26, left);
  EXPECT_EQ(Menu().mPresetIndex, 2);
}

TEST_F(PresetMenu, AFactoryPresetChangesOnlyThePresetParametersAndResetRestoresAll)
{
  plugin->GetParam(kOutputGain_db)->Set(-7.0);
  plugin->OnParamChange(kOutputGain_db, iplug::kSourceUI, -1);
  plugin->GetParam(kSideChainMode)->Set(1.0);
  plugin->OnParamChange(kSideChainMode, iplug::kSourceUI, -1);
  // Loading factory preset 1 leaves the output gain and side-chain mode alone, since neither is
  // among its parameters.
  Next();
  EXPECT_EQ(plugin->GetParam(kOutputGain_db)->Value(), -7.0) << "not a preset parameter";
  EXPECT_EQ(plugin->GetParam(kSideChainMode)->Value(), 1.0);
  EXPECT_FALSE(plugin->mPresetParamsOnly);

  Open();
  // "Reset to default" (item 3) names the preset "Init" and restores every parameter, including
  // the mOutputGain_db mirror.
  Pick(0, 3);
  EXPECT_EQ(Menu().CurrentPresetName(), "Init");
  EXPECT_EQ(plugin->GetParam(kOutputGain_db)->Value(), plugin->GetParam(kOutputGain_db)->GetDefault());
  EXPECT_EQ(plugin->GetParam(kSideChainMode)->Value(), 0.0);
  EXPECT_EQ(plugin->mOutputGain_db, plugin->GetParam(kOutputGain_db)->GetDefault()) << "the mirror follows";
}

TEST_F(PresetMenu, SaveAndLoadGoThroughTheFileDialogs)
{
  const fs::path file = DataFolder() / "sub dir" / "My Voice.kvp";
  // The dialog may answer a path in a subfolder. The test creates that folder first, so the save
  // itself has to write the file.
  fs::create_directories(file.parent_path());
  plugin->GetParam(kAttack_ms)->Set(321.0);
  plugin->OnParamChange(kAttack_ms, iplug::kSourceUI, -1);
  shell.answer = file.string();
  Open();
  Pick(0, 5);
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(shell.dialogs, (Texts{"save kvp"}));
  std::string name;
  // The loaded name comes from the file name without folder or extension, here "My Voice".
  ASSERT_TRUE(plugin->_LoadPresetXML(*plugin, file.string(), name, false, true));
  EXPECT_EQ(name, "My Voice");

  plugin->GetParam(kAttack_ms)->Set(5.0);
  plugin->OnParamChange(kAttack_ms, iplug::kSourceUI, -1);
  Open();
  // "Load preset ..." (item 2) brings back the saved attack of 321 and shows the file's name.
  Pick(0, 2);
  EXPECT_EQ(plugin->GetParam(kAttack_ms)->Value(), 321.0);
  EXPECT_EQ(Menu().CurrentPresetName(), "My Voice");
}

TEST_F(PresetMenu, ACancelledDialogChangesNothing)
{
  // An empty answer stands for a cancelled dialog. Both dialogs are still recorded, but no
  // parameter or file name changes.
  shell.answer = "";
  plugin->GetParam(kAttack_ms)->Set(321.0);
  plugin->OnParamChange(kAttack_ms, iplug::kSourceUI, -1);
  Open();
  Pick(0, 2);
  Open();
  Pick(0, 5);
  EXPECT_EQ(shell.dialogs, (Texts{"open kvp", "save kvp"}));
  EXPECT_EQ(plugin->GetParam(kAttack_ms)->Value(), 321.0);
  EXPECT_TRUE(Menu().mFileName.GetLength() == 0);
}

TEST_F(PresetMenu, WhileTheSaveDialogIsOpenTheEditorWorksAndNoSecondDialogStarts)
{
  const fs::path file = StartHeldSave("Held.kvp");
  // The editor goes on: presets step, parameters change, frames are drawn.
  Next();
  EXPECT_EQ(Menu().CurrentPresetName(), FactoryName(1));
  g->SetAllControlsDirty();
  Tick();
  EXPECT_FALSE(g->PaintedRegions().empty());
  Open();
  // While the save dialog is held, neither Load nor a second Save opens a new dialog. Only the
  // first "save kvp" is recorded, and no file is written yet.
  Pick(0, 2);
  Open();
  Pick(0, 5);
  EXPECT_EQ(shell.dialogs, (Texts{"save kvp"})) << "a second dialog started while one is open";
  EXPECT_FALSE(fs::exists(file));

  // Releasing the dialog lets the next tick finish the pending save, which writes the file named
  // after "Held".
  shell.held = false;
  Tick();
  EXPECT_EQ(shell.openDialogs, 0);
  ASSERT_TRUE(fs::exists(file));
  std::string name;
  ASSERT_TRUE(plugin->_LoadPresetXML(*plugin, file.string(), name, false, true));
  EXPECT_EQ(name, "Held");
}

TEST_F(PresetMenu, ClosingTheEditorWhileADialogIsOpenEndsItAndWritesNothing)
{
  const fs::path file = StartHeldSave("Never.kvp");
  // Closing the editor ends the open dialog. Even after the answer is released and a periodic
  // update runs, the file is not written.
  plugin->CloseEditor();
  EXPECT_EQ(shell.openDialogs, 0);
  shell.held = false;
  plugin->OnPeriodicUpdate();
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(PresetMenu, WithoutADialogProgramTheEditorSaysWhatToInstall)
{
  shell.missing = true;
  plugin->GetParam(kAttack_ms)->Set(321.0);
  plugin->OnParamChange(kAttack_ms, iplug::kSourceUI, -1);
  // Both Load (2) and Save (5) must explain in a message box which dialog program to install, and
  // the attack parameter must stay at 321.
  for (const int item : {2, 5})
  {
    Open();
    Pick(0, item);
    const iplug::igraphics::IMessageBoxControl& box = *g->GetMessageBoxControl();
    ASSERT_TRUE(box.IsShown()) << "item " << item;
    EXPECT_NE(box.GetText().find("\"zenity\" or \"kdialog\""), std::string::npos) << box.GetText();
    const_cast<iplug::igraphics::IMessageBoxControl&>(box).Press(0);
  }
  EXPECT_EQ(plugin->GetParam(kAttack_ms)->Value(), 321.0);
}

TEST_F(PresetMenu, TheTooltipNamesTheWholePresetAndHoverWhitensTheName)
{
  // At 18 characters this name equals the limit, so the shown text is shortened while the tooltip
  // carries the full name.
  ASSERT_EQ(FactoryName(4), "Vocal Focus Steady"); // 18 characters: shortened
  Open();
  PickInSubmenu(8, 4);
  Tick();
  EXPECT_EQ(Menu().GetTooltip(), "Preset menu: " + FactoryName(4));
  EXPECT_EQ(Shown(), "Vocal F ... Steady");
  // Hovering anywhere in the menu area sets mHoverName. Over the Next button that flag clears and
  // mHoverNext is set instead.
  g->OnMouseOver(380, 30, {});
  EXPECT_TRUE(Menu().mHoverName) << "anywhere in the menu area";
  g->OnMouseOver(440, 26, {});
  EXPECT_FALSE(Menu().mHoverName);
  EXPECT_TRUE(Menu().mHoverNext);
}

} // namespace
} // namespace ferrolun2::test
