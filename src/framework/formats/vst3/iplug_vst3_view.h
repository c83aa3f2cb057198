#pragma once

#include "framework/formats/vst3/iplug_vst3.h"
#include "framework/formats/vst3/vst3_run_loop_events.h"
#include "framework/formats/vst3/vst3_run_loop_timer.h"
#include "framework/graphics/x11_window.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <atomic>
#include <memory>

namespace iplug
{

/**
 * The editor view for X11 hosts. Creating it costs nothing; `attached` opens the plug-in's editor
 * in a child window of the host's window and hands the window's events and a repaint timer to the
 * run loop of the host's frame, which also ticks the plug-in's UI timer while the view is there.
 * `removed` (or the last release) unregisters both and destroys the window. One view of a
 * plug-in is attached at a time. Every call comes on the host's UI thread.
 */
class IPlugVST3::EditorView final : public Steinberg::IPlugView,
                                    public Steinberg::IPlugViewContentScaleSupport
{
public:
  explicit EditorView(IPlugVST3& plug);
  virtual ~EditorView();
  EditorView(const EditorView&) = delete;
  EditorView& operator=(const EditorView&) = delete;

  // FUnknown
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return ++mRefCount; }
  Steinberg::uint32 PLUGIN_API release() override;

  // IPlugView
  Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
  Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
  Steinberg::tresult PLUGIN_API removed() override;
  Steinberg::tresult PLUGIN_API onWheel(float) override { return Steinberg::kResultFalse; }
  Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16, Steinberg::int16, Steinberg::int16) override
  {
    return Steinberg::kResultFalse;
  }
  Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16, Steinberg::int16, Steinberg::int16) override
  {
    return Steinberg::kResultFalse;
  }
  Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
  Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
  Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool) override { return Steinberg::kResultOk; }
  Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;
  Steinberg::tresult PLUGIN_API canResize() override { return Steinberg::kResultFalse; }
  Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

  // IPlugViewContentScaleSupport
  Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

private:
  /** Unregisters the handlers, destroys the window and closes the editor; nothing when detached. */
  void Detach();
  void OnReadable();
  void OnTick();
  /** Asks the host's frame to show the editor's size, once per new size. UI thread, no lock held. */
  void RequestHostSize();
  /** Hands the host the edits the window's events made, when no host call is in progress. */
  void DeliverHostCalls();
  /** The editor's pixel size now, or the one it will open at. */
  void EditorSize(int& width, int& height) const;

  IPlugVST3& mPlug;
  std::atomic<Steinberg::uint32> mRefCount{1};
  Steinberg::IPtr<Steinberg::IPlugFrame> mFrame;
  Steinberg::IPtr<Steinberg::Linux::IRunLoop> mRunLoop;
  Steinberg::IPtr<Vst3RunLoopEvents> mEvents;
  Steinberg::IPtr<Vst3RunLoopTimer> mTimer;
  std::unique_ptr<igraphics::X11Window> mWindow;
  float mContentScale = 1.f;
  bool mDrivesUITimer = false;
  double mLastUITickMs = -1e300;
  // The size the host was told of (getSize, resizeView) and the one it gave (onSize).
  int mToldW = 0;
  int mToldH = 0;
  int mHostW = 0;
  int mHostH = 0;
  bool mResizing = false;
};

} // namespace iplug
