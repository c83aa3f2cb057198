#pragma once

#include "framework/graphics/icontrol.h"

/** A bitmap whose frame follows a value set by code: background, needles, meter glass, lights. */
class IBBitmapControlKV : public iplug::igraphics::IControl, public iplug::igraphics::IBitmapBase
{
public:
  IBBitmapControlKV(int x, int y, const iplug::igraphics::IBitmapHandle& bitmap);

  void OnMouseDown(float, float, const iplug::igraphics::IMouseModifiers&) override {}
  void OnMouseDoubleClick(float, float, const iplug::igraphics::IMouseModifiers&) override {}
  void Draw(iplug::igraphics::IGraphics& g) override { DrawCurrentFrame(g); }
};
