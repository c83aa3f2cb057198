#pragma once

#include "framework/graphics/igraphics_window.h"

#include <atomic>
#include <memory>

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;
typedef struct _XGC* GC;

namespace iplug::igraphics
{

class IGraphics;

/**
 * Shows a graphics context in an X11 child window of a host's window, on an X connection of its
 * own. The host's run loop drives it: ProcessEvents when the connection's descriptor is readable,
 * Tick on a timer. Every X call happens inside Open, those two, SetHostSize and the destructor,
 * all on the host's UI thread; the context may ask for a new size or cursor from any thread that
 * holds its lock, and the window applies it on its next call.
 */
class X11Window final : public IGraphicsWindow
{
public:
  /** A child window of parent at the context's pixel size, shown; null when the display cannot be
      opened or parent is not a window. displayName null: $DISPLAY. */
  static std::unique_ptr<X11Window> Open(unsigned long parent, IGraphics& graphics,
                                         const char* displayName = nullptr);
  ~X11Window() override;
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  int ConnectionFd() const;
  unsigned long WindowId() const { return mWindow; }
  /** The editor's size in pixels, as the host should show it. */
  int EditorPixelWidth() const { return mEditorW.load(std::memory_order_relaxed); }
  int EditorPixelHeight() const { return mEditorH.load(std::memory_order_relaxed); }

  /** Reads and dispatches every X event already received or waiting on the connection. */
  void ProcessEvents();
  /** Events, then a frame when one is due at nowMs (a monotonic clock): copies what changed. */
  void Tick(double nowMs);
  /** The host sized the window: the editor is centred in it. */
  void SetHostSize(int width, int height);

  // IGraphicsWindow
  void EditorResized(int pixelWidth, int pixelHeight) override;
  void HideMouseCursor(bool hide, bool keepPosition) override;
  void SetMouseCursor(ECursor cursor) override;

private:
  X11Window(Display* display, unsigned long window, IGraphics& graphics);
  void Dispatch(const XEvent& event);
  void ApplyPending();
  void CopyToWindow(int x, int y, int w, int h);
  void CopyAll();
  void EditorPoint(int wx, int wy, float& x, float& y) const;
  int OffsetX() const;
  int OffsetY() const;

  Display* mDisplay;
  unsigned long mWindow;
  IGraphics& mGraphics;
  void* mVisual = nullptr; // the window's Visual
  int mDepth = 0;
  unsigned long mColormap = 0; // ours to free, when the parent's visual would not do
  GC mGC = nullptr;
  int mWinW = 0;
  int mWinH = 0;
  bool mMapped = false;
  unsigned long mBlankCursor = 0;
  unsigned long mResizeCursor = 0;

  // Asked by the context, applied on the UI thread.
  std::atomic<int> mEditorW{0};
  std::atomic<int> mEditorH{0};
  std::atomic<bool> mResizePending{false};
  std::atomic<bool> mCursorHidden{false};
  std::atomic<bool> mKeepPosition{false};
  std::atomic<ECursor> mCursor{ECursor::Arrow};
  bool mShownHidden = false;
  ECursor mShownCursor = ECursor::Arrow;
  int mHideRootX = 0;
  int mHideRootY = 0;

  // Pointer state for drags and double clicks.
  float mLastX = 0.f;
  float mLastY = 0.f;
  unsigned long mLastPressTime = 0;
  int mLastPressX = -100;
  int mLastPressY = -100;
};

} // namespace iplug::igraphics
