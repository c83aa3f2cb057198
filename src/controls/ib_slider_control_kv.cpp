/*
 * A vertical fader whose handle bitmap slides along a track rectangle. mTrack is set only by
 * OnResize, and GetHandleRect, SnapValueToPoint and the press handling all read it. A press either
 * keeps the handle where it is, jumps the value to the clicked point, or leaves a stepped
 * parameter alone, and the base drag carries on from there. The base's gearing is rewritten from
 * mGearing on every drag event. While hovered, a value box sized to eight zeros is drawn at the
 * control's bottom.
 */
#include "controls/ib_slider_control_kv.h"

#include "controls/kv_control_helpers.h"
#include "framework/core/iparam.h"

#include <algorithm>
#include <cmath>

using namespace iplug::igraphics;

IBSliderControlKV::IBSliderControlKV(float x, float y, int paramIdx, const IBitmapHandle& handleBitmap,
                                     const IBitmapHandle& trackBitmap, const ITextStyle& textStyle,
                                     const IColor& valueBackColor, double gearing)
    : ISliderControlBase(FrameBoundsAt(x, y, trackBitmap), paramIdx, nullptr, EDirection::Vertical, gearing),
      IBitmapBase(handleBitmap), mTrackBitmap(trackBitmap), mGearing(gearing),
      mValueBackColor(valueBackColor), mMeasureText(8, '0')
{
  AttachIControl(this);
  SetTextStyle(textStyle);
}

IRect IBSliderControlKV::GetHandleRect() const
{
  const float hw = float(GetBitmap().FrameWidth());
  const float hh = float(GetBitmap().FrameHeight());
  // Value 1 puts the handle at the track top and 0 at its bottom. For example, with track T 10,
  // height 100 and handle height 20, value 0.25 gives top = 10 + 80 × 0.75 = 70.
  const float top = mTrack.T + (mTrack.H() - hh) * float(1.0 - GetValue());
  return {mTrack.L, top, mTrack.L + hw, top + hh};
}

IRect IBSliderControlKV::MeasureBox() const
{
  IGraphics* ui = GetUI();
  // Without a UI the box is empty. Otherwise it is the extent of mMeasureText, eight '0'
  // characters, in the control's text style.
  const IRect size = ui ? ui->TextExtent(GetTextStyle(), mMeasureText.c_str()) : IRect{};
  return {0.f, 0.f, size.W(), size.H()};
}

void IBSliderControlKV::OnResize()
{
  const IRect& r = GetRect();
  // With a track bitmap, the track is that bitmap's frame centred in the control. Without one, it
  // is a handle-wide column down the full height at the horizontal middle.
  if (mTrackBitmap.IsValid())
  {
    mTrack = CentredFrameRect(mTrackBitmap, r);
  }
  else
  {
    const float hw = float(GetBitmap().FrameWidth());
    mTrack = {r.MW() - hw / 2.f, r.T, r.MW() + hw / 2.f, r.B};
  }
  MarkDirty(false);
}

void IBSliderControlKV::OnMouseDown(float x, float y, const IMouseModifiers& mod)
{
  mPressed = true;
  // A press on the handle leaves the value as it is, so the drag starts from where the handle is.
  if (GetHandleRect().Contains(x, y))
  {
    // The handle is taken where it is; Control resets it.
    if (mod.C) ResetValueToDefault(ValueIndexAt(x, y));
  }
  else if (!ParamIsStepped(GetParam()))
  {
    SnapValueToPoint(x, y, EDirection::Vertical, mTrack, kNoValIdx, 0.0, 1.0);
  }
  // This is read after any reset or jump, so it holds the value the press left.
  mMouseDownValue = GetValue();
  // The cursor stays hidden for the whole press; OnMouseUp shows it again.
  if (GetUI()) GetUI()->SetCursorHidden(true, true);
}

void IBSliderControlKV::SnapValueToPoint(float /*x*/, float y, EDirection /*direction*/, const IRect& r,
                                         int valIdx, double lo, double hi)
{
  const double height = double(r.B - r.T);
  // y is clamped into the track: top gives 1, bottom gives 0, and a zero-height track gives 0. For
  // example, T 0, B 200, y 50 gives 1 − 50/200 = 0.75.
  double v = height > 0.0 ? 1.0 - double(std::clamp(y, r.T, r.B) - r.T) / height : 0.0;
  // The value is rounded to 0.001 before clamping to lo..hi, so 0.12345 becomes 0.123.
  v = std::clamp(std::round(v / 0.001) * 0.001, lo, hi);
  PutValue(v, valIdx);
  MarkDirty(true, valIdx);
}

void IBSliderControlKV::OnMouseDrag(float x, float y, float dX, float dY, const IMouseModifiers& mod)
{
  // A Control drag does nothing, so the reset done on press is not moved afterwards.
  if (mod.C) return;
  // The base makes a Shift drag ten times finer again: twenty times in all.
  ISliderControlBase::mGearing = mGearing * (mod.S ? 2.0 : 1.0);
  ISliderControlBase::OnMouseDrag(x, y, dX, dY, mod);
}

void IBSliderControlKV::OnMouseUp(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  mPressed = false;
  if (GetUI()) GetUI()->SetCursorHidden(false, true);
}

void IBSliderControlKV::OnMouseDoubleClick(float x, float y, const IMouseModifiers& /*mod*/)
{
  const IRect handle = GetHandleRect();
  const IRect size = MeasureBox();
  // The typed-value editor opens centred on the handle, with the measure box's size.
  if (GetUI()) GetUI()->AskUserForValue(*this, ValueIndexAt(x, y), handle.CentredInside(size.W(), size.H()));
}

void IBSliderControlKV::OnMouseWheel(float /*x*/, float /*y*/, const IMouseModifiers& mod, float delta)
{
  PutValue(kv::WheelValue(GetParam(), GetValue(), mod, delta, 1000.0), 0);
  MarkDirty(true);
}

void IBSliderControlKV::OnMouseOver(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  mMouseOver = true;
  MarkDirty(false);
}

void IBSliderControlKV::OnMouseOut()
{
  mMouseOver = false;
  MarkDirty(false);
}

void IBSliderControlKV::Draw(IGraphics& g)
{
  if (mTrackBitmap.IsValid()) g.DrawBitmap(mTrackBitmap, GetRect(), 1, &GetBlend());
  g.DrawBitmap(GetBitmap(), GetHandleRect(), 1, &GetBlend());
  if (!mMouseOver) return;
  const IRect size = MeasureBox();
  const IRect& r = GetRect();
  // The box is centred horizontally and sits on the control's bottom edge.
  const IRect box{r.MW() - size.W() / 2.f, r.B - size.H(), r.MW() + size.W() / 2.f, r.B};
  kv::DrawValueBox(g, *this, box, mValueBackColor, kv::ValueText(GetParam(), GetValue(), true));
}
