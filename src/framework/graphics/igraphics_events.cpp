/*
 * Routes the window's mouse and key events, given in editor units, to the right receiver. A shown
 * message box comes first, then an active text entry, then an open menu, and only then the
 * controls. A pressed control holds the mouse until release, and each of its parameters runs
 * inside a host gesture from press to release. Hover tracking feeds mouse-over calls and the
 * tooltip timer. A corner-resize drag changes only the draw scale.
 */
#include "framework/graphics/igraphics.h"

#include "framework/graphics/control_bases.h"
#include "framework/graphics/ig_editor_delegate.h"
#include "framework/graphics/message_box_control.h"
#include "framework/graphics/popup_menu_control.h"
#include "framework/graphics/text_entry_control.h"

#include <algorithm>

namespace iplug::igraphics
{

// The message box, an open menu and the text entry take the mouse before the controls do, in that
// order; a control pressed by the mouse holds it until the button is released.

IControl* IGraphics::ControlUnder(float x, float y) const
{
  // The corner resizer wins over the controls beneath it. The controls are searched from the last
  // added, which is drawn on top, and hidden, inactive and mouse-ignoring ones are skipped.
  if (mCornerResizer && !mCornerResizer->IsHidden() && mCornerResizer->IsHit(x, y))
    return mCornerResizer.get();
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it)
  {
    IControl* c = it->get();
    if (!c->IsHidden() && !c->IsInactive() && !c->GetIgnoreMouse() && c->IsHit(x, y)) return c;
  }
  return nullptr;
}

bool IGraphics::ModalOverlayTakesMouse() const
{
  // mMessageBox is dereferenced with no null check here and elsewhere in this file, so it must
  // exist whenever events arrive.
  return mMessageBox->IsShown() || (mPopupMenu && mPopupMenu->IsOpen()) ||
         (mTextEntry && mTextEntry->IsActive());
}

void IGraphics::BeginCaptureGestures(IControl& control)
{
  // One gesture is begun per value that has a parameter, and each is recorded so
  // EndCaptureGestures ends exactly the gestures that were begun.
  for (int vi = 0; vi < control.NVals(); ++vi)
  {
    const int paramIdx = control.GetParamIdx(vi);
    if (paramIdx <= kNoParameter) continue;
    mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
    mCaptureGestures.push_back(paramIdx);
  }
}

void IGraphics::EndCaptureGestures()
{
  std::vector<int> gestures;
  // The list is emptied before the delegate is called, so a re-entrant end during those calls
  // finds nothing and ends nothing twice.
  gestures.swap(mCaptureGestures);
  for (int paramIdx : gestures) mDelegate.EndInformHostOfParamChangeFromUI(paramIdx);
}

