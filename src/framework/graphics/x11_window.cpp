/*
 * Shows the editor in a child X11 window of a given parent window id, over a display connection of
 * its own. Open picks a visual that shows 32-bit xRGB pixels unchanged, creates and maps the
 * window, and registers it with the graphics object; the destructor undoes each of these steps.
 * Tick drains the queued X events into Dispatch, which turns them into the graphics object's
 * mouse, wheel and key calls in editor coordinates. Tick then applies pending resize and cursor
 * requests and copies freshly painted regions of the cairo image surface into the window.
 * EditorResized, HideMouseCursor and SetMouseCursor only store atomics, which ApplyPending reads
 * on the side that runs Tick.
 */
#include "framework/graphics/x11_window.h"

#include "framework/graphics/igraphics.h"

#include <cairo.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace iplug::igraphics
{

namespace
{

// Two presses closer than this, in time and in pixels, make a double click.
constexpr unsigned long kDoubleClickMs = 400;
// The distance is checked separately on each axis, in window pixels.
constexpr int kDoubleClickSlop = 4;

// StructureNotify brings the map, unmap and size-change events; key releases and enter events are
// not requested.
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            LeaveWindowMask | StructureNotifyMask | KeyPressMask;

// A wrong parent id must not end the host: errors of the creation calls are ignored and their
// results checked instead.
int IgnoreXError(Display*, XErrorEvent*)
{
  // Swallows every error. Open installs it only around the creation calls.
  return 0;
}

// Button 1 is treated as left, button 3 as right, and Mod1 as Alt.
IMouseModifiers ModifiersOf(unsigned int state)
{
  IMouseModifiers mod;
  mod.L = (state & Button1Mask) != 0;
  mod.R = (state & Button3Mask) != 0;
  mod.S = (state & ShiftMask) != 0;
  mod.C = (state & ControlMask) != 0;
  mod.A = (state & Mod1Mask) != 0;
  return mod;
}

// Produces one or two UTF-8 bytes; code points of 0x800 and above give an empty string, and
// KeyPressOf passes at most 0xFF.
std::string Utf8Of(unsigned long codePoint)
{
  std::string s;
  if (codePoint < 0x80)
  {
    s += static_cast<char>(codePoint);
  }
  else if (codePoint < 0x800)
  {
    s += static_cast<char>(0xC0 | (codePoint >> 6));
    s += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return s;
}

IKeyPress KeyPressOf(XKeyEvent& event)
{
  IKeyPress key;
  char text[8] = {};
  KeySym sym = NoSymbol;
  // n is the number of Latin-1 bytes the key produces; the keysym decides the named keys.
  const int n = XLookupString(&event, text, sizeof text, &sym, nullptr);
  switch (sym)
  {
  case XK_BackSpace:
    key.key = kKeyBackspace;
    break;
  case XK_Tab:
    key.key = kKeyTab;
    break;
  case XK_Return:
  case XK_KP_Enter:
    key.key = kKeyReturn;
    break;
  case XK_Escape:
    key.key = kKeyEscape;
    break;
  case XK_Left:
    key.key = kKeyLeft;
    break;
  case XK_Up:
    key.key = kKeyUp;
    break;
  case XK_Right:
    key.key = kKeyRight;
    break;
  case XK_Down:
    key.key = kKeyDown;
    break;
  case XK_Home:
    key.key = kKeyHome;
    break;
  case XK_End:
    key.key = kKeyEnd;
    break;
  case XK_Delete:
    key.key = kKeyDelete;
    break;
  default:
    // Printable Latin-1 text only; control characters are not typed text.
    if (n == 1 && static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7F)
      key.utf8 = Utf8Of(static_cast<unsigned char>(text[0]));
    break;
  }
  // X reports the modifier state as it was just before this press.
  key.S = (event.state & ShiftMask) != 0;
  key.C = (event.state & ControlMask) != 0;
  key.A = (event.state & Mod1Mask) != 0;
  return key;
}

/** A visual that shows 32-bit xRGB pixels as they are: true colour, 8 bits per primary. */
bool HoldsXrgb(const Visual* visual, int depth)
{
  // These masks mean each pixel's 32-bit word holds red, green and blue in its three low bytes.
  return visual && (depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 &&
         visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

} // namespace

std::unique_ptr<X11Window> X11Window::Open(unsigned long parent, IGraphics& graphics, const char* displayName)
{
  // A parent id of 0 is refused before any connection is made.
  if (parent == 0) return nullptr;
  Display* display = XOpenDisplay(displayName);
  if (!display) return nullptr;

  // The previous handler is kept and restored once the creation requests have been synced.
  XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  XWindowAttributes parentAttributes{};
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = 0;
  bool ownColormap = false;
  // If the parent cannot be queried, visual stays null, no window is created, and Open fails
  // below.
  if (XGetWindowAttributes(display, parent, &parentAttributes) != 0)
  {
    // The editor's pixels go out as they are drawn (32-bit xRGB): the parent's visual when it holds
    // them so, else a 24-bit true-colour visual of our own with its own colormap.
    if (HoldsXrgb(parentAttributes.visual, parentAttributes.depth))
    {
      visual = parentAttributes.visual;
      depth = parentAttributes.depth;
      colormap = parentAttributes.colormap;
    }
    else if (XVisualInfo info{}; XMatchVisualInfo(display, DefaultScreen(display), 24, TrueColor, &info) &&
                                 HoldsXrgb(info.visual, info.depth))
    {
      visual = info.visual;
      depth = info.depth;
      // This colormap belongs to the window; it is freed on failure, or later by the destructor
      // through mColormap.
      colormap = XCreateColormap(display, parent, visual, AllocNone);
      ownColormap = true;
    }
  }
  if (visual)
  {
    // No background, so the server never clears what we drew.
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = colormap;
    attributes.event_mask = kEventMask;
    // The window starts at the editor's pixel size, and the size the server reports is read back
    // into mWinW and mWinH.
    window = XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(graphics.PixelWidth()),
                           static_cast<unsigned>(graphics.PixelHeight()), 0, depth, InputOutput, visual,
                           CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
  }
  // Waits for the server to handle every request, so that any error from a bad parent arrives
  // while the ignoring handler is still installed and shows up as window 0 or a failed query.
  XSync(display, False);
  XWindowAttributes created{};
  const bool ok = window != 0 && XGetWindowAttributes(display, window, &created) != 0;
  XSetErrorHandler(previous);
  if (!ok)
  {
    if (ownColormap) XFreeColormap(display, colormap);
    XCloseDisplay(display);
    return nullptr;
  }

  std::unique_ptr<X11Window> self(new X11Window(display, window, graphics));
  self->mWinW = created.width;
  self->mWinH = created.height;
  self->mVisual = visual;
  self->mDepth = depth;
  // Only a colormap this code created is stored, so the destructor frees nothing that belongs to
  // the parent.
  if (ownColormap) self->mColormap = colormap;
  self->mGC = XCreateGC(display, window, 0, nullptr);
  XMapWindow(display, window);
  XFlush(display);
  // The graphics object can call back into the window from here on, and every control is marked
  // dirty for a full repaint.
  graphics.SetWindow(self.get());
  graphics.SetAllControlsDirty();
  return self;
}

X11Window::X11Window(Display* display, unsigned long window, IGraphics& graphics)
    : mDisplay(display), mWindow(window), mGraphics(graphics), mEditorW(graphics.PixelWidth()),
      mEditorH(graphics.PixelHeight())
{
  // A 1x1 bitmap with its one bit clear serves as both source and mask, which gives a cursor with
  // no visible pixels.
  static const char kNoBits[1] = {0};
  const Pixmap blank = XCreateBitmapFromData(mDisplay, mWindow, kNoBits, 1, 1);
  XColor black{};
  mBlankCursor = XCreatePixmapCursor(mDisplay, blank, blank, &black, &black, 0, 0);
  XFreePixmap(mDisplay, blank);
  mResizeCursor = XCreateFontCursor(mDisplay, XC_bottom_right_corner);
}

X11Window::~X11Window()
{
  // Detaches from the graphics object before any X resource is freed.
  mGraphics.SetWindow(nullptr);
  XFreeGC(mDisplay, mGC);
  XFreeCursor(mDisplay, mBlankCursor);
  XFreeCursor(mDisplay, mResizeCursor);
  XDestroyWindow(mDisplay, mWindow);
  if (mColormap) XFreeColormap(mDisplay, mColormap);
  XSync(mDisplay, False);
  XCloseDisplay(mDisplay);
}

int X11Window::ConnectionFd() const
{
  return ConnectionNumber(mDisplay);
}

void X11Window::EditorResized(int pixelWidth, int pixelHeight)
{
  // Only records the size; the release store of the flag ensures ApplyPending's acquire exchange
  // sees both sizes once it sees the flag.
  mEditorW.store(pixelWidth, std::memory_order_relaxed);
  mEditorH.store(pixelHeight, std::memory_order_relaxed);
  mResizePending.store(true, std::memory_order_release);
}

void X11Window::HideMouseCursor(bool hide, bool keepPosition)
{
  mKeepPosition.store(keepPosition, std::memory_order_relaxed);
  mCursorHidden.store(hide, std::memory_order_release);
}

void X11Window::SetMouseCursor(ECursor cursor)
{
  mCursor.store(cursor, std::memory_order_release);
}

int X11Window::OffsetX() const
{
  cairo_surface_t* image = mGraphics.GetSurface();
  // Centres the image in a larger window: a window 500 wide with an image 400 wide gives an offset
  // of 50, and a smaller window gives 0.
  return image ? std::max(0, (mWinW - cairo_image_surface_get_width(image)) / 2) : 0;
}

int X11Window::OffsetY() const
{
  cairo_surface_t* image = mGraphics.GetSurface();
  return image ? std::max(0, (mWinH - cairo_image_surface_get_height(image)) / 2) : 0;
}

void X11Window::EditorPoint(int wx, int wy, float& x, float& y) const
{
  // Converts window pixels to editor coordinates by removing the centring offset and then dividing
  // by the total scale; with offset 50 and scale 2, wx 250 becomes 100.
  const float scale = mGraphics.GetTotalScale();
  x = float(wx - OffsetX()) / scale;
  y = float(wy - OffsetY()) / scale;
}

void X11Window::ApplyPending()
{
  // The exchange clears the flag, so each request resizes once; sizes are floored at 1 because X
  // rejects zero-sized windows.
  if (mResizePending.exchange(false, std::memory_order_acquire))
  {
    const int w = std::max(1, mEditorW.load(std::memory_order_relaxed));
    const int h = std::max(1, mEditorH.load(std::memory_order_relaxed));
    XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(w), static_cast<unsigned>(h));
  }
  const bool hide = mCursorHidden.load(std::memory_order_acquire);
  const ECursor cursor = mCursor.load(std::memory_order_acquire);
  // When the pointer is hidden, its root position is saved; when it is shown again with
  // keepPosition set, it is warped back to that position.
  if (hide != mShownHidden)
  {
    Window root = 0;
    Window child = 0;
    int wx = 0;
    int wy = 0;
    unsigned int mask = 0;
    if (hide)
    {
      XQueryPointer(mDisplay, mWindow, &root, &child, &mHideRootX, &mHideRootY, &wx, &wy, &mask);
    }
    else if (mKeepPosition.load(std::memory_order_relaxed))
    {
      XWarpPointer(mDisplay, None, DefaultRootWindow(mDisplay), 0, 0, 0, 0, mHideRootX, mHideRootY);
    }
  }
  // Skips redefining the cursor when neither the hidden state nor the shape has changed.
  if (hide == mShownHidden && cursor == mShownCursor) return;
  mShownHidden = hide;
  mShownCursor = cursor;
  // Hiding takes precedence over the shape, and only SizeNWSE has a cursor of its own; any other
  // value falls back to the parent's cursor.
  if (hide)
    XDefineCursor(mDisplay, mWindow, mBlankCursor);
  else if (cursor == ECursor::SizeNWSE)
    XDefineCursor(mDisplay, mWindow, mResizeCursor);
  else
    XUndefineCursor(mDisplay, mWindow);
}

void X11Window::CopyToWindow(int x, int y, int w, int h)
{
  cairo_surface_t* image = mGraphics.GetSurface();
  // Nothing is copied before MapNotify, which then copies the whole image.
  if (!image || !mMapped) return;
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  // Clips the region to the image: with width 400, x 390 and w 20, only 10 columns are copied.
  x = std::clamp(x, 0, width);
  y = std::clamp(y, 0, height);
  w = std::min(w, width - x);
  h = std::min(h, height - y);
  if (w <= 0 || h <= 0) return;
  // An image that lends Xlib the surface's own pixels: 32 bits per pixel, in this machine's order.
  XImage* ximage =
      XCreateImage(mDisplay, static_cast<Visual*>(mVisual), static_cast<unsigned>(mDepth), ZPixmap, 0,
                   reinterpret_cast<char*>(cairo_image_surface_get_data(image)), static_cast<unsigned>(width),
                   static_cast<unsigned>(height), 32, cairo_image_surface_get_stride(image));
  if (!ximage) return;
  ximage->byte_order = LSBFirst;
  XPutImage(mDisplay, mWindow, mGC, ximage, x, y, OffsetX() + x, OffsetY() + y, static_cast<unsigned>(w),
            static_cast<unsigned>(h));
  // The pixels stay the surface's.
  ximage->data = nullptr;
  // With data null, XDestroyImage frees only the XImage, not cairo's buffer.
  XDestroyImage(ximage);
}

void X11Window::CopyAll()
{
  cairo_surface_t* image = mGraphics.GetSurface();
  if (!image || !mMapped) return;
  // The window may be larger than the editor: the margins are black.
  XSetForeground(mDisplay, mGC, 0);
  XFillRectangle(mDisplay, mWindow, mGC, 0, 0, static_cast<unsigned>(mWinW), static_cast<unsigned>(mWinH));
  CopyToWindow(0, 0, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
}

void X11Window::SetHostSize(int width, int height)
{
  // Sizes of zero or below are ignored.
  if (width <= 0 || height <= 0) return;
  XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(mDisplay);
}

void X11Window::ProcessEvents()
{
  // Events Xlib has already read do not make the descriptor readable again: drain the queue.
  while (XPending(mDisplay) > 0)
  {
    XEvent event;
    XNextEvent(mDisplay, &event);
    Dispatch(event);
  }
  // Requests stored by the setters are applied once per call, after the queue is empty.
  ApplyPending();
  XFlush(mDisplay);
}

void X11Window::Tick(double nowMs)
{
  ProcessEvents();
  // Regions are copied only when OnTimer reports that it painted.
  if (mGraphics.OnTimer(nowMs))
    for (const IPixelRect& r : mGraphics.PaintedRegions()) CopyToWindow(r.x, r.y, r.w, r.h);
  XFlush(mDisplay);
}

void X11Window::Dispatch(const XEvent& event)
{
  float x = 0.f;
  float y = 0.f;
  switch (event.type)
  {
  case Expose:
    // Only the last event of an expose series repaints, and it repaints the whole window.
    if (event.xexpose.count == 0) CopyAll();
    break;
  case MapNotify:
    mMapped = true;
    CopyAll();
    break;
  case UnmapNotify:
    mMapped = false;
    break;
  case ConfigureNotify:
    // Only a size change repaints, because a new size moves the centring offsets; a move alone is
    // ignored.
    if (event.xconfigure.width != mWinW || event.xconfigure.height != mWinH)
    {
      mWinW = event.xconfigure.width;
      mWinH = event.xconfigure.height;
      CopyAll();
    }
    break;
  case ButtonPress:
  {
    const XButtonEvent& b = event.xbutton;
    EditorPoint(b.x, b.y, x, y);
    mLastX = x;
    mLastY = y;
    IMouseModifiers mod = ModifiersOf(b.state);
    // Buttons 4 and 5 are wheel steps up and down. They update the last position but never start a
    // press.
    if (b.button == Button4 || b.button == Button5)
    {
      mGraphics.OnMouseWheel(x, y, mod, b.button == Button4 ? 1.f : -1.f);
      break;
    }
    // Middle and other buttons are ignored.
    if (b.button != Button1 && b.button != Button3) break;
    // The state reflects the buttons held before this event, so the modifiers are set to the
    // button being pressed.
    mod.L = b.button == Button1;
    mod.R = b.button == Button3;
    // A left press within kDoubleClickMs and kDoubleClickSlop of the last recorded left press is a
    // double click. The record is then cleared, so a third press starts a new pair, and 0 means no
    // press is recorded.
    const bool doubleClick =
        b.button == Button1 && mLastPressTime != 0 && b.time - mLastPressTime < kDoubleClickMs &&
        std::abs(b.x - mLastPressX) <= kDoubleClickSlop && std::abs(b.y - mLastPressY) <= kDoubleClickSlop;
    if (doubleClick)
    {
      mLastPressTime = 0;
      mGraphics.OnMouseDblClick(x, y, mod);
    }
    else
    {
      if (b.button == Button1)
      {
        mLastPressTime = b.time;
        mLastPressX = b.x;
        mLastPressY = b.y;
      }
      mGraphics.OnMouseDown(x, y, mod);
    }
    break;
  }
  case ButtonRelease:
  {
    const XButtonEvent& b = event.xbutton;
    if (b.button != Button1 && b.button != Button3) break;
    EditorPoint(b.x, b.y, x, y);
    IMouseModifiers mod = ModifiersOf(b.state);
    mod.L = b.button == Button1;
    mod.R = b.button == Button3;
    mGraphics.OnMouseUp(x, y, mod);
    mLastX = x;
    mLastY = y;
    break;
  }
  case MotionNotify:
  {
    const XMotionEvent& m = event.xmotion;
    EditorPoint(m.x, m.y, x, y);
    const IMouseModifiers mod = ModifiersOf(m.state);
    if (mod.L || mod.R)
    {
      // A drag is sent only while a button is held and the editor position has changed; the deltas
      // are measured from the last point seen by a press, release or motion event.
      if (x != mLastX || y != mLastY) mGraphics.OnMouseDrag(x, y, x - mLastX, y - mLastY, mod);
    }
    else
    {
      mGraphics.OnMouseOver(x, y, mod);
    }
    mLastX = x;
    mLastY = y;
    break;
  }
  case LeaveNotify:
    // Leaving the window while a button is held is not reported.
    if ((event.xcrossing.state & (Button1Mask | Button3Mask)) == 0) mGraphics.OnMouseOut();
    break;
  case KeyPress:
  {
    // Copied because XLookupString takes a non-const event.
    XKeyEvent key = event.xkey;
    mGraphics.OnKeyDown(KeyPressOf(key));
    break;
  }
  default:
    break;
  }
}

} // namespace iplug::igraphics
