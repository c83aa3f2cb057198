#pragma once

#include "framework/graphics/control_bases.h"

/** The bitmap handle in the editor's corner that scales the editor and tells the plug-in the scale. */
class IBCornerResizerControlKV : public iplug::igraphics::ICornerResizerControl,
                                 public iplug::igraphics::IBitmapBase
{
public:
  /** editorBounds: (0, 0, width, height) of the editor; size: the bitmap's width. */
  IBCornerResizerControlKV(const iplug::igraphics::IRect& editorBounds, float size,
                           const iplug::igraphics::IBitmapHandle& bitmap);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseDoubleClick(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnScaleChanged() override;
  void OnResize() override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  /** Sent after the editor's draw scale changed; -1 sends nothing. */
  int mScaleChangedCommand = -1;
  /** Sent on a double click; -1 sends nothing. */
  int mDoubleClickCommand = -1;
};
