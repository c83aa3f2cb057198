// A top-level X11 window of a host of our own, for a plug-in's editor to attach to.
#pragma once

#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace host_window
{

// Throws std::runtime_error when the display cannot be opened.
class X11HostWindow
{
public:
  X11HostWindow(int width, int height, const std::string& title);
  ~X11HostWindow();
  X11HostWindow(const X11HostWindow&) = delete;
  X11HostWindow& operator=(const X11HostWindow&) = delete;

  unsigned long id() const { return window_; }
  int connectionFd() const;
  // Shows the window and returns once the server has mapped it.
  void map();
  void resize(int width, int height);
  // Reads and drops the window's own events.
  void drainEvents();
  // Windows inside this one (a plug-in's editor window while attached).
  std::vector<unsigned long> children() const;
  bool windowExists(unsigned long window) const;
  // The pixel at (x, y) of the window as the screen shows it, child windows included.
  unsigned long pixel(int x, int y) const;

private:
  Display* display_;
  unsigned long window_;
};

} // namespace host_window
