/*
 * Tests the bitmap controls on the ControlsFixture editor: a display-only bitmap, a multi-state
 * switch, the corner resizer and the update icon. Each test drives mouse events into the editor
 * and reads back the drawn frame through FrameAt, the control's value, the parameter, and the
 * delegate's log of begin, send, change and end lines. The resizer tests also check the scale and
 * the sizes asked of a RecordingWindow.
 */
#include "controls/ib_bitmap_control_kv.h"
#include "controls/ib_corner_resizer_control_kv.h"
#include "controls/ib_switch_control_kv.h"
#include "controls/ib_update_control_kv.h"
#include "controls_fixture.h"

namespace kvtest
{
namespace
{

using Lines = std::vector<std::string>;

class BitmapControl : public ControlsFixture
{
};

TEST_F(BitmapControl, ShowsTheFrameOfItsValueAndIgnoresTheMouse)
{
  // No parameter, and the 20 by 20 frames of led.png set the rect from 100, 50.
  auto* led = Add(std::make_unique<IBBitmapControlKV>(100, 50, Bitmap("led.png", 101)));
  EXPECT_EQ(led->GetRect(), IRect(100, 50, 120, 70));
  EXPECT_EQ(led->GetParamIdx(), kNoParameter);
  // A value v shows frame 1 + 100v: 0.25 gives 26 and 0.5 gives 51.
  for (const auto& [value, frame] : {std::pair{0.0, 1}, {0.5, 51}, {1.0, 101}, {0.25, 26}})
  {
    led->PutValue(value);
    led->MarkDirty(true, kNoValIdx);
    f.Frame();
    EXPECT_EQ(FrameAt(*f.graphics, 110, 60), frame) << value;
  }
  // Click, double click and release leave the value at 0.25 and nothing in the log.
  Click(110, 60);
  f.graphics->OnMouseDblClick(110, 60, {true});
  f.graphics->OnMouseUp(110, 60, {true});
  EXPECT_DOUBLE_EQ(led->GetValue(), 0.25);
  EXPECT_TRUE(Log().empty());
}

TEST_F(BitmapControl, HiddenDrawsNothingAndInactiveIsDrawnAtAQuarter)
{
  auto* led = Add(std::make_unique<IBBitmapControlKV>(100, 50, Bitmap("led.png", 101)));
  led->PutValue(1.0);
  led->SetHidden(true);
  f.Frame();
  // Hidden, the control leaves the black background untouched.
  EXPECT_TRUE(gfxtest::Near(gfxtest::PixelAt(*f.graphics, 110, 60), IColor(255, 0, 0, 0)));
  led->SetHidden(false);
  led->SetInactive(true);
  f.Frame();
  // Frame 101 is (202, 40, 53), a quarter of it over black.
  EXPECT_TRUE(gfxtest::Near(gfxtest::PixelAt(*f.graphics, 110, 60), IColor(255, 51, 10, 13)));
}

struct SwitchCase
{
  const char* bitmap;
  int frames;
  std::vector<double> values;
};

void PrintTo(const SwitchCase& k, std::ostream* os)
{
  *os << k.frames << " frames";
}

class SwitchStates : public ControlsFixture, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(SwitchStates, EachPressStepsByTheBitmapsFramesAndWraps)
{
  const SwitchCase& k = GetParam();
  auto* sw = Add(std::make_unique<IBSwitchControlKV>(10, 10, kSteps, Bitmap(k.bitmap, k.frames), true));
  sw->PutValue(0.0);
  for (double expected : k.values)
  {
    Click(15, 15);
    EXPECT_NEAR(sw->GetValue(), expected, 1e-9);
    // sentValues.back() is the last value pushed to the delegate for the parameter.
    EXPECT_NEAR(f.delegate.sentValues.back(), expected, 1e-9) << "pushed to the parameter";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SwitchStates,
    ::testing::Values(SwitchCase{"switch2.png", 2, {1.0, 0.0, 1.0}},
                      SwitchCase{"switch3.png", 3, {0.5, 1.0, 0.0}},
                      SwitchCase{"switch7.png", 7, {1 / 6.0, 2 / 6.0, 3 / 6.0, 4 / 6.0, 5 / 6.0, 1.0, 0.0}},
                      SwitchCase{"switch1.png", 1, {1.0, 0.0, 1.0}}));

// The invisible twin on top has a bitmap of its own, grey in both frames: were it drawn, its grey
// would hide the shown switch's frame.
TEST_F(BitmapControl, ASwitchSetsItsParameterInsideAGestureAndItsTwinFollows)
{
  f.AddResource("grey2.png", gfxtest::MakeFramesPNG(20, 20, std::vector<IColor>(2, IColor(255, 60, 60, 60))));
  auto* shown = Add(std::make_unique<IBSwitchControlKV>(10, 10, kPower, Bitmap("switch2.png", 2), true));
  auto* invisible = Add(std::make_unique<IBSwitchControlKV>(10, 10, kPower, Bitmap("grey2.png", 2), false));
  f.Frame();
  // kPower defaults to On, value 1, which is frame 2 of the shown switch.
  EXPECT_EQ(FrameAt(*f.graphics, 15, 15), 2) << "the parameter is On, and the twin draws nothing";

  Click(15, 15);
  // A single begin and end pair, and send 1 0.000 takes kPower from On to Off.
  EXPECT_EQ(Log(), (Lines{"begin 1", "send 1 0.000", "change 1", "end 1"}))
      << "the invisible one on top took it";
  EXPECT_EQ(Param(kPower).Value(), 0.0);
  EXPECT_DOUBLE_EQ(shown->GetValue(), 0.0) << "the twin follows";
  f.Frame();
  EXPECT_EQ(FrameAt(*f.graphics, 15, 15), 1) << "the visible frame follows";
  EXPECT_DOUBLE_EQ(invisible->GetValue(), 0.0);
}

TEST_F(BitmapControl, ADoubleClickOnASwitchResetsItToItsDefault)
{
  auto* sw = Add(std::make_unique<IBSwitchControlKV>(10, 10, kMode, Bitmap("switch3.png", 3), true));
  // Three frames, so each click adds 0.5: two clicks take kMode from 0 to its last item, 2.
  Click(15, 15);
  Click(15, 15);
  EXPECT_EQ(Param(kMode).Value(), 2.0);
  f.graphics->OnMouseDblClick(15, 15, {true});
  f.graphics->OnMouseUp(15, 15, {true});
  EXPECT_EQ(Param(kMode).Value(), 0.0);
  EXPECT_DOUBLE_EQ(sw->GetValue(), 0.0);
}

class CornerResizer : public ControlsFixture
{
protected:
  // The commands are set before installing, since installing already sends the scale-changed
  // command.
  IBCornerResizerControlKV* Install()
  {
    f.graphics->SetScaleLimits(0.5f, 3.f);
    auto resizer =
        std::make_unique<IBCornerResizerControlKV>(f.graphics->GetBounds(), 16.f, Bitmap("resize.png", 2));
    IBCornerResizerControlKV* r = resizer.get();
    r->mScaleChangedCommand = 34;
    r->mDoubleClickCommand = 35;
    f.graphics->InstallCornerResizer(std::move(resizer));
    return r;
  }
};

TEST_F(CornerResizer, InstallingItTellsThePluginTheScaleBeforeAnyMouseEvent)
{
  IBCornerResizerControlKV* r = Install();
  EXPECT_EQ(Log(), Lines{"change 34"});
  // A 16-unit square in the corner of the 626 by 504 editor: 626 - 16 = 610 and 504 - 16 = 488.
  EXPECT_EQ(r->GetRect(), IRect(610, 488, 626, 504));
  EXPECT_EQ(r->GetTargetRect(), IRect(610, 488, 626, 504));
}

TEST_F(CornerResizer, DraggingScalesTheEditorAndTellsThePlugin)
{
  RecordingWindow window;
  f.graphics->SetWindow(&window);
  Install();
  Log().clear();
  f.graphics->OnMouseDown(618, 496, {true});
  // The pointer keeps its distance of 8 pixels from the corner: the corner moves to 782.5, 630.
  f.graphics->OnMouseDrag(774.5f, 622.f, 156.5f, 126.f, {true});
  f.graphics->OnMouseUp(774.5f, 622.f, {true});
  // 782.5 / 626 = 1.25 and 630 / 504 = 1.25; the window is asked for 783 by 630.
  EXPECT_NEAR(f.graphics->GetDrawScale(), 1.25f, 1e-5f);
  EXPECT_EQ(f.graphics->Width(), 626) << "the size in editor units stays";
  EXPECT_EQ(Log(), Lines{"change 34"});
  ASSERT_EQ(window.sizes.size(), 1u);
  EXPECT_EQ(window.sizes[0], std::make_pair(783, 630));
  EXPECT_EQ(f.graphics->GetCornerResizer()->GetRect(), IRect(610, 488, 626, 504)) << "flush with the corner";
}

TEST_F(CornerResizer, ADoubleClickAsksForTheDefaultScaleWithoutResizing)
{
  Install();
  Log().clear();
  Click(618, 496);
  f.graphics->OnMouseDblClick(618, 496, {true});
  f.graphics->OnMouseUp(618, 496, {true});
  // Only the double-click command is sent, and the scale stays at 1.
  EXPECT_EQ(Log(), Lines{"change 35"});
  EXPECT_FLOAT_EQ(f.graphics->GetDrawScale(), 1.f);
}

TEST_F(CornerResizer, ShowsItsSecondFrameWhileTheMouseIsOverIt)
{
  Install();
  f.Frame();
  // Frame 1 at rest, frame 2 while hovered, back to frame 1 once the mouse leaves.
  EXPECT_EQ(FrameAt(*f.graphics, 618, 496), 1);
  f.graphics->OnMouseOver(618, 496, {});
  f.Frame();
  EXPECT_EQ(FrameAt(*f.graphics, 618, 496), 2);
  f.graphics->OnMouseOver(300, 200, {});
  f.Frame();
  EXPECT_EQ(FrameAt(*f.graphics, 618, 496), 1);
}

TEST_F(BitmapControl, TheUpdateIconSendsItsCommandAndLooksOnlyAtTheMouse)
{
  auto* icon = Add(std::make_unique<IBUpdateControlKV>(186, 13, Bitmap("update.png", 2), 26));
  EXPECT_EQ(icon->GetTooltip(), "Click to check for updates");
  // The 12 by 24 frames of update.png placed at 186, 13 give the rect 186..198 by 13..37.
  EXPECT_EQ(icon->GetRect(), IRect(186, 13, 198, 37));
  icon->PutValue(1.0);
  icon->MarkDirty(true);
  EXPECT_EQ(icon->GetValue(), 0.0) << "it keeps no value";
  f.Frame();
  EXPECT_EQ(FrameAt(*f.graphics, 192, 25), 1);
  f.graphics->OnMouseOver(192, 25, {});
  f.Frame();
  EXPECT_EQ(FrameAt(*f.graphics, 192, 25), 2);

  // One click sends command 26 once; the double click and release after it add nothing.
  Click(192, 25);
  f.graphics->OnMouseDblClick(192, 25, {true});
  f.graphics->OnMouseUp(192, 25, {true});
  EXPECT_EQ(Log(), Lines{"change 26"}) << "once: the double click does nothing";

  // With the command set to -1 a click sends nothing, so the log keeps its one line.
  icon->mCommand = -1;
  Click(192, 25);
  EXPECT_EQ(Log().size(), 1u);
}

} // namespace
} // namespace kvtest
