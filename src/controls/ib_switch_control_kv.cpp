#include "controls/ib_switch_control_kv.h"

using namespace iplug::igraphics;

IBSwitchControlKV::IBSwitchControlKV(int x, int y, int paramIdx, const IBitmapHandle& bitmap, bool showBitmap)
    : IBSwitchControl(float(x), float(y), bitmap, paramIdx), mShowBitmap(showBitmap)
{
}

void IBSwitchControlKV::OnMouseDown(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  // The number of states is the bitmap's; 1.001 lets rounding leave the sum a little above 1.
  const int n = GetBitmap().N();
  PutValue(GetValue() + (n > 1 ? 1.0 / double(n - 1) : 1.0), 0);
  if (GetValue(0) > 1.001) PutValue(0.0, 0);
  MarkDirty(true);
}

void IBSwitchControlKV::Draw(IGraphics& g)
{
  if (mShowBitmap) DrawCurrentFrame(g);
}
