#pragma once

#include "framework/graphics/igraphics_types.h"

namespace iplug::igraphics
{

/**
 * What a graphics context asks of the window that shows it. The window shows the context's
 * surface, copies the regions it painted, and feeds it mouse and key events in editor units (window
 * pixels divided by the context's total scale). Without a window the context runs headless.
 */
class IGraphicsWindow
{
public:
  virtual ~IGraphicsWindow() = default;
  /** The surface was made anew at this size in pixels (the editor was resized or rescaled). */
  virtual void EditorResized(int pixelWidth, int pixelHeight) = 0;
  /** Hide or show the pointer; keepPosition: while hidden, the pointer stays where it was hidden. */
  virtual void HideMouseCursor(bool hide, bool keepPosition) = 0;
  virtual void SetMouseCursor(ECursor cursor) = 0;
};

} // namespace iplug::igraphics
