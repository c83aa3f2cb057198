#pragma once

#include "framework/graphics/icontrol.h"

namespace iplug::igraphics
{

/** True when the parameter snaps to a step: stepped flag, a step above 0 and max above min. */
bool ParamIsStepped(const IParam* param);
/** A parameter that is a list of entries: display texts on a stepped or list parameter. */
bool ParamIsList(const IParam* param);
/** A normalised value moved down onto the parameter's step grid (C fmod: towards 0). */
double SnapNormalizedToStep(const IParam* param, double normalized);

/** A control dragged like a knob: relative travel with a gearing, the pointer hidden while pressed. */
class IKnobControlBase : public IControl
{
public:
  IKnobControlBase(const IRect& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr,
                   EDirection direction = EDirection::Vertical, double gearing = 4.0);

  void OnMouseDown(float x, float y, const IMouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const IMouseModifiers& mod) override;
  /** gearing x the area's height (or width) of travel covers the whole range; Shift is 10 times finer. */
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseModifiers& mod) override;
  /** 0.01 per wheel step, 0.001 with Control. */
  void OnMouseWheel(float x, float y, const IMouseModifiers& mod, float delta) override;

  /** The rectangle whose size sets the drag travel. */
  virtual IRect DragArea() const { return GetTargetRect(); }
  bool IsPressed() const { return mPressed; }

protected:
  EDirection mDirection;
  double mGearing;
  bool mPressed = false;
  double mMouseDownValue = 0.0;
  bool mHideCursorOnDrag = true;
};

/** A control that moves a handle along a track. */
class ISliderControlBase : public IControl
{
public:
  ISliderControlBase(const IRect& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr,
                     EDirection direction = EDirection::Vertical, double gearing = 4.0,
                     float handleSize = 0.f);

  void OnResize() override;
  void OnMouseDown(float x, float y, const IMouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const IMouseModifiers& mod) override;
  /** With the pointer hidden the value moves relatively (gearing x 10 with Shift or Control), else it
      follows the pointer on the track. */
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseModifiers& mod) override;
  void OnMouseWheel(float x, float y, const IMouseModifiers& mod, float delta) override;
  /** Sets the value of the point's position on the rectangle, limited to lo..hi, and pushes it. */
  virtual void SnapValueToPoint(float x, float y, EDirection direction, const IRect& r, int valIdx, double lo,
                                double hi);

  const IRect& GetTrack() const { return mTrack; }
  bool IsPressed() const { return mPressed; }

protected:
  EDirection mDirection;
  double mGearing;
  float mHandleSize;
  IRect mTrack;
  bool mPressed = false;
  double mMouseDownValue = 0.0;
  bool mHideCursorOnDrag = true;
};

/** A control that steps through a number of states on each press and wraps to the first. */
class ISwitchControlBase : public IControl
{
public:
  ISwitchControlBase(const IRect& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr,
                     int nStates = 2);

  void OnMouseDown(float x, float y, const IMouseModifiers& mod) override;

protected:
  int mNumStates;
};

/** A switch drawn from a bitmap with one frame per state. */
class IBSwitchControl : public ISwitchControlBase, public IBitmapBase
{
public:
  IBSwitchControl(float x, float y, const IBitmapHandle& bitmap, int paramIdx = kNoParameter,
                  IActionFunction actionFunc = nullptr);

  void Draw(IGraphics& g) override { DrawCurrentFrame(g); }
  void OnScaleChanged() override { ReloadBitmapForScale(); }
};

/** A knob drawn from a bitmap of frames, one frame per position. */
class IBKnobControl : public IKnobControlBase, public IBitmapBase
{
public:
  IBKnobControl(float x, float y, const IBitmapHandle& bitmap, int paramIdx = kNoParameter,
                EDirection direction = EDirection::Vertical, double gearing = 4.0);

  void Draw(IGraphics& g) override { DrawCurrentFrame(g); }
  void OnScaleChanged() override { ReloadBitmapForScale(); }
};

/** The handle in the editor's bottom-right corner that scales the editor when dragged. */
class ICornerResizerControl : public IControl
{
public:
  /** graphicsBounds: the editor's bounds; size: the side of the square handle. */
  ICornerResizerControl(const IRect& graphicsBounds, float size);

  void OnResize() override;
  void OnMouseDown(float x, float y, const IMouseModifiers& mod) override;
  void OnMouseDoubleClick(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/) override {}
  void OnMouseOver(float x, float y, const IMouseModifiers& mod) override;
  void OnMouseOut() override;
  void Draw(IGraphics& g) override;

protected:
  float mSize;
};

} // namespace iplug::igraphics
