/*
 * Owns one X display connection and one simple top-level window on it, both freed in the
 * destructor. The window selects only StructureNotify events. map() waits for MapNotify, and
 * drainEvents() discards whatever has queued between polls of the connection descriptor.
 * children(), windowExists() and pixel() ask the server what an embedded editor window has done to
 * the window.
 */
#include "host_window/x11_host_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace host_window
{

namespace
{
// Swallows the BadWindow error that XGetWindowAttributes raises for a destroyed window; otherwise
// Xlib's default handler would end the process.
int ignoreXError(Display*, XErrorEvent*)
{
  return 0;
}
} // namespace

X11HostWindow::X11HostWindow(int width, int height, const std::string& title)
{
  display_ = XOpenDisplay(nullptr);
  if (!display_) throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
  const int screen = DefaultScreen(display_);
  window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, BlackPixel(display_, screen),
                                BlackPixel(display_, screen));
  XStoreName(display_, window_, title.c_str());
  XSelectInput(display_, window_, StructureNotifyMask);
  XFlush(display_);
}

X11HostWindow::~X11HostWindow()
{
  XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

int X11HostWindow::connectionFd() const
{
  return ConnectionNumber(display_);
}

void X11HostWindow::map()
{
  XMapWindow(display_, window_);
  XEvent event;
  // XWindowEvent blocks until a matching event arrives. Other StructureNotify events, such as
  // ConfigureNotify, are consumed and skipped.
  do XWindowEvent(display_, window_, StructureNotifyMask, &event);
  while (event.type != MapNotify);
}

void X11HostWindow::resize(int width, int height)
{
  XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(display_);
}

void X11HostWindow::drainEvents()
{
  while (XPending(display_) > 0)
  {
    XEvent event;
    XNextEvent(display_, &event);
  }
}

std::vector<unsigned long> X11HostWindow::children() const
{
  std::vector<unsigned long> ids;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // XQueryTree returns 0 on failure, and the list may be null when there are no children; either
  // way the result is empty.
  if (XQueryTree(display_, window_, &root, &parent, &children, &count) != 0 && children)
  {
    ids.assign(children, children + count);
    XFree(children);
  }
  return ids;
}

bool X11HostWindow::windowExists(unsigned long window) const
{
  XErrorHandler previous = XSetErrorHandler(ignoreXError);
  XWindowAttributes attributes{};
  const bool exists = XGetWindowAttributes(display_, window, &attributes) != 0;
  // XSync makes any error from the query arrive while ignoreXError is still installed, before the
  // previous handler comes back.
  XSync(display_, False);
  XSetErrorHandler(previous);
  return exists;
}

unsigned long X11HostWindow::pixel(int x, int y) const
{
  XImage* image = XGetImage(display_, window_, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const unsigned long value = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return value;
}

} // namespace host_window
