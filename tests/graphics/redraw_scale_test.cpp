/*
 * Checks how the graphics context decides what to repaint and at what scale: dirty rectangles
 * merge, frames are paced by a timer, only dirty regions are painted in device pixels, and editor
 * resizes, screen scale and a corner resizer change the draw scale. Each test builds a
 * GraphicsFixture, adds ProbeControl instances through AddProbe and drives frames with OnTimer or
 * Frame. It then reads the painted regions, pixel colours and the counters the probes keep.
 * RecordingWindow and RecordingResizer take the place of the window and the resizer control, so
 * the calls the context makes to them, and their order, can be checked.
 */
#include "graphics_test_support.h"

#include "framework/graphics/control_bases.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gfxtest
{
namespace
{

// Hands the new probe to the graphics context, which keeps it; the returned pointer lets a test
// mark the probe dirty and read its counters.
ProbeControl* AddProbe(IGraphics& g, const IRect& r, IColor color = IColor(255, 90, 90, 90),
                       int param = kNoParameter)
{
  return static_cast<ProbeControl*>(g.AddControl(std::make_unique<ProbeControl>(r, color, param)));
}

TEST(DirtyRects, OverlappingRegionsMergeAndManyCollapseIntoOne)
{
  IRectList rects;
  // The first two rectangles do not touch, so they stay apart until the third overlaps both; the
  // list then holds only their union, 0..30 across and 0..10 down.
  AddDirtyRect(rects, IRect(0, 0, 10, 10));
  AddDirtyRect(rects, IRect(20, 0, 30, 10));
  AddDirtyRect(rects, IRect(5, 5, 25, 8));
  ASSERT_EQ(rects.size(), 1u) << "the third bridges the first two";
  EXPECT_EQ(rects[0], IRect(0, 0, 30, 10));
  // This one has zero width (left and right are both 3), so it counts as empty.
  AddDirtyRect(rects, IRect(3, 3, 3, 9));
  EXPECT_EQ(rects.size(), 1u) << "an empty region adds nothing";

  rects.clear();
  // Seventeen strips, each 5 wide at steps of 10, never overlap, yet they end as one rectangle:
  // their bounding box from 0 to 165, since the last strip is 160..165. The list therefore folds
  // everything together once it grows past some count below seventeen.
  for (int i = 0; i < 17; ++i) AddDirtyRect(rects, IRect(float(i * 10), 0, float(i * 10 + 5), 5));
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], IRect(0, 0, 165, 5));
}

TEST(Redraw, FramesArePacedAtTheFrameRate)
{
  GraphicsFixture f(100, 50);
  ProbeControl* c = AddProbe(*f.graphics, IRect(0, 0, 10, 10));
  // Times are in milliseconds; at 60 fps a frame is due about 16.67 ms after the last one.
  EXPECT_TRUE(f.graphics->OnTimer(1000.0)) << "the first frame paints everything";
  c->MarkDirty(false);
  EXPECT_FALSE(f.graphics->OnTimer(1005.0)) << "too early for the next frame at 60 fps";
  // This is 16.5 ms after the first frame, a little under 16.67 ms, so the pacing allows a frame
  // that arrives slightly early.
  EXPECT_TRUE(f.graphics->OnTimer(1016.5));
  EXPECT_FALSE(f.graphics->OnTimer(1040.0)) << "nothing changed";
  EXPECT_TRUE(f.graphics->PaintedRegions().empty());
}

TEST(Redraw, OnlyTheDirtyRegionIsPaintedInPixelsOfTheScale)
{
  // At a scale of 2, the first frame covers the whole 100 by 50 editor, which is 200 by 100
  // pixels, given as x, y, width, height.
  GraphicsFixture f(100, 50, 2.f);
  ProbeControl* a = AddProbe(*f.graphics, IRect(0, 0, 10, 10));
  ProbeControl* b = AddProbe(*f.graphics, IRect(50, 20, 60.5f, 30));
  ASSERT_TRUE(f.Frame());
  ASSERT_EQ(f.graphics->PaintedRegions().size(), 1u);
  EXPECT_EQ(f.graphics->PaintedRegions()[0], (IPixelRect{0, 0, 200, 100}));
  const int aDraws = a->draws;

  b->MarkDirty(false);
  ASSERT_TRUE(f.Frame());
  ASSERT_EQ(f.graphics->PaintedRegions().size(), 1u);
  // b spans 50..60.5 by 20..30; doubled, that is 100..121 by 40..60, so 21 by 20 pixels at 100,
  // 40, and the half unit becomes a whole pixel.
  EXPECT_EQ(f.graphics->PaintedRegions()[0], (IPixelRect{100, 40, 21, 20}));
  EXPECT_EQ(a->draws, aDraws) << "a control outside the region is not drawn";
}

