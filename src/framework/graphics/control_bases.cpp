/*
 * Shared behaviour of value controls. It starts with helpers that classify a parameter and snap a
 * normalised value to its steps. Knob, slider and switch bases turn mouse input into normalised
 * values pushed with PutValue, and two bitmap-drawn controls and the editor's corner resize handle
 * build on them. In a knob or slider drag, a press records the current value and each drag adds
 * travel divided by gearing to that unsnapped value. Only the pushed copy is snapped, so small
 * moves add up until they cross a step.
 */
#include "framework/graphics/control_bases.h"

#include "framework/core/iparam.h"
#include "framework/graphics/igraphics.h"

#include <algorithm>
#include <cmath>

namespace iplug::igraphics
{

bool ParamIsStepped(const IParam* param)
{
  // A null parameter yields false. Requiring max above min keeps the range, used as a divisor in
  // SnapNormalizedToStep, above zero.
  return param && param->GetStepped() && param->GetStep() > 0.0 && param->GetMax() > param->GetMin();
}

bool ParamIsList(const IParam* param)
{
  // Without display texts nothing is a list; with them, an enum parameter counts even when it is
  // not stepped.
  return param && param->NDisplayTexts() > 0 && (param->Type() == IParam::kTypeEnum || ParamIsStepped(param));
}

double SnapNormalizedToStep(const IParam* param, double normalized)
{
  if (!ParamIsStepped(param)) return normalized;
  const double range = param->GetMax() - param->GetMin();
  const double r = param->GetMin() + normalized * range;
  // Example: min 0, max 10, step 2 and normalised 0.55 give r 5.5 and fmod 1.5, so r becomes 4 and
  // the result 0.4. The grid is whole multiples of the step counted from 0.
  return (r - std::fmod(r, param->GetStep()) - param->GetMin()) / range;
}

// Knob ------------------------------------------------------------------------------------------

IKnobControlBase::IKnobControlBase(const IRect& bounds, int paramIdx, IActionFunction actionFunc,
                                   EDirection direction, double gearing)
    : IControl(bounds, paramIdx, std::move(actionFunc)), mDirection(direction), mGearing(gearing)
{
}

void IKnobControlBase::OnMouseDown(float x, float y, const IMouseModifiers& mod)
{
  // A right press goes to the base handler without recording a start value or hiding the pointer.
  if (mod.R)
  {
    IControl::OnMouseDown(x, y, mod);
    return;
  }
  mPressed = true;
  mMouseDownValue = GetValue();
  if (mHideCursorOnDrag && GetUI()) GetUI()->SetCursorHidden(true, true);
}

void IKnobControlBase::OnMouseUp(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  if (mHideCursorOnDrag && GetUI()) GetUI()->SetCursorHidden(false, true);
  mPressed = false;
  MarkDirty(false);
}

void IKnobControlBase::OnMouseDrag(float /*x*/, float /*y*/, float dX, float dY, const IMouseModifiers& mod)
{
  const IRect area = DragArea();
  const double gearing = mGearing * (mod.S ? 10.0 : 1.0);
  // Top minus bottom is negative, so moving up (negative dY) raises the value. Example: an area
  // 100 high, gearing 4 and dY -10 give travel 0.1 and a rise of 0.025; with Shift the rise is
  // 0.0025.
  const double travel = mDirection == EDirection::Vertical ? double(dY) / double(area.T - area.B)
                                                           : double(dX) / double(area.R - area.L);
  // A zero-size area makes travel infinite or NaN; such a move is ignored, as is a zero gearing.
  if (!std::isfinite(travel) || gearing == 0.0) return;
  // Clamping the stored value means travel past an end is not banked, so reversing moves the value
  // at once.
  mMouseDownValue = std::clamp(mMouseDownValue + travel / gearing, 0.0, 1.0);
  PutValue(SnapNormalizedToStep(GetParam(), mMouseDownValue), 0);
  MarkDirty(true);
}

void IKnobControlBase::OnMouseWheel(float /*x*/, float /*y*/, const IMouseModifiers& mod, float delta)
{
  PutValue(GetValue() + (mod.C ? 0.001 : 0.01) * delta, 0);
  MarkDirty(true);
}

// Slider ----------------------------------------------------------------------------------------

ISliderControlBase::ISliderControlBase(const IRect& bounds, int paramIdx, IActionFunction actionFunc,
                                       EDirection direction, double gearing, float handleSize)
    : IControl(bounds, paramIdx, std::move(actionFunc)), mDirection(direction), mGearing(gearing),
      mHandleSize(handleSize), mTrack(bounds)
{
}

void ISliderControlBase::OnResize()
{
  mTrack = GetRect();
  MarkDirty(false);
}

void ISliderControlBase::OnMouseDown(float x, float y, const IMouseModifiers& mod)
{
  if (mod.R)
  {
    IControl::OnMouseDown(x, y, mod);
    return;
  }
  mPressed = true;
  // With the pointer visible, the value jumps to the pressed point before the start value is read.
  if (!mHideCursorOnDrag) SnapValueToPoint(x, y, mDirection, mTrack, kNoValIdx, 0.0, 1.0);
  mMouseDownValue = GetValue();
  if (mHideCursorOnDrag && GetUI()) GetUI()->SetCursorHidden(true, true);
}

void ISliderControlBase::OnMouseUp(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  if (mHideCursorOnDrag && GetUI()) GetUI()->SetCursorHidden(false, true);
  mPressed = false;
  MarkDirty(false);
}

void ISliderControlBase::OnMouseDrag(float x, float y, float dX, float dY, const IMouseModifiers& mod)
{
  if (!mHideCursorOnDrag)
  {
    // Absolute mode: the value follows the pointer and is not snapped to steps.
    SnapValueToPoint(x, y, mDirection, mTrack, kNoValIdx, 0.0, 1.0);
    return;
  }
  // Unlike the knob, Control also gives the finer gearing, and travel is measured on the track
  // instead of a drag area.
  const double gearing = mGearing * ((mod.S || mod.C) ? 10.0 : 1.0);
  const double travel = mDirection == EDirection::Vertical ? double(dY) / double(mTrack.T - mTrack.B)
                                                           : double(dX) / double(mTrack.R - mTrack.L);
  if (!std::isfinite(travel) || gearing == 0.0) return;
  mMouseDownValue = std::clamp(mMouseDownValue + travel / gearing, 0.0, 1.0);
  PutValue(SnapNormalizedToStep(GetParam(), mMouseDownValue), 0);
  MarkDirty(true);
}

void ISliderControlBase::OnMouseWheel(float /*x*/, float /*y*/, const IMouseModifiers& mod, float delta)
{
  PutValue(GetValue() + (mod.C ? 0.001 : 0.01) * delta, 0);
  MarkDirty(true);
}

void ISliderControlBase::SnapValueToPoint(float x, float y, EDirection direction, const IRect& r, int valIdx,
                                          double lo, double hi)
{
  double v = 0.0;
  if (direction == EDirection::Vertical)
    v = r.H() > 0.f ? 1.0 - double(std::clamp(y, r.T, r.B) - r.T) / double(r.H()) : 0.0;
  else
    v = r.W() > 0.f ? double(std::clamp(x, r.L, r.R) - r.L) / double(r.W()) : 0.0;
  PutValue(std::clamp(v, lo, hi), valIdx);
  MarkDirty(true, valIdx);
}

// Switch ----------------------------------------------------------------------------------------

ISwitchControlBase::ISwitchControlBase(const IRect& bounds, int paramIdx, IActionFunction actionFunc,
                                       int nStates)
    : IControl(bounds, paramIdx, std::move(actionFunc)), mNumStates(std::max(1, nStates))
{
}

void ISwitchControlBase::OnMouseDown(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  // Each press of any button adds 1/(states-1). With 3 states the value goes 0, 0.5, 1, then 1.5
  // wraps to 0. The 1.001 limit lets a sum a hair over 1 still count as the last state. A single
  // state steps by 1, so it alternates 0 and 1.
  double v = GetValue() + (mNumStates > 1 ? 1.0 / double(mNumStates - 1) : 1.0);
  if (v > 1.001) v = 0.0;
  PutValue(v, 0);
  MarkDirty(true);
}

// The state count is the bitmap's frame count.
IBSwitchControl::IBSwitchControl(float x, float y, const IBitmapHandle& bitmap, int paramIdx,
                                 IActionFunction actionFunc)
    : ISwitchControlBase(FrameBoundsAt(x, y, bitmap), paramIdx, std::move(actionFunc), bitmap.N()),
      IBitmapBase(bitmap)
{
  AttachIControl(this);
}

IBKnobControl::IBKnobControl(float x, float y, const IBitmapHandle& bitmap, int paramIdx,
                             EDirection direction, double gearing)
    : IKnobControlBase(FrameBoundsAt(x, y, bitmap), paramIdx, nullptr, direction, gearing),
      IBitmapBase(bitmap)
{
  AttachIControl(this);
}

// Corner resizer --------------------------------------------------------------------------------

ICornerResizerControl::ICornerResizerControl(const IRect& graphicsBounds, float size)
    : IControl(graphicsBounds), mSize(size)
{
}

void ICornerResizerControl::OnResize()
{
  if (IGraphics* ui = GetUI())
  {
    // The handle is placed from the editor's current size, not the bounds given at construction:
    // width 800, height 600 and size 20 give 780,580 to 800,600. The target rect matches so clicks
    // land on it. Without a UI the rect is kept.
    const float w = float(ui->Width());
    const float h = float(ui->Height());
    SetRect({w - mSize, h - mSize, w, h});
    SetTargetRect(GetRect());
  }
  MarkDirty(false);
}

void ICornerResizerControl::OnMouseDown(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  if (GetUI()) GetUI()->StartResizeGesture();
}

void ICornerResizerControl::OnMouseOver(float x, float y, const IMouseModifiers& mod)
{
  if (GetUI()) GetUI()->SetMouseCursor(ECursor::SizeNWSE);
  // The base call keeps the mouse-over state that Draw reads through GetMouseIsOver.
  IControl::OnMouseOver(x, y, mod);
}

void ICornerResizerControl::OnMouseOut()
{
  if (GetUI()) GetUI()->SetMouseCursor(ECursor::Arrow);
  IControl::OnMouseOut();
}

void ICornerResizerControl::Draw(IGraphics& g)
{
  const IRect& r = GetRect();
  // A running resize gesture keeps the handle lit even after the pointer has left it.
  const bool active = GetMouseIsOver() || g.ResizeGestureInProgress();
  const IColor color = active ? IColor(255, 200, 200, 200) : IColor(160, 120, 120, 120);
  // The vertices are top-right, bottom-right and bottom-left, so the triangle fills the
  // lower-right half of the square.
  g.FillTriangle(color, r.R, r.T, r.R, r.B, r.L, r.B, &GetBlend());
}

} // namespace iplug::igraphics
