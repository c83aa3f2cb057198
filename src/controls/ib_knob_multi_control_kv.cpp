/*
 * Implements the bitmap knob's mouse handling and its hover value box, and a variant that holds
 * its value between two neighbouring parameters. A press records the value that drags start from
 * and hides the cursor until release. Drags and wheel turns compute a new normalized value through
 * the kv helpers and push it. The range variant runs Constrain inside MarkDirty, so every redraw
 * or push first clamps the value.
 */
#include "controls/ib_knob_multi_control_kv.h"

#include "controls/kv_control_helpers.h"
#include "framework/core/iparam.h"
#include "framework/graphics/ig_editor_delegate.h"

#include <algorithm>
#include <cmath>

using namespace iplug::igraphics;

IBKnobMultiControlKV::IBKnobMultiControlKV(int x, int y, int paramIdx, const IBitmapHandle& bitmap,
                                           const ITextStyle& textStyle, const IColor& valueBackColor,
                                           double gearing)
    : IBKnobControl(float(x), float(y), bitmap, paramIdx, EDirection::Vertical, gearing),
      mValueBackColor(valueBackColor), mMeasureText(6, '0')
{
  SetTextStyle(textStyle);
  // Six characters, matching the six zeros of mMeasureText that size the value box.
  SetTextEntryLength(6);
  SetValuePromptsEnabled(true);
}

IRect IBKnobMultiControlKV::GetValueTextRect() const
{
  IGraphics* ui = GetUI();
  // Without a UI there is nothing to measure, and the box has zero size, centred on the knob.
  const IRect size = ui ? ui->TextExtent(GetTextStyle(), mMeasureText.c_str()) : IRect{};
  return GetRect().CentredInside(size.W(), size.H());
}

void IBKnobMultiControlKV::OnMouseDown(float x, float y, const IMouseModifiers& mod)
{
  mPressed = true;
  // Drags are computed from this value, not from the current one.
  mMouseDownValue = GetValue();
  if (GetUI()) GetUI()->SetCursorHidden(true, true);
  // The drag starts from the value before the reset.
  if (mod.C) ResetValueToDefault(ValueIndexAt(x, y));
}

void IBKnobMultiControlKV::OnMouseUp(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  mPressed = false;
  if (GetUI()) GetUI()->SetCursorHidden(false, true);
}

void IBKnobMultiControlKV::OnMouseDrag(float /*x*/, float /*y*/, float /*dX*/, float dY,
                                       const IMouseModifiers& mod)
{
  // While Control is held a drag does nothing, so moving the mouse does not undo a Control-click
  // reset.
  if (mod.C) return;
  PutValue(kv::DragValue(GetParam(), mMouseDownValue, dY, DragArea(), mGearing, mod), 0);
  MarkDirty(true);
}

void IBKnobMultiControlKV::OnMouseDoubleClick(float x, float y, const IMouseModifiers& /*mod*/)
{
  if (GetUI()) GetUI()->AskUserForValue(*this, ValueIndexAt(x, y), GetValueTextRect());
}

void IBKnobMultiControlKV::OnMouseWheel(float /*x*/, float /*y*/, const IMouseModifiers& mod, float delta)
{
  const iplug::IParam* param = GetParam();
  // Stepped parameters round to their step grid; all others use a factor of 1.
  const double rounding = ParamIsStepped(param) ? kv::StepGridFactor(param) : 1.0;
  PutValue(kv::WheelValue(param, GetValue(), mod, delta, rounding), 0);
  MarkDirty(true);
}

void IBKnobMultiControlKV::OnMouseOver(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  mMouseOver = true;
  MarkDirty(false);
}

void IBKnobMultiControlKV::OnMouseOut()
{
  mMouseOver = false;
  MarkDirty(false);
}

void IBKnobMultiControlKV::Draw(IGraphics& g)
{
  DrawCurrentFrame(g);
  // The value box appears only while the mouse is over the knob.
  if (!mMouseOver) return;
  kv::DrawValueBox(g, *this, GetValueTextRect(), mValueBackColor,
                   kv::ValueText(GetParam(), GetValue(), true));
}

void IBKnobMultiControlRangeKV::MarkDirty(bool push, int valIdx)
{
  // Constraining first means the value that is drawn and pushed already keeps the distance.
  Constrain();
  IBKnobMultiControlKV::MarkDirty(push, valIdx);
}

void IBKnobMultiControlRangeKV::Constrain()
{
  const IGEditorDelegate* dlg = GetDelegate();
  const iplug::IParam* p = dlg ? dlg->GetParam(mRangeParamIdx) : nullptr;
  if (!p) return;
  // The work is done in the range parameter's own units: snap to its step, clamp to its range,
  // then clamp to the neighbours.
  double r = p->FromNormalized(GetValue(0));
  if (ParamIsStepped(p)) r = std::round(r / p->GetStep()) * p->GetStep();
  r = std::clamp(r, p->GetMin(), p->GetMax());
  const iplug::IParam* lower = dlg->GetParam(mLowerParamIdx);
  const iplug::IParam* upper = dlg->GetParam(mUpperParamIdx);
  // A missing neighbour falls back to the parameter's own limit. Example: lower at 2, upper at 5
  // and a distance of 1 allow 3 to 4, so a value of 7 becomes 4.
  const double low = lower ? lower->Value() + mMinDistance : p->GetMin();
  const double high = upper ? upper->Value() - mMinDistance : p->GetMax();
  // When the neighbours leave no room, the upper limit wins.
  r = std::min(high, std::max(low, r));
  PutValue(p->NormalizeValue(r), 0);
}
