/*
 * Places a control the size of one bitmap frame at (x, y) and attaches the bitmap base to it.
 */
#include "controls/ib_bitmap_control_kv.h"

using namespace iplug::igraphics;

IBBitmapControlKV::IBBitmapControlKV(int x, int y, const IBitmapHandle& bitmap)
    : IControl(FrameBoundsAt(float(x), float(y), bitmap)), IBitmapBase(bitmap)
{
  AttachIControl(this);
}
