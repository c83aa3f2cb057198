#pragma once

#include "framework/graphics/ibitmap.h"
#include "framework/graphics/igraphics_types.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace iplug
{
class IParam;
}

namespace iplug::igraphics
{

class IGraphics;
class IGEditorDelegate;
class IPopupMenu;

/**
 * An element of the editor: a rectangle that draws itself and reacts to the mouse, with one value
 * (0..1) per value index, each optionally bound to a parameter. The graphics context owns it and
 * calls every operation on the UI thread.
 */
class IControl
{
public:
  IControl(const IRect& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr);
  IControl(const IRect& bounds, std::initializer_list<int> params, IActionFunction actionFunc = nullptr);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // Mouse. The defaults: a right-button press prompts for the value (when prompts are enabled); a
  // double click resets a bound value to its parameter's default and counts as a press on a
  // control without a parameter; mouse-over and mouse-out keep the mouse-over flag.
  virtual void OnMouseDown(float x, float y, const IMouseModifiers& mod);
  virtual void OnMouseUp(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/) {}
  virtual void OnMouseDrag(float /*x*/, float /*y*/, float /*dX*/, float /*dY*/,
                           const IMouseModifiers& /*mod*/)
  {
  }
  virtual void OnMouseDoubleClick(float x, float y, const IMouseModifiers& mod);
  virtual void OnMouseWheel(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/, float /*delta*/) {}
  virtual void OnMouseOver(float x, float y, const IMouseModifiers& mod);
  virtual void OnMouseOut();
  /** Keys reach only the editor's own text entry, menu and message box. */
  virtual bool OnKeyDown(const IKeyPress& /*key*/) { return false; }

  /** A choice in a menu this control opened (menu: the menu or submenu of the choice), or null when
      the menu was dismissed. The default sets the value of a parameter's list entry. */
  virtual void OnPopupMenuResult(IPopupMenu* menu, int valIdx);
  /** Text typed into the editor's text entry for this control. The default parses it with the
      parameter's text-to-value (clamping it to the range) and sets it as the user's value. */
  virtual void OnTextEntryCompletion(const char* text, int valIdx);

  /** Run once when the control joins a graphics context, before the first OnResize. */
  virtual void OnSetUp() {}
  /** The control's rectangle or the editor's size changed. */
  virtual void OnResize() {}
  /** The editor's draw scale or screen scale changed. */
  virtual void OnScaleChanged() {}
  /** The editor's frame tick, for controls that animate. */
  virtual void OnAnimate(double /*nowMs*/) {}

  virtual void Draw(IGraphics& g) = 0;
  virtual bool IsHit(float x, float y) const { return mTargetRect.Contains(x, y); }

  /** Asks for a redraw; clamps the values to 0..1 and, with push, hands the values bound to
      parameters to the plug-in (all value indices for kNoValIdx) and runs the action function. */
  virtual void MarkDirty(bool push = true, int valIdx = kNoValIdx);
  /** A value from the plug-in: stored and redrawn without push, when it differs. */
  virtual void SetValueFromDelegate(double value, int valIdx = 0);
  /** A value the user chose (menu, typed text): stored and pushed, when it differs. */
  virtual void SetValueFromUser(double value, int valIdx = 0);
  /** Stores a value (kNoValIdx: every value index) without redraw or push. */
  virtual void PutValue(double value, int valIdx = 0);
  double GetValue(int valIdx = 0) const;
  int NVals() const { return static_cast<int>(mVals.size()); }
  int GetParamIdx(int valIdx = 0) const;
  /** Value index bound to that parameter, or kNoValIdx. */
  int ValIdxForParam(int paramIdx) const;
  const IParam* GetParam(int valIdx = 0) const;
  /** Sets the parameter's default (0 without a parameter) and pushes it. */
  void ResetValueToDefault(int valIdx = kNoValIdx);
  /** The value index a point refers to: 0 for a control of one value, else kNoValIdx. */
  virtual int ValueIndexAt(float x, float y) const;
  /** Prompts the user for the value: a menu of a list parameter's entries at the control's bounds,
      else a small text entry centred on the control. */
  void AskUserForValue(int valIdx = 0);

