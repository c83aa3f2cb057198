#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <atomic>
#include <functional>

namespace iplug
{

/** The timer handler a host's Linux run loop calls; it forwards each tick to the plug-in. */
class Vst3RunLoopTimer : public Steinberg::Linux::ITimerHandler
{
public:
  explicit Vst3RunLoopTimer(std::function<void()> onTick) : mOnTick(std::move(onTick)) {}
  virtual ~Vst3RunLoopTimer() = default;

  /** After this, a late call from the host does nothing. */
  void Disconnect() { mConnected.store(false); }

  void PLUGIN_API onTimer() override
  {
    if (mConnected.load()) mOnTick();
  }

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override
  {
    if (!obj) return Steinberg::kInvalidArgument;
    if (Steinberg::FUnknownPrivate::iidEqual(queried, Steinberg::FUnknown::iid) ||
        Steinberg::FUnknownPrivate::iidEqual(queried, Steinberg::Linux::ITimerHandler::iid))
    {
      addRef();
      *obj = static_cast<Steinberg::Linux::ITimerHandler*>(this);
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
  std::function<void()> mOnTick;
  std::atomic<bool> mConnected{true};
  std::atomic<Steinberg::uint32> mRefCount{1};
};

} // namespace iplug
