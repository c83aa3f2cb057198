/*
 * Drives an IBPopupMenuKV through the controls fixture with simulated clicks, double clicks, wheel
 * and hover events. Each test then checks the parameter it sets, the host-message log, the bitmap
 * frame drawn and the state of the graphics popup menu. AddMenu places a three-frame menu at a
 * fixed spot, and PickItem clicks an entry inside the open popup. Tests clear the log just before
 * the action whose messages they compare, so the opening click's messages are left out.
 */
#include "controls/ib_popup_menu_kv.h"
#include "controls_fixture.h"
#include "framework/graphics/popup_menu_control.h"

namespace kvtest
{
namespace
{

using Lines = std::vector<std::string>;

class PopupMenuKV : public ControlsFixture
{
protected:
  // The flags go to the constructor as wheel, hide-bitmap and hover-frame. At 454,15 the control
  // spans 454..477 by 15..38, so 465,26 lies inside it.
  IBPopupMenuKV* AddMenu(bool wheel = false, bool hide = false, bool hoverFrame = false)
  {
    return Add(std::make_unique<IBPopupMenuKV>(454, 15, kMode, Bitmap("menu3.png", 3), wheel, nullptr, hide,
                                               hoverFrame));
  }
  IPopupMenuControl& Popup() { return *f.graphics->GetPopupMenuControl(); }
  // Item rects come from the popup's panel 0. Clicking the centre of one (MW, MH) picks that
  // entry.
  void PickItem(int item)
  {
    const IRect r = Popup().ItemRect(0, item);
    Click(r.MW(), r.MH());
  }
};

TEST_F(PopupMenuKV, AClickOffersTheEntriesAndThePickSetsTheParameterAndItsFrame)
{
  IBPopupMenuKV* menu = AddMenu();
  EXPECT_EQ(menu->GetRect(), IRect(454, 15, 477, 38));
  f.Frame();
  // Entry i shows frame i+1, so value 0 draws frame 1.
  EXPECT_EQ(FrameAt(*f.graphics, 465, 26), 1);

  Click(465, 26);
  ASSERT_TRUE(Popup().IsOpen());
  EXPECT_EQ(Popup().PanelRect(0).T, 38.f) << "opened at the control's bounds";
  Log().clear();
  PickItem(2);
  EXPECT_EQ(Param(kMode).Value(), 2.0) << "Read";
  // Entry 2 of three entries is the top of the range, so the normalised value sent is 1.000.
  EXPECT_EQ(Log(), (Lines{"begin 2", "send 2 1.000", "change 2", "end 2"}));
  // The two timed frames let the popup finish collapsing before the redraw is checked.
  f.Frame(20);
  f.Frame(200);
  EXPECT_TRUE(Popup().IsCollapsed());
  EXPECT_EQ(FrameAt(*f.graphics, 465, 26), 3);
}

TEST_F(PopupMenuKV, ADoubleClickOpensTheMenuAsASingleClickWould)
{
  AddMenu();
  f.graphics->OnMouseDblClick(465, 26, {true});
  // The mouse-up completes the gesture that the double click started.
  f.graphics->OnMouseUp(465, 26, {true});
  EXPECT_TRUE(Popup().IsOpen());
}

TEST_F(PopupMenuKV, ADismissedMenuChangesNothing)
{
  AddMenu();
  Click(465, 26);
  Log().clear();
  // The point 10,400 lies outside both the control and the popup panel, so this click only
  // dismisses the popup.
  Click(10, 400);
  EXPECT_FALSE(Popup().IsOpen());
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(Param(kMode).Value(), 0.0);
}

TEST_F(PopupMenuKV, TheWheelStepsOnlyWhenEnabledAndUpMeansAnEarlierEntry)
{
  // This first menu has the wheel off, so the wheel event below leaves the value at 0.
  AddMenu();
  f.graphics->OnMouseWheel(465, 26, {}, -1.f);
  EXPECT_EQ(Param(kMode).Value(), 0.0);

  Param(kMode).Set(1.0);
  auto wheel =
      std::make_unique<IBPopupMenuKV>(100, 100, kMode, Bitmap("menu3.png", 3), true, nullptr, false, false);
  Add(std::move(wheel));
  // Starting from entry 1, a positive step moves to entry 0. Three negative steps then go 0 to 1
  // to 2 and stay at 2.
  f.graphics->OnMouseWheel(110, 110, {}, 1.f);
  EXPECT_EQ(Param(kMode).Value(), 0.0);
  f.graphics->OnMouseWheel(110, 110, {}, -1.f);
  f.graphics->OnMouseWheel(110, 110, {}, -1.f);
  f.graphics->OnMouseWheel(110, 110, {}, -1.f);
  EXPECT_EQ(Param(kMode).Value(), 2.0) << "limited to the last entry";
}

TEST_F(PopupMenuKV, HoverRedrawsTheSameFrameUnlessTheHoverFrameIsAsked)
{
  IBPopupMenuKV* menu = AddMenu();
  f.Frame();
  f.graphics->OnMouseOver(465, 26, {});
  EXPECT_TRUE(menu->mHover);
  EXPECT_TRUE(f.Frame()) << "redrawn";
  EXPECT_EQ(FrameAt(*f.graphics, 465, 26), 1);

  // With mHoverFrame set, hover shows the next frame: entry 0 gives frame 2 instead of 1.
  menu->mHoverFrame = true;
  menu->MarkDirty(false);
  f.Frame();
  EXPECT_EQ(FrameAt(*f.graphics, 465, 26), 2);
  f.graphics->OnMouseOut();
  f.Frame();
  EXPECT_EQ(FrameAt(*f.graphics, 465, 26), 1);

  // With mHideBitmap set, FrameAt reports 0 even though entry 0 is selected.
  menu->mHideBitmap = true;
  menu->MarkDirty(false);
  f.Frame();
  EXPECT_EQ(FrameAt(*f.graphics, 465, 26), 0);
}

TEST_F(PopupMenuKV, TenEntriesShowFrameIPlusOneForEntryI)
{
  auto* filter = Add(std::make_unique<IBPopupMenuKV>(174, 346, kFilter, Bitmap("filter.png", 10), false,
                                                     nullptr, false, false));
  // Entries 0, 4 and 9 should draw frames 1, 5 and 10.
  for (int entry : {0, 4, 9})
  {
    f.delegate.PushParamValueToEditor(kFilter, entry, false);
    f.Frame();
    EXPECT_EQ(FrameAt(*f.graphics, 205, 356), entry + 1);
  }

  // Until the scale changes the control holds a stand-in under the same name: grey frames, scale 1.
  const auto grey = gfxtest::MakeFramesPNG(62, 21, std::vector<IColor>(10, IColor(255, 60, 60, 60)));
  filter->SetBitmap(IBitmapHandle(DecodePNG(grey.data(), grey.size()), 10, false, "filter.png", 1));
  f.graphics->SetScreenScale(2.f);
  // The expected bitmap is a direct load of the same name at scale 2. The control must match it in
  // image, scale and frame count.
  const IBitmapHandle loaded = f.graphics->LoadBitmapResource("filter.png", 10, false, 2);
  EXPECT_EQ(filter->GetBitmap().Image(), loaded.Image()) << "reloaded for the new screen scale";
  EXPECT_EQ(filter->GetBitmap().Scale(), loaded.Scale());
  EXPECT_EQ(filter->GetBitmap().N(), 10);
  f.Frame();
  EXPECT_EQ(FrameAt(*f.graphics, 205, 356), 10);
}

} // namespace
} // namespace kvtest
