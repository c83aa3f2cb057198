#pragma once

#include "framework/graphics/icontrol.h"

/** The icon that asks the plug-in to check for an update. It keeps no value; it shows its second
    frame while the mouse is over it. */
class IBUpdateControlKV : public iplug::igraphics::IControl, public iplug::igraphics::IBitmapBase
{
public:
  IBUpdateControlKV(int x, int y, const iplug::igraphics::IBitmapHandle& bitmap, int command);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseDoubleClick(float, float, const iplug::igraphics::IMouseModifiers&) override {}
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseOut() override;
  void PutValue(double, int = 0) override {}
  void Draw(iplug::igraphics::IGraphics& g) override;

  /** Sent on a press; -1 sends nothing. */
  int mCommand;
  bool mMouseOver = false;
};
