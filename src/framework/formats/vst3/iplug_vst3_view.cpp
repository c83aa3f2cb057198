/*
 * The VST3 editor view for X11 hosts: `attached` opens the plug-in's graphics in an X11 window
 * embedded in the host's parent window, then registers with the host's run loop an event handler
 * on the window's connection and a timer. Those callbacks (`OnReadable`, `OnTick`) work the window
 * under the UI lock, then ask the host for any size change and hand over queued host calls.
 * `Detach`, reached from `removed`, from a failed `attached` and from the destructor, undoes all
 * of it. `mPlug.mView` marks the one attached view, so a second view cannot attach while one is
 * open.
 */
#include "framework/formats/vst3/iplug_vst3_view.h"

#include "framework/formats/vst3/iplug_vst3_host_entry.h"
#include "framework/graphics/igraphics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

using namespace Steinberg;

namespace iplug
{

namespace
{

double NowMs()
{
  using namespace std::chrono;
  // The steady clock only moves forward, so a change of wall-clock time cannot stall or rush the
  // UI ticks.
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

/** Keeps a view alive while a host call made from inside it may release it. */
class KeepAlive
{
public:
  // The extra reference defers a `delete this` from `release` until this scope ends.
  explicit KeepAlive(FUnknown& object) : mObject(object) { mObject.addRef(); }
  ~KeepAlive() { mObject.release(); }
  KeepAlive(const KeepAlive&) = delete;
  KeepAlive& operator=(const KeepAlive&) = delete;

private:
  FUnknown& mObject;
};

} // namespace

IPlugVST3::EditorView::EditorView(IPlugVST3& plug) : mPlug(plug)
{
  // The view holds the plug-in until its destructor, which still calls into it through `Detach`.
  mPlug.addRef();
}

IPlugVST3::EditorView::~EditorView()
{
  // A host that releases the view without `removed` leaves nothing behind either.
  Detach();
  mPlug.release();
}

tresult PLUGIN_API IPlugVST3::EditorView::queryInterface(const TUID queried, void** obj)
{
  if (!obj) return kInvalidArgument;
  void* found = nullptr;
  if (FUnknownPrivate::iidEqual(queried, FUnknown::iid) || FUnknownPrivate::iidEqual(queried, IPlugView::iid))
    found = static_cast<IPlugView*>(this);
  else if (FUnknownPrivate::iidEqual(queried, IPlugViewContentScaleSupport::iid))
    found = static_cast<IPlugViewContentScaleSupport*>(this);
  if (!found)
  {
    *obj = nullptr;
    return kNoInterface;
  }
  addRef();
  *obj = found;
  return kResultOk;
}

uint32 PLUGIN_API IPlugVST3::EditorView::release()
{
  // The count is returned from the local, because after the delete no member may be touched.
  const uint32 count = --mRefCount;
  if (count == 0) delete this;
  return count;
}

tresult PLUGIN_API IPlugVST3::EditorView::isPlatformTypeSupported(FIDString type)
{
  return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API IPlugVST3::EditorView::attached(void* parent, FIDString type)
{
  const HostEntry entry(mPlug);
  if (isPlatformTypeSupported(type) != kResultTrue) return kResultFalse;
  if (!parent) return kInvalidArgument;
  // One editor per plug-in: its graphics context has one window.
  if (mWindow || mPlug.mView) return kResultFalse;
  // The run loop comes from the frame given to `setFrame`; without one, attaching fails before
  // anything is opened.
  IPtr<Linux::IRunLoop> runLoop = FUnknownPtr<Linux::IRunLoop>(mFrame);
  if (!runLoop) return kResultFalse;

  int periodMs = 0;
  {
    const IMutexLock lock(mPlug.GetUILock());
    igraphics::IGraphics* graphics = mPlug.OpenEditor();
    if (!graphics) return kResultFalse;
    graphics->SetScreenScale(mContentScale);
    mWindow = igraphics::X11Window::Open(reinterpret_cast<uintptr_t>(parent), *graphics);
    if (!mWindow)
    {
      mPlug.CloseEditor();
      return kResultFalse;
    }
    // For example 60 FPS gives 16 ms, while 200 FPS gives 5 and is raised to 10.
    periodMs = std::max(10, 1000 / graphics->FPS());
  }
  mPlug.mView = this;

  mRunLoop = runLoop;
  // The callbacks capture `this`; `Detach` disconnects them before unregistering, so none reaches
  // a destroyed view.
  mEvents = owned(new Vst3RunLoopEvents([this] { OnReadable(); }));
  mTimer = owned(new Vst3RunLoopTimer([this] { OnTick(); }));
  if (mRunLoop->registerEventHandler(mEvents, mWindow->ConnectionFd()) != kResultOk) mEvents = nullptr;
  if (mRunLoop->registerTimer(mTimer, static_cast<Linux::TimerInterval>(periodMs)) != kResultOk)
    mTimer = nullptr;
  // A failure here closes the window and the editor again and clears `mPlug.mView`.
  if (!mEvents || !mTimer)
  {
    Detach();
    return kResultFalse;
  }
  // While the editor is open, the plug-in's UI work runs on the host's UI thread with it.
  if (mPlug.UITimerOnThread())
  {
    // From now on `OnTick` ticks the plug-in's UI timer, and `Detach` restarts the timer thread.
    mPlug.StopUITimer();
    mDrivesUITimer = true;
  }
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::EditorView::removed()
{
  const HostEntry entry(mPlug);
  Detach();
  return kResultOk;
}

void IPlugVST3::EditorView::Detach()
{
  if (mEvents) mEvents->Disconnect();
  if (mTimer) mTimer->Disconnect();
  if (mRunLoop)
  {
    if (mEvents) mRunLoop->unregisterEventHandler(mEvents);
    if (mTimer) mRunLoop->unregisterTimer(mTimer);
  }
  mEvents = nullptr;
  mTimer = nullptr;
  mRunLoop = nullptr;
  if (mWindow)
  {
    // The window goes before `CloseEditor`, under the same lock that the callbacks take.
    const IMutexLock lock(mPlug.GetUILock());
    mWindow.reset();
    mPlug.CloseEditor();
  }
  if (mPlug.mView == this) mPlug.mView = nullptr;
  if (mDrivesUITimer)
  {
    mDrivesUITimer = false;
    // The thread restarts only while the plug-in is still initialized and no run-loop timer drives
    // it.
    if (mPlug.mInitCount > 0 && !mPlug.mRunLoopTimer) mPlug.StartUITimerThread();
  }
}

void IPlugVST3::EditorView::OnReadable()
{
  // Asking the host for a size or handing it calls may make it release this view.
  const KeepAlive alive(*static_cast<IPlugView*>(this));
  {
    const IMutexLock lock(mPlug.GetUILock());
    if (mWindow) mWindow->ProcessEvents();
  }
  RequestHostSize();
  DeliverHostCalls();
}

void IPlugVST3::EditorView::OnTick()
{
  const KeepAlive alive(*static_cast<IPlugView*>(this));
  const double now = NowMs();
  // The timer fires at least every 10 ms; the plug-in's timer ticks only once its own period has
  // passed, less one millisecond of jitter allowance.
  if (mDrivesUITimer && now - mLastUITickMs >= UITimer::kPeriodMs - 1)
  {
    mLastUITickMs = now;
    mPlug.TickUITimer();
  }
  {
    const IMutexLock lock(mPlug.GetUILock());
    if (mWindow) mWindow->Tick(now);
  }
  RequestHostSize();
  DeliverHostCalls();
}

void IPlugVST3::EditorView::DeliverHostCalls()
{
  // Inside a host call, the outermost `HostEntry` hands the calls over on its way out instead.
  if (mPlug.OnUIThread() && mPlug.mUIDepth == 0) mPlug.DeliverHostCalls();
}

void IPlugVST3::EditorView::RequestHostSize()
{
  if (!mWindow || !mFrame || mResizing) return;
  const int w = mWindow->EditorPixelWidth();
  const int h = mWindow->EditorPixelHeight();
  // A size the host has already been told of, or has itself set through `onSize`, needs no
  // request.
  if ((w == mToldW && h == mToldH) || (w == mHostW && h == mHostH)) return;
  mToldW = w;
  mToldH = h;
  ViewRect rect(0, 0, w, h);
  // The local reference keeps the frame alive if `setFrame` replaces it during the call.
  const IPtr<IPlugFrame> frame = mFrame;
  // `resizeView` may call back into the view; the flag makes a nested request return at once.
  mResizing = true;
  frame->resizeView(this, &rect);
  mResizing = false;
}

void IPlugVST3::EditorView::EditorSize(int& width, int& height) const
{
  if (mWindow)
  {
    width = mWindow->EditorPixelWidth();
    height = mWindow->EditorPixelHeight();
    return;
  }
  // Before a window exists: width 400, draw scale 1 and content scale 1.5 give 600, never less
  // than 1.
  const float scale = mPlug.LastEditorDrawScale() * mContentScale;
  width = std::max(1, static_cast<int>(std::lround(float(mPlug.GetEditorWidth()) * scale)));
  height = std::max(1, static_cast<int>(std::lround(float(mPlug.GetEditorHeight()) * scale)));
}

tresult PLUGIN_API IPlugVST3::EditorView::getSize(ViewRect* size)
{
  if (!size) return kInvalidArgument;
  int w = 0;
  int h = 0;
  EditorSize(w, h);
  *size = ViewRect(0, 0, w, h);
  // Remembering the reported size stops `RequestHostSize` from asking for that same size again.
  mToldW = w;
  mToldH = h;
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::EditorView::onSize(ViewRect* newSize)
{
  if (!newSize) return kInvalidArgument;
  mHostW = newSize->getWidth();
  mHostH = newSize->getHeight();
  if (mWindow)
  {
    const IMutexLock lock(mPlug.GetUILock());
    mWindow->SetHostSize(mHostW, mHostH);
  }
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::EditorView::setFrame(IPlugFrame* frame)
{
  mFrame = frame;
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::EditorView::checkSizeConstraint(ViewRect* rect)
{
  if (!rect) return kInvalidArgument;
  // The host cannot resize the editor: the only size that fits is its own.
  int w = 0;
  int h = 0;
  EditorSize(w, h);
  rect->right = rect->left + w;
  rect->bottom = rect->top + h;
  return kResultTrue;
}

tresult PLUGIN_API IPlugVST3::EditorView::setContentScaleFactor(ScaleFactor factor)
{
  if (!std::isfinite(factor) || factor <= 0.f) return kInvalidArgument;
  // The scale is kept even without a window, and `attached` hands it to the graphics when opening.
  mContentScale = factor;
  if (mWindow)
  {
    const IMutexLock lock(mPlug.GetUILock());
    if (igraphics::IGraphics* graphics = mPlug.GetUI()) graphics->SetScreenScale(factor);
  }
  return kResultOk;
}

} // namespace iplug
