#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <atomic>
#include <functional>

namespace iplug
{

/**
 * A handler a host's Linux run loop calls (Interface: IEventHandler or ITimerHandler), reference
 * counted, that forwards each call until it is disconnected.
 */
template <typename Interface>
class Vst3RunLoopHandler : public Interface
{
public:
  explicit Vst3RunLoopHandler(std::function<void()> callback) : mCallback(std::move(callback)) {}
  virtual ~Vst3RunLoopHandler() = default;

  /** After this, a late call from the host does nothing. */
  void Disconnect() { mConnected.store(false); }

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override
  {
    if (!obj) return Steinberg::kInvalidArgument;
    if (Steinberg::FUnknownPrivate::iidEqual(queried, Steinberg::FUnknown::iid) ||
        Steinberg::FUnknownPrivate::iidEqual(queried, Interface::iid))
    {
      addRef();
      *obj = static_cast<Interface*>(this);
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

protected:
  void Call()
  {
    if (mConnected.load()) mCallback();
  }

private:
  std::function<void()> mCallback;
  std::atomic<bool> mConnected{true};
  std::atomic<Steinberg::uint32> mRefCount{1};
};

} // namespace iplug
