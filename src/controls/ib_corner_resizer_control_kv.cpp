/*
 * Keeps a bitmap handle in the editor's bottom-right corner. A press starts a scale-mode resize
 * gesture, and scale changes and double clicks go to the plug-in as command indices. OnResize
 * moves the handle back to the corner whenever the editor's size changes. Draw picks the hover
 * frame while the pointer is over it or a gesture runs.
 */
#include "controls/ib_corner_resizer_control_kv.h"

#include "controls/kv_control_helpers.h"

#include <algorithm>

using namespace iplug::igraphics;

IBCornerResizerControlKV::IBCornerResizerControlKV(const IRect& editorBounds, float size,
                                                   const IBitmapHandle& bitmap)
    : ICornerResizerControl(editorBounds, size), IBitmapBase(bitmap)
{
  AttachIControl(this);
}

void IBCornerResizerControlKV::OnMouseDown(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  if (IGraphics* ui = GetUI())
  {
    // Scale mode is set before the gesture starts, so the gesture runs in scale mode.
    ui->SetResizeModeScale();
    ui->StartResizeGesture();
  }
}

void IBCornerResizerControlKV::OnMouseDoubleClick(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  // The plug-in resets its scale; the editor follows on its next periodic update.
  if (IGraphics* ui = GetUI()) ui->SetResizeModeScale();
  kv::SendCommand(*this, mDoubleClickCommand);
}

void IBCornerResizerControlKV::OnScaleChanged()
{
  kv::SendCommand(*this, mScaleChangedCommand);
}

void IBCornerResizerControlKV::OnResize()
{
  if (IGraphics* ui = GetUI())
  {
    const float w = float(ui->Width());
    const float h = float(ui->Height());
    // W() is used for both sides, so the handle is a square: in an 800 by 600 editor with a
    // 20-wide bitmap the rect is (780, 580, 800, 600).
    const float s = float(GetBitmap().W());
    SetRect({w - s, h - s, w, h});
    SetTargetRect(GetRect());
  }
  MarkDirty(false);
}

void IBCornerResizerControlKV::Draw(IGraphics& g)
{
  const int n = GetBitmap().N();
  // The hover frame stays on during a resize gesture, even after the pointer has left the handle.
  const int state = GetMouseIsOver() || g.ResizeGestureInProgress() ? 2 : 1;
  // A one-frame bitmap always draws frame 1; otherwise the state is capped at the frame count.
  const int frame = n >= 2 ? std::min(state, n) : 1;
  const IRect& r = GetRect();
  const IRect dest{r.L, r.T, r.L + float(GetBitmap().FrameWidth()), r.T + float(GetBitmap().FrameHeight())};
  g.DrawBitmap(GetBitmap(), dest, frame, &GetBlend());
}
