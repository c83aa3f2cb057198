/*
 * Tests the popup menu control: where it opens, how it delivers or dismisses a choice, and how it
 * expands and collapses over timer frames. It also covers submenus, keyboard moves, and list
 * parameters prompted through a menu. A button control opens a fixed five-item menu and records
 * each result. Items 1 and 2 are a separator and a disabled item, and item 4 opens a submenu. A
 * 200-item menu checks that scrolling lets every item be reached and picked in each way tested.
 */
#include "graphics_test_support.h"

#include "framework/graphics/popup_menu_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace gfxtest
{
namespace
{

/** Opens a menu when pressed and records the menus and choices that come back. */
class MenuButton : public IControl
{
public:
  MenuButton(const IRect& r, IPopupMenu& menu) : IControl(r), mMenu(menu) {}
  void Draw(IGraphics&) override {}
  void OnMouseDown(float, float, const IMouseModifiers&) override
  {
    // Opening happens on the press itself. That lets a drag from the button carry on into the
    // menu.
    GetUI()->OpenPopupMenu(*this, mMenu, GetRect(), 0);
  }
  void OnPopupMenuResult(IPopupMenu* menu, int) override
  {
    // A dismissed menu comes back as null; -2 marks that case in the results.
    results.emplace_back(menu, menu ? menu->GetChosenItemIdx() : -2);
  }
  std::vector<std::pair<IPopupMenu*, int>> results;

private:
  IPopupMenu& mMenu;
};

class PopupMenu : public ::testing::Test
{
protected:
  PopupMenu()
  {
    f.graphics->InstallPopupMenuControl();
    menu.AppendItem("First");
    menu.AppendSeparator();
    menu.AppendItem("Disabled", kItemDisabled);
    menu.AppendItem("Ticked", kItemChecked);
    auto sub = std::make_unique<IPopupMenu>();
    sub->AppendItem("Sub A");
    sub->AppendItem("Sub B");
    // Items are 0 First, 1 separator, 2 Disabled, 3 Ticked and 4 More. The submenu pointer is kept
    // to compare with a result.
    submenu = menu.AppendItem("More", std::move(sub))->GetSubmenu();
    button = static_cast<MenuButton*>(
        f.graphics->AddControl(std::make_unique<MenuButton>(IRect(10, 10, 60, 30), menu)));
  }

  IPopupMenuControl& Popup() { return *f.graphics->GetPopupMenuControl(); }
  void Open()
  {
    // Both points lie inside the button at (10, 10)-(60, 30).
    f.graphics->OnMouseDown(20, 20, {true});
    f.graphics->OnMouseUp(20, 20, {true});
  }
  void Click(const IRect& r)
  {
    f.graphics->OnMouseDown(r.MW(), r.MH(), {true});
    f.graphics->OnMouseUp(r.MW(), r.MH(), {true});
  }

  GraphicsFixture f{300, 200};
  IPopupMenu menu;
  IPopupMenu* submenu = nullptr;
  MenuButton* button = nullptr;
};

TEST_F(PopupMenu, OpensBelowItsControlAndAClickOnAnItemDeliversIt)
{
  Open();
  ASSERT_TRUE(Popup().IsOpen());
  EXPECT_TRUE(button->results.empty()) << "the release that opened it picks nothing";
  // The panel's top-left corner matches the button's bottom-left corner, (10, 30).
  EXPECT_FLOAT_EQ(Popup().PanelRect(0).T, 30.f);
  EXPECT_FLOAT_EQ(Popup().PanelRect(0).L, 10.f);

  Click(Popup().ItemRect(0, 1));
  Click(Popup().ItemRect(0, 2));
  EXPECT_TRUE(button->results.empty()) << "separators and disabled items are not choices";
  Click(Popup().ItemRect(0, 3));
  ASSERT_EQ(button->results.size(), 1u);
  EXPECT_EQ(button->results[0], std::make_pair(&menu, 3));
  // A choice starts the fade-out; the state is not yet collapsed.
  EXPECT_EQ(Popup().GetState(), IPopupMenuControl::EState::Collapsing);
}

TEST_F(PopupMenu, AClickOutsideDismissesItAndIsNotPassedOn)
{
  Open();
  // (250, 180) lies outside both the button and the panel.
  f.graphics->OnMouseDown(250, 180, {true});
  f.graphics->OnMouseUp(250, 180, {true});
  ASSERT_EQ(button->results.size(), 1u);
  EXPECT_EQ(button->results[0].first, nullptr);
  f.graphics->OnMouseDown(20, 20, {true});
  // This press is only accepted by the button because the earlier click was not passed on to it.
  EXPECT_TRUE(Popup().IsOpen()) << "once dismissed, the control takes presses again";
}

TEST_F(PopupMenu, IsCollapsedOnlyAfterItHasFadedOut)
{
  EXPECT_TRUE(Popup().IsCollapsed());
  Open();
  EXPECT_EQ(Popup().GetState(), IPopupMenuControl::EState::Expanding);
  // 220 ms in total is enough for the expand animation to finish.
  f.Frame(20);
  f.Frame(200);
  EXPECT_EQ(Popup().GetState(), IPopupMenuControl::EState::Expanded);
  const IRect panel = Popup().PanelRect(0);
  // A pixel just inside the panel's bottom edge shows the panel is really painted.
  EXPECT_TRUE(Near(PixelAt(*f.graphics, panel.MW(), panel.B - 2), IColor(255, 242, 242, 242))) << "drawn";
  Click(Popup().ItemRect(0, 0));
  EXPECT_FALSE(Popup().IsCollapsed());
  f.Frame(20);
  // Still fading after 20 ms, so IsCollapsed must stay false until the fade ends.
  EXPECT_FALSE(Popup().IsCollapsed());
  f.Frame(200);
  EXPECT_TRUE(Popup().IsCollapsed());
  // One more frame repaints the area the panel left.
  f.Frame(20);
  EXPECT_TRUE(Near(PixelAt(*f.graphics, panel.MW(), panel.B - 2), IColor(255, 0, 0, 0)))
      << "gone from the surface";
}

TEST_F(PopupMenu, HoveringASubmenuItemOpensItsPanelBesideIt)
{
  Open();
  const IRect more = Popup().ItemRect(0, 4);
  // Hovering, not clicking, opens the submenu panel.
  f.graphics->OnMouseOver(more.MW(), more.MH(), {});
  ASSERT_EQ(Popup().NPanels(), 2);
  EXPECT_FLOAT_EQ(Popup().PanelRect(1).L, Popup().PanelRect(0).R);
  Click(Popup().ItemRect(1, 1));
  ASSERT_EQ(button->results.size(), 1u);
  EXPECT_EQ(button->results[0], std::make_pair(submenu, 1)) << "the submenu of the choice";

  Open();
  f.graphics->OnMouseOver(more.MW(), more.MH(), {});
  const IRect first = Popup().ItemRect(0, 0);
  // Moving to an item of the first panel closes the open submenu.
  f.graphics->OnMouseOver(first.MW(), first.MH(), {});
  EXPECT_EQ(Popup().NPanels(), 1) << "another item closes the submenu";
}

TEST_F(PopupMenu, TheKeyboardSkipsWhatCannotBeChosenAndWalksIntoSubmenus)
{
  Open();
  auto press = [&](int key) { EXPECT_TRUE(f.graphics->OnKeyDown(IKeyPress{key, {}})); };
  // The first Down highlights item 0.
  press(kKeyDown);
  EXPECT_EQ(Popup().HighlightedItem(0), 0);
  press(kKeyDown);
  EXPECT_EQ(Popup().HighlightedItem(0), 3) << "past the separator and the disabled item";
  press(kKeyDown);
  // The third Down reaches More, and Right opens its submenu with item 0 highlighted.
  press(kKeyRight);
  ASSERT_EQ(Popup().NPanels(), 2);
  EXPECT_EQ(Popup().HighlightedItem(1), 0);
  press(kKeyLeft);
  EXPECT_EQ(Popup().NPanels(), 1);
  // Left closes the submenu, and Up goes back to Ticked, item 3.
  press(kKeyUp);
  press(kKeyReturn);
  ASSERT_EQ(button->results.size(), 1u);
  EXPECT_EQ(button->results[0], std::make_pair(&menu, 3));

  Open();
  press(kKeyEscape);
  ASSERT_EQ(button->results.size(), 2u);
  EXPECT_EQ(button->results[1].first, nullptr);
  // Once the menu is closed it no longer claims key presses.
  EXPECT_FALSE(f.graphics->OnKeyDown(IKeyPress{kKeyDown, {}})) << "keys pass through once it is closed";
}

TEST_F(PopupMenu, ADragFromTheButtonPicksTheItemWhereTheMouseIsReleased)
{
  f.graphics->OnMouseDown(20, 20, {true});
  const IRect item = Popup().ItemRect(0, 0);
  // No release happens between the press and this drag, so the menu must follow the drag opened by
  // the press.
  f.graphics->OnMouseDrag(item.MW(), item.MH(), 0, 20, {true});
  f.graphics->OnMouseUp(item.MW(), item.MH(), {true});
  ASSERT_EQ(button->results.size(), 1u);
  EXPECT_EQ(button->results[0], std::make_pair(&menu, 0));
}

TEST_F(PopupMenu, NearTheBottomEdgeItOpensAboveItsControl)
{
  // Below the button lie only 10 of the editor's 200 units, so the panel must open upward and end
  // at the button's top.
  button->SetTargetAndDrawRects(IRect(10, 170, 60, 190));
  f.graphics->OnMouseDown(20, 180, {true});
  ASSERT_TRUE(Popup().IsOpen());
  EXPECT_FLOAT_EQ(Popup().PanelRect(0).B, 170.f);
}

/** Records which entries of the menu it gets back carry a tick. */
class TickRecorder : public ProbeControl
{
public:
  // Bound to parameter 2, the list parameter of the prompt tests.
  TickRecorder(const IRect& r, std::vector<int>& ticked) : ProbeControl(r, IColor(), 2), mTicked(ticked) {}
  void OnPopupMenuResult(IPopupMenu* menu, int valIdx) override
  {
    // Reads the ticks before passing the result on, because they describe the menu as it was when
    // it opened.
    for (int i = 0; menu && i < menu->NItems(); ++i)
      if (menu->GetItem(i)->GetChecked()) mTicked.push_back(i);
    ProbeControl::OnPopupMenuResult(menu, valIdx);
  }

private:
  std::vector<int>& mTicked;
};

class ListPrompt : public ::testing::Test
{
protected:
  ListPrompt()
  {
    iplug::IParam* mode = f.delegate.GetParam(2);
    mode->DefineList("Mode", 0, 3);
    mode->AddDisplayText(0, "Off");
    mode->AddDisplayText(1, "Write");
    mode->AddDisplayText(2, "Read");
    control = f.graphics->AddControl(std::make_unique<TickRecorder>(IRect(10, 10, 40, 30), ticked));
    control->SetValuePromptsEnabled(true);
    // Pushes every parameter to the controls so the control starts with the list default.
    f.delegate.PushAllParamsToEditor();
  }
  GraphicsFixture f{300, 200};
  std::vector<int> ticked;
  IControl* control = nullptr;
};

TEST_F(ListPrompt, AListParameterIsAskedForWithAMenuOfItsEntriesAndThePickSetsIt)
{
  f.delegate.GetParam(2)->Set(1);
  // A plain value 1 of a three-entry list is normalized 0.5.
  f.delegate.PushParamValueToEditor(2, 1.0, false);
  control->AskUserForValue(0);
  IPopupMenuControl& popup = *f.graphics->GetPopupMenuControl();
  ASSERT_TRUE(popup.IsOpen());
  EXPECT_EQ(popup.PanelRect(0).T, 30.f) << "at the control's bounds";
  f.graphics->OnMouseDown(popup.ItemRect(0, 2).MW(), popup.ItemRect(0, 2).MH(), {true});
  f.graphics->OnMouseUp(popup.ItemRect(0, 2).MW(), popup.ItemRect(0, 2).MH(), {true});
  // Picking entry 2 of three sends normalized 2 / 2 = 1.0, and the parameter's plain value becomes
  // 2.
  EXPECT_EQ(f.delegate.log, (std::vector<std::string>{"begin 2", "send 2 1.000", "change 2", "end 2"}));
  EXPECT_EQ(f.delegate.GetParam(2)->Value(), 2.0);
  EXPECT_DOUBLE_EQ(control->GetValue(), 1.0);
  EXPECT_EQ(ticked, std::vector<int>{1}) << "the entry current when it opened";
}

TEST_F(ListPrompt, ARightClickPromptsOnlyWhenPromptsAreEnabled)
{
  // A press with only the right-button flag set asks for a value when prompts are on.
  f.graphics->OnMouseDown(20, 20, {false, true});
  f.graphics->OnMouseUp(20, 20, {false, true});
  EXPECT_TRUE(f.graphics->GetPopupMenuControl()->IsOpen());
  // Dismisses the menu so the next press starts with it closed.
  f.graphics->GetPopupMenuControl()->Dismiss(false);
  control->SetValuePromptsEnabled(false);
  f.graphics->OnMouseDown(20, 20, {false, true});
  EXPECT_FALSE(f.graphics->GetPopupMenuControl()->IsOpen());
}

/** A menu of 200 items in a 300 x 200 editor: it cannot show them all at once. */
class LongMenu : public ::testing::Test
{
public:
  LongMenu()
  {
    f.graphics->InstallPopupMenuControl();
    // 200 items at any usable height cannot fit in 200 units, so the panel must scroll.
    for (int i = 0; i < kItems; ++i) menu.AppendItem(("Item " + std::to_string(i)).c_str());
    button = static_cast<MenuButton*>(
        f.graphics->AddControl(std::make_unique<MenuButton>(IRect(10, 10, 60, 30), menu)));
    f.graphics->OnMouseDown(20, 20, {true});
    f.graphics->OnMouseUp(20, 20, {true});
    // 200 ms lets the panel finish expanding before any test runs.
    f.Frame(200);
  }
  IPopupMenuControl& Popup() { return *f.graphics->GetPopupMenuControl(); }
  /** Whether the item lies whole inside the panel, between its arrow strips. */
  bool Shown(int item)
  {
    const IRect r = Popup().ItemRect(0, item);
    // An item scrolled out of view has an empty rectangle. A shown item must lie fully between the
    // two arrow strips.
    return !r.Empty() && r.T >= Popup().ScrollUpRect(0).B && r.B <= Popup().ScrollDownRect(0).T;
  }

  static constexpr int kItems = 200;
  GraphicsFixture f{300, 200};
  IPopupMenu menu;
  MenuButton* button = nullptr;
};

TEST_F(LongMenu, FitsTheEditorAndShowsOnlyWholeItems)
{
  ASSERT_TRUE(Popup().Scrolls(0));
  // A scrolling panel takes the editor's full height, from 0 to 200.
  EXPECT_FLOAT_EQ(Popup().PanelRect(0).T, 0.f);
  EXPECT_FLOAT_EQ(Popup().PanelRect(0).B, 200.f);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(kItems - 1));
  for (int i = 0; i < kItems; ++i)
  {
    // Every item is either hidden or shown whole; none is cut off by an arrow strip.
    EXPECT_TRUE(Popup().ItemRect(0, i).Empty() || Shown(i)) << i;
  }
}

// Names one way of scrolling a long menu to its end, for the parameterized test.
struct ScrollWay
{
  const char* name;
  std::function<void(LongMenu&, IGraphics&, IPopupMenuControl&)> reachEnd;
};

class EveryItemOfALongMenu : public LongMenu, public ::testing::WithParamInterface<ScrollWay>
{
};

TEST_P(EveryItemOfALongMenu, CanBeReachedAndPicked)
{
  IPopupMenuControl& popup = Popup();
  // Runs the chosen scroll method, then checks that the last item is in view and can be picked.
  GetParam().reachEnd(*this, *f.graphics, popup);
  ASSERT_TRUE(Shown(kItems - 1)) << "first shown: " << popup.FirstVisibleItem(0);
  EXPECT_FALSE(Shown(0));
  const IRect last = popup.ItemRect(0, kItems - 1);
  f.graphics->OnMouseDown(last.MW(), last.MH(), {true});
  f.graphics->OnMouseUp(last.MW(), last.MH(), {true});
  ASSERT_EQ(button->results.size(), 1u);
  EXPECT_EQ(button->results[0], std::make_pair(&menu, kItems - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EveryItemOfALongMenu,
    ::testing::Values(ScrollWay{"Wheel",
                                [](LongMenu&, IGraphics& g, IPopupMenuControl& popup)
                                {
                                  const IRect panel = popup.PanelRect(0);
                                  // A hundred wheel steps down are more than enough to reach the
                                  // end.
                                  for (int i = 0; i < 100; ++i)
                                    g.OnMouseWheel(panel.MW(), panel.MH(), {}, -1.f);
                                }},
                      ScrollWay{"PressingTheLowerArrow",
                                [](LongMenu&, IGraphics& g, IPopupMenuControl& popup)
                                {
                                  const IRect down = popup.ScrollDownRect(0);
                                  // Sixty clicks on the lower arrow strip.
                                  for (int i = 0; i < 60; ++i)
                                  {
                                    g.OnMouseDown(down.MW(), down.MH(), {true});
                                    g.OnMouseUp(down.MW(), down.MH(), {true});
                                  }
                                }},
                      ScrollWay{"RestingOnTheLowerArrow",
                                [](LongMenu& test, IGraphics& g, IPopupMenuControl& popup)
                                {
                                  const IRect down = popup.ScrollDownRect(0);
                                  g.OnMouseOver(down.MW(), down.MH(), {});
                                  // Resting on the lower arrow scrolls once every kAutoScrollMs,
                                  // so 200 frames of that length cover the menu.
                                  for (int i = 0; i < 200; ++i)
                                    test.f.Frame(IPopupMenuControl::kAutoScrollMs);
                                }},
                      ScrollWay{"EndKey",
                                [](LongMenu&, IGraphics& g, IPopupMenuControl&) {
                                  g.OnKeyDown(IKeyPress{kKeyEnd, {}});
                                }},
                      ScrollWay{"UpKeyFromTheTop",
                                [](LongMenu&, IGraphics& g, IPopupMenuControl&) {
                                  // From the top item, Up is expected to jump to the last item and
                                  // bring it into view.
                                  g.OnKeyDown(IKeyPress{kKeyUp, {}});
                                }}),
    [](const ::testing::TestParamInfo<ScrollWay>& way) { return std::string(way.param.name); });

TEST_F(LongMenu, TheWheelUpAndTheHomeKeyComeBackToTheTop)
{
  const IRect panel = Popup().PanelRect(0);
  for (int i = 0; i < 100; ++i) f.graphics->OnMouseWheel(panel.MW(), panel.MH(), {}, -1.f);
  ASSERT_FALSE(Shown(0));
  const int first = Popup().FirstVisibleItem(0);
  // One wheel step up moves the first visible item back by kWheelItems.
  f.graphics->OnMouseWheel(panel.MW(), panel.MH(), {}, 1.f);
  EXPECT_EQ(Popup().FirstVisibleItem(0), first - IPopupMenuControl::kWheelItems);
  // Home brings item 0 into view and highlights it.
  f.graphics->OnKeyDown(IKeyPress{kKeyHome, {}});
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(Popup().HighlightedItem(0), 0);
}

} // namespace
} // namespace gfxtest
