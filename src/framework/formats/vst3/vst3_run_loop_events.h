#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <atomic>
#include <functional>

namespace iplug
{

/** The event handler a host's Linux run loop calls when a descriptor is readable. */
class Vst3RunLoopEvents : public Steinberg::Linux::IEventHandler
{
public:
  explicit Vst3RunLoopEvents(std::function<void()> onReadable) : mOnReadable(std::move(onReadable)) {}
  virtual ~Vst3RunLoopEvents() = default;

  /** After this, a late call from the host does nothing. */
  void Disconnect() { mConnected.store(false); }

  void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor) override
  {
    if (mConnected.load()) mOnReadable();
  }

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override
  {
    if (!obj) return Steinberg::kInvalidArgument;
    if (Steinberg::FUnknownPrivate::iidEqual(queried, Steinberg::FUnknown::iid) ||
        Steinberg::FUnknownPrivate::iidEqual(queried, Steinberg::Linux::IEventHandler::iid))
    {
      addRef();
      *obj = static_cast<Steinberg::Linux::IEventHandler*>(this);
      return Steinberg::kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }
  Steinberg::uint32 PLUGIN_API addRef() override { return ++mRefCount; }
  Steinberg::uint32 PLUGIN_API release() override
  {
    const Steinberg::uint32 count = --mRefCount;
    if (count == 0) delete this;
    return count;
  }

private:
  std::function<void()> mOnReadable;
  std::atomic<bool> mConnected{true};
  std::atomic<Steinberg::uint32> mRefCount{1};
};

} // namespace iplug
