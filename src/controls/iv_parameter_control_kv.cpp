/*
 * Writes a parameter's value as text and edits it by a relative vertical drag. The press stores
 * mMouseDownValue, and kv::DragValue then advances it on each drag event by reference, so the drag
 * sums from the press value.
 */
#include "controls/iv_parameter_control_kv.h"

#include "controls/kv_control_helpers.h"

using namespace iplug::igraphics;

IVParameterControlKV::IVParameterControlKV(const IRect& bounds, int paramIdx, const ITextStyle& textStyle,
                                           double gearing)
    : IKnobControlBase(bounds, paramIdx, nullptr, EDirection::Vertical, gearing)
{
  SetTextStyle(textStyle);
  SetValuePromptsEnabled(true);
}

void IVParameterControlKV::OnMouseDown(float x, float y, const IMouseModifiers& mod)
{
  mPressed = true;
  // This is stored before any Control reset, so it holds the value from before the press.
  mMouseDownValue = GetValue();
  if (GetUI()) GetUI()->SetCursorHidden(true, true);
  if (mod.C) ResetValueToDefault(ValueIndexAt(x, y));
}

void IVParameterControlKV::OnMouseUp(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  mPressed = false;
  if (GetUI()) GetUI()->SetCursorHidden(false, true);
}

void IVParameterControlKV::OnMouseDrag(float /*x*/, float /*y*/, float /*dX*/, float dY,
                                       const IMouseModifiers& mod)
{
  if (mod.C) return;
  // mMouseDownValue keeps the unsnapped running sum, while the value put is the one snapped to the
  // parameter's steps.
  PutValue(kv::DragValue(GetParam(), mMouseDownValue, dY, DragArea(), mGearing, mod), 0);
  MarkDirty(true);
}

void IVParameterControlKV::OnMouseDoubleClick(float x, float y, const IMouseModifiers& /*mod*/)
{
  // The constructor turns prompts on, and the editor covers the whole control rectangle.
  if (ValuePromptsEnabled() && GetUI()) GetUI()->AskUserForValue(*this, ValueIndexAt(x, y), GetRect());
}

void IVParameterControlKV::OnMouseWheel(float /*x*/, float /*y*/, const IMouseModifiers& mod, float delta)
{
  PutValue(kv::WheelValue(GetParam(), GetValue(), mod, delta, 1000.0), 0);
  MarkDirty(true);
}

void IVParameterControlKV::Draw(IGraphics& g)
{
  const std::string text = kv::ValueText(GetParam(), GetValue(), false);
  // An empty text, as for a missing parameter, draws nothing.
  if (!text.empty()) g.RenderText(kv::ValueTextStyle(*this), text.c_str(), GetRect());
}
