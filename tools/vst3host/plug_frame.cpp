/*
 * The host's frame for a plug-in view: it passes resize requests to a callback and answers
 * IRunLoop queries with the host context's run loop.
 */
#include "vst3host/plug_frame.h"

namespace vst3host
{
using namespace Steinberg;

PlugFrame::PlugFrame(HostContext& runLoop, ResizeHandler onResize)
    : runLoop_(runLoop), onResize_(std::move(onResize))
{
}

tresult PLUGIN_API PlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
  if (!view || !newSize) return kInvalidArgument;
  // Without a handler, a resize request is refused with kNotImplemented.
  return onResize_ ? onResize_(view, *newSize) : kNotImplemented;
}

tresult PLUGIN_API PlugFrame::queryInterface(const TUID queried, void** obj)
{
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (queryAs<IPlugFrame>(queried, this, obj)) return kResultOk;
  if (FUnknownPrivate::iidEqual(queried, FUnknown::iid))
  {
    // IPlugFrame is the only base, so the FUnknown pointer is cast through it, and the reference
    // is added here by hand.
    addRef();
    *obj = static_cast<IPlugFrame*>(this);
    return kResultOk;
  }
  // As Linux hosts do, the frame hands out the host's run loop.
  if (FUnknownPrivate::iidEqual(queried, Linux::IRunLoop::iid)) return runLoop_.queryInterface(queried, obj);
  return kNoInterface;
}

} // namespace vst3host