TEST(Redraw, HidingAControlRepaintsWhatLiesBelowIt)
{
  GraphicsFixture f(40, 40);
  AddProbe(*f.graphics, IRect(0, 0, 40, 40), IColor(255, 0, 0, 200));
  ProbeControl* top = AddProbe(*f.graphics, IRect(10, 10, 20, 20), IColor(255, 200, 0, 0));
  ASSERT_TRUE(f.Frame());
  EXPECT_TRUE(Near(PixelAt(*f.graphics, 15, 15), IColor(255, 200, 0, 0)));
  top->SetHidden(true);
  ASSERT_TRUE(f.Frame());
  // At scale 1 the painted region is exactly the hidden control's 10 by 10 square, and the bottom
  // control's colour shows through at its centre.
  EXPECT_EQ(f.graphics->PaintedRegions()[0], (IPixelRect{10, 10, 10, 10}));
  EXPECT_TRUE(Near(PixelAt(*f.graphics, 15, 15), IColor(255, 0, 0, 200)));
}

// Records each request the graphics context makes of its window instead of acting on it, so tests
// can check resizes and cursor changes.
class RecordingWindow : public IGraphicsWindow
{
public:
  void EditorResized(int w, int h) override { sizes.emplace_back(w, h); }
  void HideMouseCursor(bool hide, bool keep) override
  {
    // Each call is stored as "hide" or "show", with " keep" appended when keep is set.
    cursor.push_back(std::string(hide ? "hide" : "show") + (keep ? " keep" : ""));
  }
  void SetMouseCursor(ECursor c) override { shapes.push_back(c); }
  std::vector<std::pair<int, int>> sizes;
  std::vector<std::string> cursor;
  std::vector<ECursor> shapes;
};

// One resize case: the scale passed to ResizeEditor, and the draw scale expected after clamping.
struct ScaleCase
{
  float requested;
  float drawn;
};

// Google Test finds this through argument lookup and uses it to print a case in failure messages.
void PrintTo(const ScaleCase& k, std::ostream* os)
{
  *os << k.requested << " draws at " << k.drawn;
}

class ResizeEditorScale : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P(ResizeEditorScale, TheScaleIsClampedToTheLimitsAndTheSurfaceFollows)
{
  GraphicsFixture f(626, 504, 1.f);
  RecordingWindow window;
  f.graphics->SetWindow(&window);
  // The limits are given larger first here and smaller first in the drag test, and both clamp, so
  // the order of the two arguments does not matter.
  f.graphics->SetScaleLimits(3.f, 0.5f);
  // The width and height stay 626 by 504, so only the scale can change.
  f.graphics->ResizeEditor(626, 504, GetParam().requested);
  EXPECT_FLOAT_EQ(f.graphics->GetDrawScale(), GetParam().drawn);
  EXPECT_EQ(f.graphics->Width(), 626);
  // PixelWidth is the editor width times the draw scale, rounded; at 0.75, 626 × 0.75 = 469.5
  // rounds to 470.
  EXPECT_EQ(f.graphics->PixelWidth(), int(std::lround(626.f * GetParam().drawn)));
  EXPECT_EQ(f.graphics->PixelHeight(), int(std::lround(504.f * GetParam().drawn)));
  // The fixture starts at scale 1, so a drawn scale of 1 is no change and the window must not be
  // told. Any other scale sends one EditorResized with the new pixel width.
  if (GetParam().drawn != 1.f)
  {
    ASSERT_EQ(window.sizes.size(), 1u);
    EXPECT_EQ(window.sizes[0].first, f.graphics->PixelWidth());
  }
  else
  {
    EXPECT_TRUE(window.sizes.empty());
  }
}

// 2 and 0.75 lie inside 0.5..3 and are kept, 0.25 rises to 0.5, 4 falls to 3, and NaN and -2 leave
// the scale at 1.
INSTANTIATE_TEST_SUITE_P(Limits, ResizeEditorScale,
                         ::testing::Values(ScaleCase{2.f, 2.f}, ScaleCase{0.25f, 0.5f}, ScaleCase{4.f, 3.f},
                                           ScaleCase{0.75f, 0.75f}, ScaleCase{NAN, 1.f},
                                           ScaleCase{-2.f, 1.f}));

TEST(Scale, ScreenScaleMultipliesTheDrawScaleAndControlsHearOfChanges)
{
  GraphicsFixture f(100, 50, 1.5f);
  ProbeControl* c = AddProbe(*f.graphics, IRect(0, 0, 10, 10));
  EXPECT_EQ(c->resizes, 1) << "once when added";
  f.graphics->SetScreenScale(2.f);
  // The total scale is the draw scale times the screen scale, 1.5 × 2 = 3, so 100 units become 300
  // pixels.
  EXPECT_FLOAT_EQ(f.graphics->GetTotalScale(), 3.f);
  EXPECT_EQ(f.graphics->PixelWidth(), 300);
  EXPECT_EQ(c->scaleChanges, 1);
  // A new width at the same draw scale resizes the controls but does not count as a scale change.
  f.graphics->ResizeEditor(120, 50, 1.5f);
  EXPECT_EQ(c->resizes, 2);
  EXPECT_EQ(c->scaleChanges, 1);
  f.graphics->ResizeEditor(120, 50, 1.5f);
  EXPECT_EQ(c->resizes, 2) << "no change, no calls";
}

