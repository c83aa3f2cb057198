/*
 * Shows a list parameter as a bitmap and opens the framework's value prompt on every press,
 * treating double clicks as single ones. When enabled, the wheel moves by whole entries. Draw
 * shows the entry frame, the hover frame or nothing, according to the two flags set at
 * construction.
 */
#include "controls/ib_popup_menu_kv.h"

#include "framework/core/iparam.h"
#include "framework/graphics/igraphics.h"

#include <algorithm>
#include <cmath>

using namespace iplug::igraphics;

IBPopupMenuKV::IBPopupMenuKV(int x, int y, int paramIdx, const IBitmapHandle& bitmap, bool wheelEnabled,
                             IActionFunction actionFunc, bool hideBitmap, bool hoverFrame)
    : IControl(FrameBoundsAt(float(x), float(y), bitmap), paramIdx, std::move(actionFunc)),
      IBitmapBase(bitmap), mWheelEnabled(wheelEnabled), mHideBitmap(hideBitmap), mHoverFrame(hoverFrame)
{
  AttachIControl(this);
  // Without prompts a click would open nothing.
  SetValuePromptsEnabled(true);
  SetMouseDblAsSingleClick(true);
}

void IBPopupMenuKV::OnMouseDown(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  AskUserForValue(0);
}

void IBPopupMenuKV::OnMouseWheel(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/, float delta)
{
  const iplug::IParam* p = GetParam();
  // Disabled wheels, missing parameters and parameters with no range are left alone, which also
  // avoids a division by zero.
  if (!mWheelEnabled || !p || p->GetMax() <= p->GetMin()) return;
  // Both value and delta are truncated, so a delta of 0.5 moves nothing; with a range of 0 to 4,
  // value 2 and delta 1 give 1 / 4 = 0.25.
  const double v = (std::trunc(p->Value()) - std::trunc(double(delta))) / (p->GetMax() - p->GetMin());
  // Clamping keeps the wheel from moving past the first or last entry.
  PutValue(std::clamp(v, 0.0, 1.0), 0);
  MarkDirty(true);
}

void IBPopupMenuKV::OnMouseOver(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  mHover = true;
  MarkDirty(false);
}

void IBPopupMenuKV::OnMouseOut()
{
  mHover = false;
  MarkDirty(false);
}

void IBPopupMenuKV::Draw(IGraphics& g)
{
  if (mHideBitmap) return;
  if (!mHoverFrame)
  {
    DrawCurrentFrame(g);
    return;
  }
  const int frame = mHover && GetBitmap().N() >= 2 ? 2 : 1;
  g.DrawBitmap(GetBitmap(), CentredFrameRect(GetBitmap(), GetRect()), frame, &GetBlend());
}
