/*
 * Tests how the editor routes mouse and wheel input to controls and opens and ends host gestures
 * around it. Two overlapping probe controls sit on two parameters, so the tests can check which
 * control is topmost, how capture holds during a drag and how a double click resets a value. It
 * also covers mouse-over tracking, the tooltip hover delay and the hidden pointer of a knob drag.
 * A window stub records the cursor calls.
 */
#include "graphics_test_support.h"

#include "framework/graphics/control_bases.h"

#include <gtest/gtest.h>

namespace gfxtest
{
namespace
{

using Events = std::vector<std::string>;

class MouseDispatch : public ::testing::Test
{
protected:
  MouseDispatch()
  {
    // Default 0 in -10..10 normalizes to 0.5, the value a double click resets to.
    f.delegate.GetParam(0)->DefineContinuous("Gain", 0.0, -10.0, 10.0, 0.1, "dB");
    f.delegate.GetParam(1)->DefineContinuous("Level", 2.0, 0.0, 4.0, 0.1);
    // The two rectangles overlap over x 50..100 and y 50..100. The control added second lies on
    // top there.
    below = Add(IRect(0, 0, 100, 100), 0);
    above = Add(IRect(50, 50, 150, 100), 1);
  }
  ProbeControl* Add(const IRect& r, int param)
  {
    return static_cast<ProbeControl*>(
        f.graphics->AddControl(std::make_unique<ProbeControl>(r, IColor(255, 10, 10, 10), param)));
  }

