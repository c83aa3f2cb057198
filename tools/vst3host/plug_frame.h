// The host's IPlugFrame: it offers the host's run loop to a view and takes its resize requests.
#pragma once

#include "vst3host/host_context.h"
#include "vst3host/host_object.h"

#include "pluginterfaces/gui/iplugview.h"

#include <functional>

namespace vst3host
{

class PlugFrame final : public Steinberg::IPlugFrame
{
public:
  // Runs inside resizeView; its result is resizeView's.
  using ResizeHandler =
      std::function<Steinberg::tresult(Steinberg::IPlugView* view, Steinberg::ViewRect& size)>;

  // runLoop must offer IRunLoop and outlive the frame's use.
  PlugFrame(HostContext& runLoop, ResizeHandler onResize);
  PlugFrame(const PlugFrame&) = delete;
  PlugFrame& operator=(const PlugFrame&) = delete;
  virtual ~PlugFrame() = default;

  Steinberg::uint32 referenceCount() const { return refs_.value(); }

  Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return refs_.add(); }
  Steinberg::uint32 PLUGIN_API release() override { return refs_.remove(); }

private:
  HostContext& runLoop_;
  ResizeHandler onResize_;
  HostRefCount refs_;
};

} // namespace vst3host
