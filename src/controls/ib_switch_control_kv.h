#pragma once

#include "framework/graphics/control_bases.h"

/** A switch bound to a parameter that steps through its bitmap's frames, one per press, and wraps. */
class IBSwitchControlKV : public iplug::igraphics::IBSwitchControl
{
public:
  IBSwitchControlKV(int x, int y, int paramIdx, const iplug::igraphics::IBitmapHandle& bitmap,
                    bool showBitmap);

  /** Steps by 1 / (frames - 1) (by 1 with one frame) and returns to 0 past the last state. */
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseUp(float, float, const iplug::igraphics::IMouseModifiers&) override { MarkDirty(false); }
  void OnMouseOver(float, float, const iplug::igraphics::IMouseModifiers&) override { MarkDirty(false); }
  void OnMouseOut() override { MarkDirty(false); }
  void Draw(iplug::igraphics::IGraphics& g) override;

  /** When false the switch draws nothing but still takes the mouse. */
  bool mShowBitmap;
};
