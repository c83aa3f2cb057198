#pragma once

#include "framework/graphics/icontrol.h"

/**
 * A bitmap bound to a list parameter: it shows the frame of the current entry, and a click opens a
 * menu of the entries in which the user picks the new one.
 */
class IBPopupMenuKV : public iplug::igraphics::IControl, public iplug::igraphics::IBitmapBase
{
public:
  IBPopupMenuKV(int x, int y, int paramIdx, const iplug::igraphics::IBitmapHandle& bitmap, bool wheelEnabled,
                iplug::igraphics::IActionFunction actionFunc, bool hideBitmap, bool hoverFrame);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  /** With the wheel enabled, a positive delta moves to an earlier entry. */
  void OnMouseWheel(float x, float y, const iplug::igraphics::IMouseModifiers& mod, float delta) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseOut() override;
  void OnScaleChanged() override { ReloadBitmapForScale(); }
  void Draw(iplug::igraphics::IGraphics& g) override;

  bool mWheelEnabled;
  /** Nothing is drawn. */
  bool mHideBitmap;
  /** The frame shows the hover state instead of the entry. */
  bool mHoverFrame;
  bool mHover = false;
};
