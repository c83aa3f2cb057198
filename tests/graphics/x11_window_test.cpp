// The X11 window layer on a private X server: the child window, what it shows, the events it hands
// the graphics context, its size, and what is left when it goes.
#include "graphics_test_support.h"

#include "framework/graphics/x11_window.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <functional>
#include <memory>

using namespace gfxtest;
using iplug::igraphics::X11Window;

namespace
{

// Colours are alpha first, then red, green and blue, the channels PixelIs reads back from bits 16,
// 8 and 0 of a pixel.
constexpr IColor kRed{255, 255, 0, 0};
constexpr IColor kBlue{255, 0, 0, 255};

/** A test's own connection and a top-level window standing in for a host's. */
class X11WindowTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Uses the display named by the environment; without one the test stops here.
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display: run under tests/support/with_xvfb.sh";
    parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 300, 0, 0, 0);
    XSelectInput(display, parent, StructureNotifyMask);
    XMapWindow(display, parent);
    XEvent e;
    // Blocks until the parent is mapped, so the editor window is opened into a viewable parent.
    do XWindowEvent(display, parent, StructureNotifyMask, &e);
    while (e.type != MapNotify);
  }
  void TearDown() override
  {
    // The editor window goes first, while its parent and the test's connection still exist.
    window.reset();
    if (display)
    {
      XDestroyWindow(display, parent);
      XCloseDisplay(display);
    }
  }

  void Open(float scale = 1.f)
  {
    // The editor is 200 x 100 units, red on the left half and blue on the right.
    fx = std::make_unique<GraphicsFixture>(200, 100, scale);
    left = static_cast<ProbeControl*>(
        fx->graphics->AddControl(std::make_unique<ProbeControl>(IRect(0, 0, 100, 100), kRed)));
    right = static_cast<ProbeControl*>(
        fx->graphics->AddControl(std::make_unique<ProbeControl>(IRect(100, 0, 200, 100), kBlue)));
    window = X11Window::Open(parent, *fx->graphics);
    ASSERT_NE(window, nullptr);
  }

  /** Runs the window as a host's run loop would until the condition holds; false after ~10 s. */
  bool PumpUntil(const std::function<bool()>& condition)
  {
    for (int i = 0; i < 1000; ++i)
    {
      XSync(display, False);
      pollfd fd{window->ConnectionFd(), POLLIN, 0};
      // The poll only waits up to 10 ms for input on the window's connection; its result is not
      // used.
      poll(&fd, 1, 10);
      // The fixture's clock moves 20 ms per round whatever the real time, so timed behaviour
      // advances at a fixed pace.
      fx->now += 20.0;
      window->Tick(fx->now);
      XSync(display, False);
      if (condition()) return true;
    }
    return false;
  }

  bool PixelIs(int x, int y, const IColor& c)
  {
    XImage* image = XGetImage(display, window->WindowId(), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Assumes eight bits per colour channel at bits 16, 8 and 0; alpha is not compared, and a
    // failed read counts as a mismatch.
    return int((p >> 16) & 0xFF) == c.R && int((p >> 8) & 0xFF) == c.G && int(p & 0xFF) == c.B;
  }

  bool SizeIs(int w, int h)
  {
    XWindowAttributes a{};
    return XGetWindowAttributes(display, window->WindowId(), &a) && a.width == w && a.height == h;
  }

  std::vector<Window> Children()
  {
    Window root = 0;
    Window up = 0;
    Window* list = nullptr;
    unsigned int n = 0;
    std::vector<Window> ids;
    // The list is freed with XFree; when the query fails the result is empty.
    if (XQueryTree(display, parent, &root, &up, &list, &n) && list)
    {
      ids.assign(list, list + n);
      XFree(list);
    }
    return ids;
  }

  /** A pointer event as the server would send it to the editor window, at window pixels. */
  void Send(int type, int x, int y, unsigned int button, unsigned int state)
  {
    XEvent e{};
    e.type = type;
    if (type == MotionNotify)
    {
      e.xmotion.window = window->WindowId();
      e.xmotion.x = x;
      e.xmotion.y = y;
      e.xmotion.state = state;
    }
    else
    {
      e.xbutton.window = window->WindowId();
      e.xbutton.x = x;
      e.xbutton.y = y;
      e.xbutton.button = button;
      e.xbutton.state = state;
      // Each button event is stamped 1 ms after the one before, so clicks sent back to back are
      // close in time.
      e.xbutton.time = ++time;
    }
    const long mask = type == MotionNotify  ? PointerMotionMask
                      : type == ButtonPress ? ButtonPressMask
                                            : ButtonReleaseMask;
    // Sent straight to the editor window without propagation, under the event mask that matches
    // its type.
    XSendEvent(display, window->WindowId(), False, mask, &e);
    XFlush(display);
  }

  Display* display = nullptr;
  Window parent = 0;
  std::unique_ptr<GraphicsFixture> fx;
  ProbeControl* left = nullptr;
  ProbeControl* right = nullptr;
  std::unique_ptr<X11Window> window;
  Time time = 1000;
};

TEST_F(X11WindowTest, ShowsTheEditorInAChildWindowOfTheParent)
{
  Open();
  EXPECT_EQ(Children(), std::vector<Window>{window->WindowId()});
  EXPECT_TRUE(SizeIs(200, 100));
  EXPECT_TRUE(PumpUntil([&] { return PixelIs(50, 50, kRed) && PixelIs(150, 50, kBlue); }));
}

