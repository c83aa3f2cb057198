// The VST2 editor opcodes: the editor in an X11 child window of the host's window, pumped by the
// host's idle calls.
#include "framework/formats/vst2/iplug_vst2.h"

#include "framework/graphics/igraphics.h"
#include "framework/graphics/x11_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace iplug
{

namespace
{

double NowMs()
{
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

int16_t ClampToRect(int v)
{
  return static_cast<int16_t>(std::clamp(v, 0, int(std::numeric_limits<int16_t>::max())));
}

} // namespace

void IPlugVST2::EditorSize(int& width, int& height) const
{
  if (mEditorWindow)
  {
    width = mEditorWindow->EditorPixelWidth();
    height = mEditorWindow->EditorPixelHeight();
    return;
  }
  const float scale = LastEditorDrawScale();
  width = std::max(1, static_cast<int>(std::lround(float(GetEditorWidth()) * scale)));
  height = std::max(1, static_cast<int>(std::lround(float(GetEditorHeight()) * scale)));
}

intptr_t IPlugVST2::EditGetRect(void* ptr)
{
  if (!ptr) return 0;
  auto** rect = static_cast<vst2::ERect**>(ptr);
  if (!HasUI())
  {
    *rect = nullptr;
    return 0;
  }
  int w = 0;
  int h = 0;
  EditorSize(w, h);
  mEditRect = {0, 0, ClampToRect(h), ClampToRect(w)};
  mToldW = w;
  mToldH = h;
  *rect = &mEditRect;
  return 1;
}

intptr_t IPlugVST2::EditOpen(void* parent)
{
  if (!HasUI() || !parent) return 0;
  // A second open moves the editor to the new parent.
  EditClose();
  {
    const IMutexLock lock(GetUILock());
    igraphics::IGraphics* graphics = OpenEditor();
    if (!graphics) return 0;
    mEditorWindow = igraphics::X11Window::Open(reinterpret_cast<uintptr_t>(parent), *graphics);
    if (!mEditorWindow)
    {
      CloseEditor();
      return 0;
    }
  }
  // Outside the lock: stopping waits for a tick in progress, which takes the lock.
  if (UITimerOnThread())
  {
    StopUITimer();
    mDrivesUITimer = true;
  }
  return 1;
}

void IPlugVST2::EditClose()
{
  if (!mEditorWindow) return;
  {
    const IMutexLock lock(GetUILock());
    mEditorWindow.reset();
    CloseEditor();
  }
  if (mDrivesUITimer)
  {
    mDrivesUITimer = false;
    StartUITimerThread();
  }
}

void IPlugVST2::EditIdle()
{
  if (!mEditorWindow) return;
  const double now = NowMs();
  if (mDrivesUITimer && now - mLastUITickMs >= UITimer::kPeriodMs - 1)
  {
    mLastUITickMs = now;
    TickUITimer();
  }
  {
    const IMutexLock lock(GetUILock());
    mEditorWindow->Tick(now);
  }
  // A new size goes to the host with the other host calls, on the way out of this call.
  const int w = mEditorWindow->EditorPixelWidth();
  const int h = mEditorWindow->EditorPixelHeight();
  if (w != mToldW || h != mToldH)
  {
    mToldW = w;
    mToldH = h;
    mSizeWindowPending = true;
  }
}

} // namespace iplug
