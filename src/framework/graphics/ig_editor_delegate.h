#pragma once

#include "framework/core/ieditor_delegate.h"

#include <functional>
#include <memory>

namespace iplug::igraphics
{

class IGraphics;

/**
 * The editor delegate of a plug-in with a drawn editor: it makes the graphics context with the
 * plug-in's two editor functions, owns it while the editor is open, and carries parameter values
 * between the plug-in and the controls. UI thread only.
 */
class IGEditorDelegate : public IEditorDelegate
{
public:
  explicit IGEditorDelegate(int nParams);
  ~IGEditorDelegate() override;

  /** Makes the editor's graphics context; the delegate owns what it returns. */
  std::function<IGraphics*()> CreateGraphicsFunction;
  /** Fills a graphics context with controls. */
  std::function<void(IGraphics*)> LayoutFunction;

  /** Makes the context, lays it out, gives every control its parameter's value and calls
      OnEditorOpened. Returns the context (the one already open, if any); null without a factory. */
  IGraphics* OpenEditor();
  /** Calls OnEditorClosed and destroys the context. */
  void CloseEditor();
  bool EditorIsOpen() const { return mGraphics != nullptr; }
  IGraphics* GetUI() const { return mGraphics.get(); }
  IGraphics* GetGraphics() const { return mGraphics.get(); }
  /** The draw scale the editor last closed with (1 before it first opened): a window sizes itself
      by it before the editor opens again. */
  float LastEditorDrawScale() const { return mLastDrawScale; }

  /** Gives every control bound to the parameter its value (normalised, or a real value). */
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized);
  void PushParamValueToEditor(int paramIdx, double value, bool normalized) override
  {
    SendParameterValueFromDelegate(paramIdx, value, normalized);
  }
  void PushAllParamsToEditor();

private:
  std::unique_ptr<IGraphics> mGraphics;
  float mLastDrawScale = 1.f;
};

} // namespace iplug::igraphics