  const IRect& GetRect() const { return mRect; }
  const IRect& GetTargetRect() const { return mTargetRect; }
  void SetRect(const IRect& r) { mRect = r; }
  void SetTargetRect(const IRect& r) { mTargetRect = r; }
  /** Sets both rectangles and lets the control lay itself out again. */
  void SetTargetAndDrawRects(const IRect& r);

  void SetHidden(bool hidden);
  bool IsHidden() const { return mHidden; }
  /** An inactive control is drawn greyed out and receives no mouse events. */
  void SetInactive(bool inactive);
  bool IsInactive() const { return mInactive; }
  const IBlendSpec& GetBlend() const { return mBlend; }
  void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
  bool GetIgnoreMouse() const { return mIgnoreMouse; }
  bool GetMouseIsOver() const { return mMouseIsOver; }

  bool IsDirty() const { return mDirty; }
  void ClearDirty() { mDirty = false; }

  void SetTooltipText(const char* text) { mTooltip = text ? text : ""; }
  const std::string& GetTooltip() const { return mTooltip; }
  void SetTextStyle(const ITextStyle& style) { mTextStyle = style; }
  const ITextStyle& GetTextStyle() const { return mTextStyle; }
  void SetValuePromptsEnabled(bool enabled) { mValuePrompts = enabled; }
  bool ValuePromptsEnabled() const { return mValuePrompts; }
  /** Characters the text entry accepts for this control. */
  void SetTextEntryLength(int length) { mTextEntryLength = length; }
  int GetTextEntryLength() const { return mTextEntryLength; }
  void SetMouseDblAsSingleClick(bool single) { mDblAsSingleClick = single; }
  bool MouseDblAsSingleClick() const { return mDblAsSingleClick; }
  void SetActionFunction(IActionFunction actionFunc) { mActionFunc = std::move(actionFunc); }

  int GetTag() const { return mTag; }
  IGraphics* GetUI() const { return mGraphics; }
  IGEditorDelegate* GetDelegate() const;

  /** Called by the graphics context when it takes the control. */
  void SetGraphics(IGraphics* graphics, int tag);

protected:
  struct Value
  {
    int paramIdx = kNoParameter;
    double value = 0.0;
  };

  void SetDirtyFlag() { mDirty = true; }

private:
  std::vector<Value> mVals;
  IRect mRect;
  IRect mTargetRect;
  IActionFunction mActionFunc;
  IGraphics* mGraphics = nullptr;
  int mTag = kNoTag;
  bool mHidden = false;
  bool mInactive = false;
  bool mIgnoreMouse = false;
  bool mMouseIsOver = false;
  bool mDirty = true;
  bool mValuePrompts = false;
  bool mDblAsSingleClick = false;
  int mTextEntryLength = 7;
  IBlendSpec mBlend;
  std::string mTooltip;
  ITextStyle mTextStyle;
};

/** The bitmap part of a control: the bitmap it shows and the frame that the control's value picks. */
class IBitmapBase
{
public:
  explicit IBitmapBase(const IBitmapHandle& bitmap) : mBitmap(bitmap) {}
  virtual ~IBitmapBase() = default;

  void AttachIControl(IControl* control) { mControl = control; }
  const IBitmapHandle& GetBitmap() const { return mBitmap; }
  void SetBitmap(const IBitmapHandle& bitmap) { mBitmap = bitmap; }

  /** Frame 1 + (frames - 1) x value rounded, limited to 1..frames. */
  int CurrentFrame() const;
  /** Draws the current frame centred in the control's rectangle with the control's blend. */
  void DrawCurrentFrame(IGraphics& g) const;
  /** Loads the bitmap again at the editor's screen scale. */
  void ReloadBitmapForScale();

protected:
  IBitmapHandle mBitmap;
  IControl* mControl = nullptr;
};

/** The frame rectangle of a bitmap centred in r. */
IRect CentredFrameRect(const IBitmapHandle& bitmap, const IRect& r);
/** Bounds (x, y, x + frame width, y + frame height) of a bitmap placed at (x, y). */
IRect FrameBoundsAt(float x, float y, const IBitmapHandle& bitmap);

} // namespace iplug::igraphics
