/*
 * An icon that keeps no value and, on each press, hands its command to kv::SendCommand. Hovering
 * only switches which bitmap frame is drawn.
 */
#include "controls/ib_update_control_kv.h"

#include "controls/kv_control_helpers.h"

#include <algorithm>

using namespace iplug::igraphics;

IBUpdateControlKV::IBUpdateControlKV(int x, int y, const IBitmapHandle& bitmap, int command)
    : IControl(FrameBoundsAt(float(x), float(y), bitmap)), IBitmapBase(bitmap), mCommand(command)
{
  AttachIControl(this);
  SetTooltipText("Click to check for updates");
}

void IBUpdateControlKV::OnMouseDown(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  kv::SendCommand(*this, mCommand);
}

void IBUpdateControlKV::OnMouseOver(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  mMouseOver = true;
  MarkDirty(false);
}

void IBUpdateControlKV::OnMouseOut()
{
  mMouseOver = false;
  MarkDirty(false);
}

void IBUpdateControlKV::Draw(IGraphics& g)
{
  const int n = GetBitmap().N();
  // Frames count from 1. A bitmap with fewer than two frames always shows frame 1; otherwise frame
  // 2 shows while hovered and frame 1 the rest of the time.
  const int frame = n >= 2 ? std::min(mMouseOver ? 2 : 1, n) : 1;
  g.DrawBitmap(GetBitmap(), CentredFrameRect(GetBitmap(), GetRect()), frame, &GetBlend());
}