// Logs each hook in the order the graphics context calls it; std::to_string prints the scale with
// six decimals, hence "1.000000".
class RecordingResizer : public ICornerResizerControl
{
public:
  RecordingResizer(const IRect& bounds, float size, std::vector<std::string>& log)
      : ICornerResizerControl(bounds, size), mLog(log)
  {
  }
  void OnSetUp() override { mLog.push_back("setup"); }
  void OnResize() override
  {
    mLog.push_back("resize");
    // The base call still places the corner rectangle, which the tests read after each resize.
    ICornerResizerControl::OnResize();
  }
  void OnScaleChanged() override { mLog.push_back("scale " + std::to_string(GetUI()->GetDrawScale())); }

private:
  std::vector<std::string>& mLog;
};

TEST(CornerResizer, InstallationSetsUpResizesAndAnnouncesTheScaleOnceOnly)
{
  GraphicsFixture f(200, 100);
  std::vector<std::string> log;
  // A 16-unit corner sits at the bottom right: 200 − 16 = 184 and 100 − 16 = 84.
  f.graphics->InstallCornerResizer(std::make_unique<RecordingResizer>(f.graphics->GetBounds(), 16.f, log));
  std::vector<std::string> second;
  // Because it is installed second, this resizer must be refused and never set up.
  f.graphics->InstallCornerResizer(std::make_unique<RecordingResizer>(f.graphics->GetBounds(), 30.f, second));
  EXPECT_EQ(log, (std::vector<std::string>{"setup", "resize", "scale 1.000000"}));
  EXPECT_TRUE(second.empty()) << "the second resizer is dropped";
  EXPECT_TRUE(f.graphics->ResizeModeScale());
  EXPECT_EQ(f.graphics->GetCornerResizer()->GetRect(), IRect(184, 84, 200, 100));
  EXPECT_EQ(f.graphics->ControlCount(), 0) << "not in the control list";

  // The target rectangle follows the new size, to 284..300 by 134..150.
  f.graphics->ResizeEditor(300, 150, 1.f);
  EXPECT_EQ(f.graphics->GetCornerResizer()->GetTargetRect(), IRect(284, 134, 300, 150));
}

TEST(CornerResizer, DraggingTheCornerScalesTheEditorWithoutChangingItsSize)
{
  GraphicsFixture f(200, 100);
  RecordingWindow window;
  f.graphics->SetWindow(&window);
  f.graphics->SetScaleLimits(0.5f, 3.f);
  std::vector<std::string> log;
  f.graphics->InstallCornerResizer(std::make_unique<RecordingResizer>(f.graphics->GetBounds(), 16.f, log));
  f.graphics->SetMouseOverEnabled(true);
  // The point 195, 95 lies inside the corner 184..200 by 84..100, so hovering there asks the
  // window for the diagonal resize cursor.
  f.graphics->OnMouseOver(195, 95, {});
  ASSERT_EQ(window.shapes.size(), 1u);
  EXPECT_EQ(window.shapes[0], ECursor::SizeNWSE);

  f.graphics->OnMouseDown(195, 95, {true});
  EXPECT_TRUE(f.graphics->ResizeGestureInProgress());
  // The window reports the pointer in units of the scale at that moment: 300 px right, 150 down.
  f.graphics->OnMouseDrag(295, 145, 100, 50, {true});
  // Width stays 200 units while the scale becomes 1.5, so the pixels grow to 200 × 1.5 = 300.
  EXPECT_FLOAT_EQ(f.graphics->GetDrawScale(), 1.5f);
  EXPECT_EQ(f.graphics->Width(), 200);
  EXPECT_EQ(f.graphics->PixelWidth(), 300);
  // Far past the corner, the scale would exceed the upper limit of 3, so it stops there.
  f.graphics->OnMouseDrag(1000, 1000, 10, 10, {true});
  EXPECT_FLOAT_EQ(f.graphics->GetDrawScale(), 3.f) << "limited";
  f.graphics->OnMouseUp(1000, 1000, {true});
  EXPECT_FALSE(f.graphics->ResizeGestureInProgress());
  // The resizer hears the final scale, 3.
  EXPECT_EQ(log.back(), "scale 3.000000");
  // The corner rectangle is kept in editor units, and the editor is still 200 by 100, so it does
  // not move.
  EXPECT_EQ(f.graphics->GetCornerResizer()->GetRect(), IRect(184, 84, 200, 100)) << "still in the corner";
}

} // namespace
} // namespace gfxtest
