// The host application object a plug-in gets in initialize(), optionally with a Linux run loop.
#pragma once

#include "vst3host/host_object.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vst3host
{

enum class RunLoop
{
  Off, // the plug-in finds no IRunLoop and must bring its own timer
  On,  // IRunLoop is offered; timers run only when the owner calls pumpTimers()
};

// Must outlive every instance created with it. Timers and event handlers are stored
// without taking a reference, as Linux hosts do: a plug-in unregisters them before it
// frees them.
class HostContext final : public Steinberg::Vst::IHostApplication, public Steinberg::Linux::IRunLoop
{
public:
  explicit HostContext(std::string_view utf8Name = "Ferrolun2 Host", RunLoop runLoop = RunLoop::Off);
  // The name exactly as UTF-16 units (e.g. to test names that UTF-8 cannot carry).
  HostContext(std::u16string name, RunLoop runLoop);
  HostContext(const HostContext&) = delete;
  HostContext& operator=(const HostContext&) = delete;
  virtual ~HostContext() = default;

  const std::u16string& name() const { return name_; }
  bool offersRunLoop() const { return runLoop_ == RunLoop::On; }

  // Calls onTimer() once on every timer registered when the pump starts that is still
  // registered when its turn comes. Returns the number of calls.
  std::size_t pumpTimers();
  // Calls onFDIsSet(fd) on every event handler registered for fd. Returns the number of calls.
  std::size_t dispatchEvent(Steinberg::Linux::FileDescriptor fd);
  // Calls onTimer() on every registered timer whose interval has passed since its last call (or
  // its registration). Returns the number of calls.
  std::size_t pumpDueTimers();
  // Milliseconds until the next timer is due (0 when one is due now), -1 when none is registered.
  int msUntilNextTimer() const;
  // The descriptors that event handlers watch.
  std::vector<Steinberg::Linux::FileDescriptor> eventDescriptors() const;
  std::size_t timerCount() const;
  std::size_t eventHandlerCount() const;
  // Intervals the registered timers asked for, in registration order.
  std::vector<Steinberg::Linux::TimerInterval> timerIntervals() const;
  Steinberg::uint32 referenceCount() const { return refs_.value(); }

  // IHostApplication
  Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
  Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID interfaceId,
                                               void** obj) override;

  // Linux::IRunLoop
  Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                     Steinberg::Linux::FileDescriptor fd) override;
  Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
  Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                              Steinberg::Linux::TimerInterval milliseconds) override;
  Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return refs_.add(); }
  Steinberg::uint32 PLUGIN_API release() override { return refs_.remove(); }

private:
  struct Timer
  {
    Steinberg::Linux::ITimerHandler* handler;
    Steinberg::Linux::TimerInterval interval;
    std::chrono::steady_clock::time_point due;
  };
  struct EventHandler
  {
    Steinberg::Linux::IEventHandler* handler;
    Steinberg::Linux::FileDescriptor fd;
  };
  bool timerRegistered(const Steinberg::Linux::ITimerHandler* handler) const;

  const std::u16string name_;
  const RunLoop runLoop_;
  mutable std::mutex mutex_;
  std::vector<Timer> timers_;
  std::vector<EventHandler> eventHandlers_;
  HostRefCount refs_;
};

} // namespace vst3host
