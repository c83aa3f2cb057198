#pragma once

#include "framework/graphics/control_bases.h"

/**
 * A parameter's value written as text, without unit, background or frame. Drag (Shift: finer),
 * Control-click resets, the wheel steps, a double click asks for a typed value.
 */
class IVParameterControlKV : public iplug::igraphics::IKnobControlBase
{
public:
  IVParameterControlKV(const iplug::igraphics::IRect& bounds, int paramIdx,
                       const iplug::igraphics::ITextStyle& textStyle, double gearing);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY,
                   const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseDoubleClick(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseWheel(float x, float y, const iplug::igraphics::IMouseModifiers& mod, float delta) override;
  void Draw(iplug::igraphics::IGraphics& g) override;
};

/** An invisible control bound to a parameter: it takes the values the plug-in sends and nothing else;
    its all-zero rectangle is never hit. */
class IVParameterControlHiddenKV : public iplug::igraphics::IControl
{
public:
  explicit IVParameterControlHiddenKV(int paramIdx) : IControl(iplug::igraphics::IRect{}, paramIdx) {}

  void Draw(iplug::igraphics::IGraphics&) override {}
};
