/*
 * Implements a control's values and the bitmap helpers that turn a value into an animation frame.
 * Each value index holds a normalised double and an optional parameter index. User changes arrive
 * through SetValueFromUser or ResetValueToDefault. MarkDirty then clamps the values and, when
 * pushing, sends each bound one to the delegate, updates peer controls and runs the action
 * function. Values from the plug-in go through SetValueFromDelegate, which redraws without
 * pushing. GetParam finds nothing until SetGraphics has attached the control to a graphics
 * context.
 */
#include "framework/graphics/icontrol.h"

#include "framework/core/iparam.h"
#include "framework/graphics/control_bases.h"
#include "framework/graphics/ig_editor_delegate.h"
#include "framework/graphics/igraphics.h"

#include <algorithm>
#include <cmath>

namespace iplug::igraphics
{

IControl::IControl(const IRect& bounds, int paramIdx, IActionFunction actionFunc)
    : mVals{Value{paramIdx, 0.0}}, mRect(bounds), mTargetRect(bounds), mActionFunc(std::move(actionFunc))
{
}

IControl::IControl(const IRect& bounds, std::initializer_list<int> params, IActionFunction actionFunc)
    : mRect(bounds), mTargetRect(bounds), mActionFunc(std::move(actionFunc))
{
  for (int p : params) mVals.push_back(Value{p, 0.0});
  // An empty list still leaves one unbound value, so value index 0 exists for every control.
  if (mVals.empty()) mVals.push_back(Value{});
}

IGEditorDelegate* IControl::GetDelegate() const
{
  // Null before SetGraphics, which makes every parameter lookup return null for a control not yet
  // added.
  return mGraphics ? mGraphics->GetDelegate() : nullptr;
}

void IControl::SetGraphics(IGraphics* graphics, int tag)
{
  mGraphics = graphics;
  mTag = tag;
}

void IControl::OnMouseDown(float /*x*/, float /*y*/, const IMouseModifiers& mod)
{
  // Prompts are off by default, so a right click does nothing until SetValuePromptsEnabled(true);
  // the prompt is always for value index 0.
  if (mod.R && mValuePrompts) AskUserForValue(0);
}

void IControl::OnMouseDoubleClick(float x, float y, const IMouseModifiers& mod)
{
  bool hasParam = false;
  // One value with a parameter index above kNoParameter is enough to reset instead of forwarding
  // the click to OnMouseDown.
  for (const Value& v : mVals) hasParam = hasParam || v.paramIdx > kNoParameter;
  // The default ValueIndexAt gives kNoValIdx for a control of several values, so the reset then
  // covers all of them.
  if (hasParam)
    ResetValueToDefault(ValueIndexAt(x, y));
  else
    OnMouseDown(x, y, mod);
}

void IControl::OnMouseOver(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  if (!mMouseIsOver)
  {
    mMouseIsOver = true;
    // Only a redraw: hovering changes the look, not the value, so nothing is pushed.
    MarkDirty(false);
  }
}

void IControl::OnMouseOut()
{
  if (mMouseIsOver)
  {
    mMouseIsOver = false;
    MarkDirty(false);
  }
}

void IControl::OnPopupMenuResult(IPopupMenu* menu, int valIdx)
{
  // A negative valIdx falls back to value index 0 here and in the call below.
  const IParam* param = GetParam(valIdx < 0 ? 0 : valIdx);
  if (!menu || !param || !mGraphics) return;
  const int chosen = menu->GetChosenItemIdx();
  // A negative item index is ignored and leaves the value unchanged.
  if (chosen < 0) return;
  // Item i stands for min + i × step, the layout AskUserForValue builds, with a step of 0 or less
  // read as 1; e.g. min 0, step 0.5, item 3 gives 1.5, normalised before it is set.
  const double value = param->GetMin() + chosen * (param->GetStep() > 0.0 ? param->GetStep() : 1.0);
  mGraphics->SetValueFromUserWithGesture(*this, param->NormalizeValue(value), valIdx < 0 ? 0 : valIdx);
}

void IControl::OnTextEntryCompletion(const char* text, int valIdx)
{
  const int vi = valIdx < 0 ? 0 : valIdx;
  const IParam* param = GetParam(vi);
  if (!param || !mGraphics) return;
  double value = 0.0;
  // Text that does not parse leaves the value untouched.
  if (!param->StringToValue(text, value)) return;
  mGraphics->SetValueFromUserWithGesture(*this, param->NormalizeValue(value), vi);
}

void IControl::MarkDirty(bool push, int valIdx)
{
  mDirty = true;
  for (int i = 0; i < NVals(); ++i)
  {
    if (valIdx != kNoValIdx && valIdx != i) continue;
    double& v = mVals[size_t(i)].value;
    // NaN becomes 0 and anything else is limited to 0..1, e.g. 1.3 becomes 1.0; this also runs
    // without push, so values from the plug-in are kept in range too.
    v = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
  }
  if (!push) return;

  if (IGEditorDelegate* dlg = GetDelegate())
  {
    for (int i = 0; i < NVals(); ++i)
    {
      const Value& v = mVals[size_t(i)];
      // Values without a parameter are never sent to the delegate.
      if ((valIdx != kNoValIdx && valIdx != i) || v.paramIdx <= kNoParameter) continue;
      dlg->SendParameterValueFromUI(v.paramIdx, v.value);
      // Peers take the value through SetValueFromDelegate, which does not push, so the update does
      // not bounce back.
      mGraphics->UpdatePeers(this, v.paramIdx, v.value);
    }
  }
  // Runs on every push, even when no delegate is reachable.
  if (mActionFunc) mActionFunc(this);
}

void IControl::SetValueFromDelegate(double value, int valIdx)
{
  if (GetValue(valIdx) != value)
  {
    PutValue(value, valIdx);
    MarkDirty(false, valIdx);
  }
}

void IControl::SetValueFromUser(double value, int valIdx)
{
  if (GetValue(valIdx) != value)
  {
    PutValue(value, valIdx);
    MarkDirty(true, valIdx);
  }
}

void IControl::PutValue(double value, int valIdx)
{
  for (int i = 0; i < NVals(); ++i)
    if (valIdx == kNoValIdx || valIdx == i) mVals[size_t(i)].value = value;
}

double IControl::GetValue(int valIdx) const
{
  // An index out of range reads as 0 rather than failing.
  return valIdx >= 0 && valIdx < NVals() ? mVals[size_t(valIdx)].value : 0.0;
}

int IControl::GetParamIdx(int valIdx) const
{
  return valIdx >= 0 && valIdx < NVals() ? mVals[size_t(valIdx)].paramIdx : kNoParameter;
}

int IControl::ValIdxForParam(int paramIdx) const
{
  for (int i = 0; i < NVals(); ++i)
    if (mVals[size_t(i)].paramIdx == paramIdx) return i;
  return kNoValIdx;
}

const IParam* IControl::GetParam(int valIdx) const
{
  const IGEditorDelegate* dlg = GetDelegate();
  return dlg ? dlg->GetParam(GetParamIdx(valIdx)) : nullptr;
}

void IControl::ResetValueToDefault(int valIdx)
{
  for (int i = 0; i < NVals(); ++i)
  {
    if (valIdx != kNoValIdx && valIdx != i) continue;
    const IParam* param = GetParam(i);
    // Without a parameter the value resets to 0.
    PutValue(param ? param->GetDefault(true) : 0.0, i);
  }
  MarkDirty(true, valIdx);
}

int IControl::ValueIndexAt(float /*x*/, float /*y*/) const
{
  return NVals() == 1 ? 0 : kNoValIdx;
}

void IControl::AskUserForValue(int valIdx)
{
  if (!mGraphics) return;
  const IParam* param = GetParam(valIdx);
  // A menu of entries opens at the control; a typed value in a small box centred on it.
  const bool menu = ParamIsList(param);
  mGraphics->AskUserForValue(*this, valIdx, menu ? mRect : mRect.CentredInside(40.f, 16.f));
}

void IControl::SetTargetAndDrawRects(const IRect& r)
{
  mRect = r;
  mTargetRect = r;
  // OnResize runs before the redraw so the control lays itself out against the new rectangle
  // first.
  OnResize();
  MarkDirty(false);
}

void IControl::SetHidden(bool hidden)
{
  if (mHidden == hidden) return;
  mHidden = hidden;
  // Once hidden, the control stops covering its area, so the graphics context must repaint what
  // lies underneath.
  if (hidden && mGraphics) mGraphics->MarkRectDirty(mRect);
  MarkDirty(false);
}

void IControl::SetInactive(bool inactive)
{
  mInactive = inactive;
  mBlend.mWeight = inactive ? kInactiveBlendWeight : 1.f;
  MarkDirty(false);
}

IRect CentredFrameRect(const IBitmapHandle& bitmap, const IRect& r)
{
  // Integer frame sizes halved as floats: the frame's centre meets the rectangle's centre.
  const float fw = float(bitmap.FrameWidth());
  const float fh = float(bitmap.FrameHeight());
  // Example: r spanning 0..100 with a frame 40 wide gives l = 50 − 20 = 30 and a right edge of 70.
  const float l = (r.L + r.R) / 2.f - fw / 2.f;
  const float t = (r.T + r.B) / 2.f - fh / 2.f;
  return {l, t, l + fw, t + fh};
}

IRect FrameBoundsAt(float x, float y, const IBitmapHandle& bitmap)
{
  return {x, y, x + float(bitmap.FrameWidth()), y + float(bitmap.FrameHeight())};
}

int IBitmapBase::CurrentFrame() const
{
  const int n = mBitmap.N();
  const double value = mControl ? mControl->GetValue(0) : 0.0;
  // Zero, negative and NaN values all show frame 1, since NaN fails the > test.
  if (!(value > 0.0)) return 1;
  // Example: 10 frames at value 0.5 gives 9 × 0.5 = 4.5, plus 0.5 truncated to 5, so frame 6;
  // value 1 gives frame 10.
  const double frame = 1.0 + std::trunc(0.5 + double(n - 1) * value);
  // A value above 1 would pass the last frame, so the result is capped at n.
  return static_cast<int>(std::min(frame, double(n)));
}

void IBitmapBase::DrawCurrentFrame(IGraphics& g) const
{
  if (!mControl) return;
  g.DrawBitmap(mBitmap, CentredFrameRect(mBitmap, mControl->GetRect()), CurrentFrame(),
               &mControl->GetBlend());
}

void IBitmapBase::ReloadBitmapForScale()
{
  IGraphics* ui = mControl ? mControl->GetUI() : nullptr;
  if (!ui || !mBitmap.IsValid()) return;
  // Loads the same resource name with the same frame count and layout again; the screen scale is
  // truncated to an int.
  mBitmap = ui->LoadBitmapResource(mBitmap.ResourceName().c_str(), mBitmap.N(), mBitmap.FramesAreHorizontal(),
                                   static_cast<int>(ui->GetScreenScale()));
}

} // namespace iplug::igraphics