TEST_F(X11WindowTest, OnlyChangedRegionsAreDrawnAgain)
{
  Open();
  ASSERT_TRUE(PumpUntil([&] { return PixelIs(150, 50, kBlue); }));
  // The left probe's draws are counted after the first full frame; repainting only the right half
  // must leave that count as it is.
  const int leftDraws = left->draws;
  right->mColor = kRed;
  fx->graphics->MarkRectDirty(right->GetRect());
  EXPECT_TRUE(PumpUntil([&] { return PixelIs(150, 50, kRed); }));
  EXPECT_EQ(left->draws, leftDraws);
}

struct DragCase
{
  const char* name;
  float drawScale;
  int fromY;
  int toY;
  float expectedDY; // editor units
};

class X11WindowDragTest : public X11WindowTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(X11WindowDragTest, PointerEventsReachTheControlInEditorUnits)
{
  const DragCase& c = GetParam();
  Open(c.drawScale);
  const int x = int(150 * c.drawScale);
  Send(ButtonPress, x, c.fromY, Button1, 0);
  Send(MotionNotify, x, c.toY, 0, Button1Mask);
  Send(ButtonRelease, x, c.toY, Button1, Button1Mask);
  ASSERT_TRUE(PumpUntil([&] { return right->events.size() >= 3; }));
  EXPECT_EQ(right->events, (std::vector<std::string>{"down", "drag", "up"}));
  EXPECT_FLOAT_EQ(right->dragDY, c.expectedDY);
  EXPECT_TRUE(left->events.empty());
}

// At scale 1, 60 to 40 moves up 20 units; at scale 2 the press lands at x = 300 pixels, editor x
// 150 in the right probe, and 100 to 160 is 60 / 2 = 30 units down.
INSTANTIATE_TEST_SUITE_P(Scales, X11WindowDragTest,
                         ::testing::Values(DragCase{"Scale1Up", 1.f, 60, 40, -20.f},
                                           DragCase{"Scale2Down", 2.f, 100, 160, 30.f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(X11WindowTest, TwoQuickClicksInPlaceAreADoubleClickAndTheWheelTurns)
{
  Open();
  Send(ButtonPress, 150, 50, Button1, 0);
  Send(ButtonRelease, 150, 50, Button1, Button1Mask);
  // The second press is one pixel off and still counts as in place; Button4 is one wheel step,
  // read as +1.
  Send(ButtonPress, 151, 50, Button1, 0);
  Send(ButtonRelease, 151, 50, Button1, Button1Mask);
  Send(ButtonPress, 150, 50, Button4, 0);
  ASSERT_TRUE(PumpUntil([&] { return right->events.size() >= 6; }));
  // A control's double click presses it as well, by default.
  EXPECT_EQ(right->events, (std::vector<std::string>{"down", "up", "dbl", "down", "up", "wheel"}));
  EXPECT_FLOAT_EQ(right->wheel, 1.f);
}

TEST_F(X11WindowTest, ARescaledEditorResizesItsWindow)
{
  Open();
  fx->graphics->ResizeEditor(200, 100, 2.f);
  EXPECT_EQ(window->EditorPixelWidth(), 400);
  EXPECT_EQ(window->EditorPixelHeight(), 200);
  // At scale 2 the window pixel (250, 150) is the editor point (125, 75), inside the blue half.
  EXPECT_TRUE(PumpUntil([&] { return SizeIs(400, 200) && PixelIs(250, 150, kBlue); }));
}

TEST_F(X11WindowTest, AWindowLargerThanTheEditorCentresIt)
{
  Open();
  window->SetHostSize(300, 200);
  // The editor sits 50 pixels in on each side; the margins are black.
  EXPECT_TRUE(
      PumpUntil([&] { return SizeIs(300, 200) && PixelIs(100, 100, kRed) && PixelIs(200, 100, kBlue); }));
  EXPECT_TRUE(PixelIs(10, 10, IColor(255, 0, 0, 0)));
  // Window pixel (60, 60) is the editor point (10, 10) once the margin is taken off, which lies in
  // the left probe only.
  Send(ButtonPress, 60, 60, Button1, 0);
  Send(ButtonRelease, 60, 60, Button1, Button1Mask);
  ASSERT_TRUE(PumpUntil([&] { return left->events.size() >= 2; }));
  EXPECT_TRUE(right->events.empty());
}

TEST_F(X11WindowTest, ClosingLeavesNoWindowAndDetachesTheContext)
{
  Open();
  const Window id = window->WindowId();
  window.reset();
  XSync(display, False);
  EXPECT_TRUE(Children().empty());
  EXPECT_EQ(std::find(Children().begin(), Children().end(), id), Children().end());
  // The context no longer reports to the window that is gone.
  fx->graphics->ResizeEditor(200, 100, 1.5f);
  fx->graphics->SetMouseCursor(iplug::igraphics::ECursor::SizeNWSE);
}

TEST_F(X11WindowTest, AParentThatIsNoWindowGivesNoWindow)
{
  fx = std::make_unique<GraphicsFixture>(200, 100);
  EXPECT_EQ(X11Window::Open(0, *fx->graphics), nullptr);
  // An id offset from the parent's is expected to name no window, so Open refuses it as it refuses
  // 0.
  EXPECT_EQ(X11Window::Open(parent + 0x1000, *fx->graphics), nullptr);
  // The connection still works: the bad id ended nothing.
  EXPECT_NE(X11Window::Open(parent, *fx->graphics), nullptr);
}

} // namespace