  GraphicsFixture f{200, 100};
  ProbeControl* below = nullptr;
  ProbeControl* above = nullptr;
};

TEST_F(MouseDispatch, ThePressGoesToTheTopmostControlThatTakesTheMouse)
{
  // (60, 60) lies in both controls, so the press must go to the top one.
  f.graphics->OnMouseDown(60, 60, {true});
  f.graphics->OnMouseUp(60, 60, {true});
  EXPECT_EQ(above->events, (Events{"down", "up"}));
  EXPECT_TRUE(below->events.empty());

  for (auto state : {0, 1, 2})
  {
    above->events.clear();
    below->events.clear();
    // Each round sets exactly one of the three flags and clears the other two, so each flag alone
    // must let the press fall through.
    above->SetHidden(state == 0);
    above->SetInactive(state == 1);
    above->SetIgnoreMouse(state == 2);
    f.graphics->OnMouseDown(60, 60, {true});
    f.graphics->OnMouseUp(60, 60, {true});
    EXPECT_TRUE(above->events.empty()) << state;
    EXPECT_EQ(below->events, (Events{"down", "up"})) << state;
  }
}

TEST_F(MouseDispatch, APressHoldsTheMouseUntilReleaseEvenOutsideTheEditorInsideOneHostGesture)
{
  f.graphics->OnMouseDown(10, 10, {true});
  // A drag well outside the 100-unit height still goes to the captured control. Its dY values add
  // up: 290 + 100 = 390.
  f.graphics->OnMouseDrag(10, 300, 0, 290, {true});
  f.graphics->OnMouseDrag(-50, 400, -60, 100, {true});
  f.graphics->OnMouseUp(-50, 400, {true});
  // After the release the capture is gone, so this drag reaches no control.
  f.graphics->OnMouseDrag(20, 20, 1, 1, {true});
  EXPECT_EQ(below->events, (Events{"down", "drag", "drag", "up"}));
  EXPECT_FLOAT_EQ(below->dragDY, 390.f);
  EXPECT_EQ(f.delegate.log, (Events{"begin 0", "end 0"}));
  EXPECT_EQ(f.graphics->GetMouseCapture(), nullptr);
}

TEST_F(MouseDispatch, ReleasingTheCaptureEndsTheGestureAndShowsTheCursor)
{
  f.graphics->OnMouseDown(10, 10, {true});
  f.graphics->SetCursorHidden(true);
  // Ending the capture by hand ends the gesture and shows the cursor again, even though the button
  // is still down.
  f.graphics->ReleaseMouseCapture();
  EXPECT_EQ(f.delegate.log, (Events{"begin 0", "end 0"}));
  EXPECT_FALSE(f.graphics->CursorHidden());
  f.graphics->OnMouseUp(10, 10, {true});
  EXPECT_EQ(below->events, (Events{"down"})) << "the release reaches no one";
}

TEST_F(MouseDispatch, DoubleClickResetsABoundValueAndCountsAsAPressWithoutParameter)
{
  // ControlAt(0) is the lower control, the first one added.
  f.graphics->ControlAt(0)->PutValue(0.9);
  f.graphics->OnMouseDblClick(10, 10, {true});
  f.graphics->OnMouseUp(10, 10, {true});
  EXPECT_EQ(below->events, (Events{"dbl", "up"}));
  EXPECT_DOUBLE_EQ(below->GetValue(), 0.5);
  // The reset runs as a full gesture: begin, send of the default, the UI change, end.
  EXPECT_EQ(f.delegate.log, (Events{"begin 0", "send 0 0.500", "change 0", "end 0"}));
  EXPECT_DOUBLE_EQ(f.delegate.GetParam(0)->Value(), 0.0);

  // A control with no parameter has nothing to reset, so the double click also reaches it as a
  // press.
  ProbeControl* plain = Add(IRect(150, 0, 200, 40), kNoParameter);
  f.graphics->OnMouseDblClick(160, 10, {true});
  f.graphics->OnMouseUp(160, 10, {true});
  EXPECT_EQ(plain->events, (Events{"dbl", "down", "up"}));

  // With this flag the double click arrives only as a plain press. (120, 60) lies in the upper
  // control only.
  above->SetMouseDblAsSingleClick(true);
  f.graphics->OnMouseDblClick(120, 60, {true});
  f.graphics->OnMouseUp(120, 60, {true});
  EXPECT_EQ(above->events, (Events{"down", "up"}));
}

TEST_F(MouseDispatch, TheWheelReachesTheControlUnderThePointerInsideAGesture)
{
  // (120, 60) lies only in the upper control, so the wheel change is wrapped in a gesture on
  // parameter 1.
  f.graphics->OnMouseWheel(120, 60, {}, -2.f);
  EXPECT_EQ(above->events, (Events{"wheel"}));
  EXPECT_FLOAT_EQ(above->wheel, -2.f);
  EXPECT_EQ(f.delegate.log, (Events{"begin 1", "end 1"}));
  // No control covers (180, 20) in this test, so no gesture opens.
  f.graphics->OnMouseWheel(180, 20, {}, 1.f);
  EXPECT_EQ(f.delegate.log.size(), 2u) << "no control there";
}

TEST_F(MouseDispatch, MouseOverAndOutReachControlsOnlyWhenEnabled)
{
  // Mouse-over is off by default, so hovering delivers nothing.
  f.graphics->OnMouseOver(10, 10, {});
  EXPECT_TRUE(below->events.empty());
  f.graphics->SetMouseOverEnabled(true);
  f.graphics->OnMouseOver(10, 10, {});
  // A second move inside the same control does not log "over" again, because the probe checks
  // GetMouseIsOver first.
  f.graphics->OnMouseOver(12, 10, {});
  // Moving onto the upper control sends "out" to the lower one.
  f.graphics->OnMouseOver(120, 60, {});
  f.graphics->OnMouseOut();
  EXPECT_EQ(below->events, (Events{"over", "out"}));
  EXPECT_EQ(above->events, (Events{"over", "out"}));
  EXPECT_FALSE(above->GetMouseIsOver());
}

TEST_F(MouseDispatch, TooltipsShowAfterAHoverDelayAndFollowTheTooltipFlag)
{
  f.graphics->SetMouseOverEnabled(true);
  below->SetTooltipText("Below");
  f.graphics->OnMouseOver(10, 10, {});
  // The clock stands at 320 ms here, before the tooltip delay is over.
  f.Frame(20);
  f.Frame(300);
  EXPECT_EQ(f.graphics->ShownTooltip(), "") << "not yet";
  // At 720 ms the tooltip shows.
  f.Frame(400);
  EXPECT_EQ(f.graphics->ShownTooltip(), "Below");
  // (12, 34) lies 24 units below the pointer, where the tooltip is expected to be drawn.
  EXPECT_TRUE(Near(PixelAt(*f.graphics, 12, 34), IColor(255, 255, 255, 225))) << "drawn below the pointer";

  // Moving to a control without tooltip text hides the shown tooltip at once.
  f.graphics->OnMouseOver(120, 60, {});
  EXPECT_EQ(f.graphics->ShownTooltip(), "") << "another control without a tooltip";
  f.Frame(20);
  f.Frame(700);
  EXPECT_EQ(f.graphics->ShownTooltip(), "");

  f.graphics->OnMouseOver(10, 10, {});
  // With tooltips off, a full hover delay shows nothing. Turning them back on lets the same hover
  // show it.
  f.graphics->SetTooltipsEnabled(false);
  f.Frame(20);
  f.Frame(700);
  EXPECT_EQ(f.graphics->ShownTooltip(), "");
  f.graphics->SetTooltipsEnabled(true);
  f.Frame(20);
  f.Frame(700);
  EXPECT_EQ(f.graphics->ShownTooltip(), "Below");
  f.graphics->OnMouseDown(10, 10, {true});
  EXPECT_EQ(f.graphics->ShownTooltip(), "") << "a press hides it";
}

// A window stub that logs each cursor hide or show, with "keep" when the pointer is to stay where
// it is.
class CursorWindow : public IGraphicsWindow
{
public:
  void EditorResized(int, int) override {}
  void HideMouseCursor(bool hide, bool keep) override
  {
    log.push_back(std::string(hide ? "hide" : "show") + (keep ? " keep" : ""));
  }
  void SetMouseCursor(ECursor) override {}
  Events log;
};

TEST(KnobBase, APressHidesThePointerWhereItIsAndTheReleaseShowsIt)
{
  GraphicsFixture f(100, 100);
  CursorWindow window;
  f.graphics->SetWindow(&window);
  f.delegate.GetParam(0)->DefineContinuous("x", 0.0, 0.0, 1.0, 0.001);
  // The knob is bound to parameter 0, defined with range 0..1.
  f.graphics->AddControl(std::make_unique<IBKnobControl>(0.f, 0.f, IBitmapHandle(), 0));
  // An invalid bitmap gives an empty knob; give it an area to press.
  f.graphics->ControlAt(0)->SetTargetAndDrawRects(IRect(0, 0, 40, 40));
  // A drag down from 0 cannot go below the bottom, so the value stays at 0.
  f.graphics->OnMouseDown(10, 10, {true});
  f.graphics->OnMouseDrag(10, 30, 0, 20, {true});
  f.graphics->OnMouseUp(10, 30, {true});
  EXPECT_EQ(window.log, (Events{"hide keep", "show keep"}));
  EXPECT_NEAR(f.delegate.GetParam(0)->Value(), 0.0, 1e-12) << "dragged down from 0";
  f.graphics->OnMouseDown(10, 10, {true});
  // Dragging up 40 units should give 40 / (40 * 4) = 0.25 of the range.
  f.graphics->OnMouseDrag(10, 0, 0, -40, {true});
  f.graphics->OnMouseUp(10, 0, {true});
  EXPECT_NEAR(f.delegate.GetParam(0)->Value(), 0.25, 1e-9) << "40 units of a 40-unit knob at gearing 4";
}

} // namespace
} // namespace gfxtest
