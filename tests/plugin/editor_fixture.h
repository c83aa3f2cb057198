#pragma once

// The plug-in's own editor, laid out on an off-screen graphics context, with the desktop services
// replaced by a recorder.

#include "plugin_fixture.h"

#include "framework/graphics/popup_menu_control.h"
#include "framework/os/shell_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ferrolun2::test
{

/** A file dialog that ends with a prepared answer when it is looked at and not held. */
class AnsweredDialog final : public iplug::IFileDialog
{
public:
  AnsweredDialog(std::string answer, const bool& held, int& open)
      : mAnswer(std::move(answer)), mHeld(held), mOpen(open)
  {
    ++mOpen;
  }
  ~AnsweredDialog() override { --mOpen; }
  bool Poll(iplug::IString& fileName, iplug::IString& folder) override
  {
    if (mHeld) return false;
    fileName.Set(mAnswer.c_str());
    if (const std::size_t slash = mAnswer.rfind('/'); slash != std::string::npos)
      folder.Set(mAnswer.substr(0, slash).c_str());
    return true;
  }

private:
  std::string mAnswer;
  const bool& mHeld;
  int& mOpen;
};

/** Records the addresses opened and answers file dialogs with a prepared path ("" = cancelled),
    once they are no longer `held`; with `missing`, no program for either is installed. */
class RecordingShell final : public iplug::IShellServices
{
public:
  iplug::EOpenResult OpenWebAddress(const char* address) override
  {
    if (missing) return iplug::EOpenResult::kOpenerMissing;
    opened.emplace_back(address);
    return iplug::EOpenResult::kOpened;
  }
  std::unique_ptr<iplug::IFileDialog> StartFileDialog(const char* /*folder*/, int action,
                                                      const char* ext) override
  {
    if (missing) return nullptr;
    dialogs.push_back(std::string(action == 0 ? "open " : "save ") + ext);
    return std::make_unique<AnsweredDialog>(answer, held, openDialogs);
  }

  std::vector<std::string> opened;
  std::vector<std::string> dialogs;
  std::string answer;
  bool held = false;
  bool missing = false;
  int openDialogs = 0;
};

class EditorFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    plugin = MakePlugin();
    g = plugin->OpenEditor();
    ASSERT_NE(g, nullptr);
    g->SetShellServices(&shell);
  }
  void TearDown() override
  {
    if (plugin) plugin->CloseEditor();
  }

  iplug::igraphics::IControl* At(int index) const { return g->ControlAt(index); }
  void Click(float x, float y)
  {
    const iplug::igraphics::IMouseModifiers left{true};
    g->OnMouseDown(x, y, left);
    g->OnMouseUp(x, y, left);
  }
  /** Advances the editor's clock by a frame, so menus finish opening and closing. */
  void Tick(double ms = 20.0)
  {
    now += ms;
    g->OnTimer(now);
  }
  iplug::igraphics::IPopupMenuControl& Popup() { return *g->GetPopupMenuControl(); }
  /** Texts of the open menu's first panel. */
  std::vector<std::string> MenuTexts(const iplug::igraphics::IPopupMenu& menu) const
  {
    std::vector<std::string> texts;
    for (int i = 0; i < menu.NItems(); ++i)
      texts.push_back(menu.GetItem(i)->GetIsSeparator() ? "--" : menu.GetItem(i)->GetText());
    return texts;
  }
  /** Picks an item of the open menu's panel by a click on it. */
  void Pick(int panel, int item)
  {
    const iplug::igraphics::IRect r = Popup().ItemRect(panel, item);
    Click(r.MW(), r.MH());
    Tick(20);
    Tick(200);
  }
  /** Opens the submenu of an item of the first panel and picks one of its items. */
  void PickInSubmenu(int item, int subItem)
  {
    const iplug::igraphics::IRect r = Popup().ItemRect(0, item);
    g->OnMouseOver(r.MW(), r.MH(), {});
    ASSERT_EQ(Popup().NPanels(), 2);
    Pick(1, subItem);
  }

  PluginPtr plugin;
  iplug::igraphics::IGraphics* g = nullptr;
  RecordingShell shell;
  double now = 0.0;
};

} // namespace ferrolun2::test