void IGraphics::PressControl(IControl& control, float x, float y, const IMouseModifiers& mod,
                             bool doubleClick)
{
  // Capture is taken before the handler runs, so a handler that calls ReleaseMouseCapture clears
  // it and ends the gestures.
  mCapture = &control;
  BeginCaptureGestures(control);
  if (doubleClick && !control.MouseDblAsSingleClick())
    control.OnMouseDoubleClick(x, y, mod);
  else
    control.OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseDown(float x, float y, const IMouseModifiers& mod)
{
  OnPress(x, y, mod, false);
}

void IGraphics::OnMouseDblClick(float x, float y, const IMouseModifiers& mod)
{
  OnPress(x, y, mod, true);
}

void IGraphics::OnPress(float x, float y, const IMouseModifiers& mod, bool doubleClick)
{
  mMouseX = x;
  mMouseY = y;
  HideTooltip();
  // Any press hides the tooltip and cancels the pending hover.
  mHoverPending = false;
  if (mMessageBox->IsShown())
  {
    mMessageBox->OnMouseDown(x, y, mod);
    return;
  }
  if (mTextEntry && mTextEntry->IsActive())
  {
    if (mTextEntry->IsHit(x, y))
    {
      // The flag routes the following drags and the release to the text entry, even after the
      // pointer leaves it.
      mTextEntryPressed = true;
      if (doubleClick)
        mTextEntry->OnMouseDoubleClick(x, y, mod);
      else
        mTextEntry->OnMouseDown(x, y, mod);
    }
    else
    {
      // A click outside the text entry only dismisses it; the control under the pointer gets
      // nothing.
      mTextEntry->Dismiss();
    }
    return;
  }
  if (mPopupMenu && mPopupMenu->IsOpen())
  {
    mPopupMenu->OnMouseDown(x, y, mod);
    return;
  }
  // A press while a control still holds the mouse is ignored.
  if (mCapture) return;
  if (IControl* c = ControlUnder(x, y)) PressControl(*c, x, y, mod, doubleClick);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseModifiers& mod)
{
  mMouseX = x;
  mMouseY = y;
  if (mMessageBox->IsShown())
  {
    mMessageBox->OnMouseUp(x, y, mod);
    return;
  }
  if (mTextEntryPressed)
  {
    mTextEntryPressed = false;
    if (mTextEntry) mTextEntry->OnMouseUp(x, y, mod);
    return;
  }
  if (mResizeGesture)
  {
    mResizeGesture = false;
    if (mCornerResizer) mCornerResizer->MarkDirty(false);
  }
  // Gestures end after OnMouseUp, so any value the control sets on release is still inside the
  // gesture.
  if (IControl* c = mCapture)
  {
    mCapture = nullptr;
    c->OnMouseUp(x, y, mod);
    EndCaptureGestures();
  }
  // The release also reaches a menu that is open at this point, such as one opened by the press.
  if (mPopupMenu && mPopupMenu->IsOpen()) mPopupMenu->OnMouseUp(x, y, mod);
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const IMouseModifiers& mod)
{
  mMouseX = x;
  mMouseY = y;
  if (mMessageBox->IsShown()) return;
  if (mResizeGesture)
  {
    DragResize(x, y);
    return;
  }
  if (mTextEntryPressed)
  {
    if (mTextEntry) mTextEntry->OnMouseDrag(x, y, dX, dY, mod);
    return;
  }
  if (mPopupMenu && mPopupMenu->IsOpen())
  {
    mPopupMenu->OnMouseDrag(x, y, dX, dY, mod);
    return;
  }
  if (mCapture) mCapture->OnMouseDrag(x, y, dX, dY, mod);
}

void IGraphics::OnMouseOver(float x, float y, const IMouseModifiers& mod)
{
  mMouseX = x;
  mMouseY = y;
  if (mMessageBox->IsShown())
  {
    mMessageBox->OnMouseOver(x, y, mod);
    return;
  }
  if (mPopupMenu && mPopupMenu->IsOpen())
  {
    mPopupMenu->OnMouseOver(x, y, mod);
    return;
  }
  UpdateHover(x, y, mod);
}

void IGraphics::UpdateHover(float x, float y, const IMouseModifiers& mod)
{
  IControl* under = ControlUnder(x, y);
  // When the hovered control changes, the old one gets OnMouseOut, the tooltip hides, and the
  // hover start is reset to -1 for a new wait.
  if (under != mMouseOverControl)
  {
    if (mMouseOverControl && mMouseOverEnabled) mMouseOverControl->OnMouseOut();
    mMouseOverControl = under;
    HideTooltip();
    mHoverPending = under != nullptr;
    mHoverStartMs = -1.0;
  }
  if (under && mMouseOverEnabled) under->OnMouseOver(x, y, mod);
}

void IGraphics::OnMouseOut()
{
  HideTooltip();
  mHoverPending = false;
  if (mMouseOverControl && mMouseOverEnabled) mMouseOverControl->OnMouseOut();
  mMouseOverControl = nullptr;
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseModifiers& mod, float delta)
{
  mMouseX = x;
  mMouseY = y;
  // An open menu takes the wheel: a long one scrolls.
  if (!mMessageBox->IsShown() && mPopupMenu && mPopupMenu->IsOpen())
  {
    mPopupMenu->OnMouseWheel(x, y, mod, delta);
    return;
  }
  if (ModalOverlayTakesMouse() || mCapture) return;
  IControl* c = ControlUnder(x, y);
  if (!c) return;
  HideTooltip();
  // Each wheel event on a control is wrapped in its own begin and end of gestures.
  BeginCaptureGestures(*c);
  c->OnMouseWheel(x, y, mod, delta);
  EndCaptureGestures();
}

bool IGraphics::OnKeyDown(const IKeyPress& key)
{
  // Keys go only to the overlays; false lets the caller pass the key on.
  if (mMessageBox->IsShown()) return mMessageBox->OnKeyDown(key);
  if (mTextEntry && mTextEntry->IsActive()) return mTextEntry->OnKeyDown(key);
  if (mPopupMenu && mPopupMenu->IsOpen()) return mPopupMenu->OnKeyDown(key);
  return false;
}

void IGraphics::ReleaseMouseCapture()
{
  // Capture is dropped without calling the control's OnMouseUp.
  mCapture = nullptr;
  mResizeGesture = false;
  mTextEntryPressed = false;
  EndCaptureGestures();
  if (mCursorHidden) SetCursorHidden(false, true);
}

void IGraphics::SetCursorHidden(bool hide, bool keepPosition)
{
  // When the state is unchanged, the window is not called.
  if (hide == mCursorHidden) return;
  mCursorHidden = hide;
  if (mWindow) mWindow->HideMouseCursor(hide, keepPosition);
}

void IGraphics::SetMouseCursor(ECursor cursor)
{
  if (cursor == mCursor) return;
  mCursor = cursor;
  if (mWindow) mWindow->SetMouseCursor(cursor);
}

void IGraphics::StartResizeGesture()
{
  if (!mResizeModeScale) return;
  // Keep the pointer's distance, in window pixels, from the editor's bottom-right corner.
  const float s = GetTotalScale();
  // With width 400, mouse x 390 and total scale 2, the offset is 20 device pixels.
  mResizeOffsetX = (float(mWidth) - mMouseX) * s;
  mResizeOffsetY = (float(mHeight) - mMouseY) * s;
  mResizeGesture = true;
  if (mCornerResizer) mCornerResizer->MarkDirty(false);
}

void IGraphics::DragResize(float x, float y)
{
  const float s = GetTotalScale();
  const float cornerX = x * s + mResizeOffsetX;
  const float cornerY = y * s + mResizeOffsetY;
  // The new scale is the corner position in pixels over the size in screen pixels, and the larger
  // axis wins. A corner at 900 px with width 400 at screen scale 1 gives 2.25; ResizeEditor then
  // clamps it to the limits.
  const float scale =
      std::max(cornerX / (float(mWidth) * mScreenScale), cornerY / (float(mHeight) * mScreenScale));
  ResizeEditor(mWidth, mHeight, scale);
}

} // namespace iplug::igraphics
