#pragma once

#include "framework/graphics/control_bases.h"

#include <string>

/**
 * A knob drawn from a bitmap of frames. While the mouse is over it, it shows its parameter's value
 * and unit in a box as wide as six digits. Drag (Shift: finer), Control-click resets, the wheel
 * steps, a double click asks for a typed value.
 */
class IBKnobMultiControlKV : public iplug::igraphics::IBKnobControl
{
public:
  IBKnobMultiControlKV(int x, int y, int paramIdx, const iplug::igraphics::IBitmapHandle& bitmap,
                       const iplug::igraphics::ITextStyle& textStyle,
                       const iplug::igraphics::IColor& valueBackColor, double gearing);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY,
                   const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseDoubleClick(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseWheel(float x, float y, const iplug::igraphics::IMouseModifiers& mod, float delta) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseOut() override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  /** The value box: the measured size of mMeasureText centred on the knob. */
  iplug::igraphics::IRect GetValueTextRect() const;

  iplug::igraphics::IColor mValueBackColor;
  bool mMouseOver = false;
  std::string mMeasureText;
};

/** A knob that keeps its parameter at least mMinDistance away from neighbouring parameters; it
    shows and pushes only values that keep that distance. */
class IBKnobMultiControlRangeKV : public IBKnobMultiControlKV
{
public:
  using IBKnobMultiControlKV::IBKnobMultiControlKV;

  void MarkDirty(bool push = true, int valIdx = iplug::igraphics::kNoValIdx) override;

  int mRangeParamIdx = iplug::igraphics::kNoParameter;
  /** The value must exceed this parameter's by mMinDistance; -1 for none. */
  int mLowerParamIdx = -1;
  /** The value must stay below this parameter's by mMinDistance; -1 for none. */
  int mUpperParamIdx = -1;
  /** In the parameters' own units. */
  double mMinDistance = 0.0;

private:
  void Constrain();
};
