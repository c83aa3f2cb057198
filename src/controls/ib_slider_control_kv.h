#pragma once

#include "framework/graphics/control_bases.h"

#include <string>

/**
 * A fader: a handle bitmap moving along a track bitmap. A click on the track jumps there, a drag
 * moves the handle (Shift: 20 times finer), Control-click on the handle resets, the wheel steps;
 * while the mouse is over it, the value shows in a box at its bottom.
 */
class IBSliderControlKV : public iplug::igraphics::ISliderControlBase, public iplug::igraphics::IBitmapBase
{
public:
  IBSliderControlKV(float x, float y, int paramIdx, const iplug::igraphics::IBitmapHandle& handleBitmap,
                    const iplug::igraphics::IBitmapHandle& trackBitmap,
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
  void OnResize() override;
  void Draw(iplug::igraphics::IGraphics& g) override;
  /** The value of a point on the track (full height for 0..1), rounded to 0.001. */
  void SnapValueToPoint(float x, float y, iplug::igraphics::EDirection direction,
                        const iplug::igraphics::IRect& r, int valIdx, double lo, double hi) override;

  /** Where the handle is drawn for the current value. */
  iplug::igraphics::IRect GetHandleRect() const;

  iplug::igraphics::IBitmapHandle mTrackBitmap;
  /** The gearing given to the constructor; the base's gearing is set from it for each drag. */
  double mGearing;
  bool mMouseOver = false;
  iplug::igraphics::IColor mValueBackColor;
  std::string mMeasureText;

private:
  iplug::igraphics::IRect MeasureBox() const;
};
