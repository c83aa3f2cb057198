#pragma once

#include "framework/core/ieditor_delegate.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace iplug::igraphics
{

class IGraphics;

/**
 * The editor delegate of a plug-in with a drawn editor: it makes the graphics context with the
 * plug-in's two editor functions, owns it while the editor is open, and carries parameter values
 * between the plug-in and the controls. The editor belongs to the thread that opened it: values
 * pushed from other threads (host automation, a state restored elsewhere) reach the controls when
 * that thread next calls SyncParamsToEditor.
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
  /** Safe to ask from any thread. */
  bool EditorIsOpen() const { return mEditorOpen.load(std::memory_order_acquire); }
  /** True on the thread that opened the editor, while it is open. */
  bool OnEditorThread() const
  {
    return EditorIsOpen() && mEditorThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
  }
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
  /** On the editor's thread: shows every parameter whose value changed since the controls last got it. */
  void SyncParamsToEditor();

private:
  std::unique_ptr<IGraphics> mGraphics;
  float mLastDrawScale = 1.f;
  std::atomic<bool> mEditorOpen{false};
  std::atomic<std::thread::id> mEditorThread;
  // The normalised value each parameter's controls show.
  std::vector<double> mShownValues;
};

} // namespace iplug::igraphics
