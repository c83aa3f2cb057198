/*
 * Implements the host application object with an optional Linux run loop. Plug-ins register timers
 * and descriptor handlers under a mutex, and the owner's poll loop drives them through
 * eventDescriptors, msUntilNextTimer, dispatchEvent and pumpDueTimers, or pumpTimers to call all
 * timers at once. Callbacks run with the lock released, on a snapshot, and each entry is checked
 * again just before its call. This lets a handler unregister itself or others mid-pump, and a
 * removed handler is not called. IRunLoop is answered only when the object was built with
 * RunLoop::On.
 */
#include "vst3host/host_context.h"

#include "vst3host/strings.h"

#include <algorithm>
#include <new>

namespace vst3host
{
using namespace Steinberg;
using Steinberg::Linux::FileDescriptor;
using Steinberg::Linux::IEventHandler;
using Steinberg::Linux::ITimerHandler;
using Steinberg::Linux::TimerInterval;

HostContext::HostContext(std::string_view utf8Name, RunLoop runLoop) : HostContext(toUtf16(utf8Name), runLoop)
{
}

HostContext::HostContext(std::u16string name, RunLoop runLoop) : name_(std::move(name)), runLoop_(runLoop) {}

tresult PLUGIN_API HostContext::getName(Vst::String128 name)
{
  if (!name) return kInvalidArgument;
  // Leave room for the terminator of the 128-unit buffer.
  const auto length = std::min<std::size_t>(name_.size(), 127);
  // For example, a 200-unit name copies 127 units and puts the terminator at index 127.
  std::copy_n(name_.begin(), length, name);
  name[length] = 0;
  return kResultOk;
}

tresult PLUGIN_API HostContext::createInstance(TUID /*cid*/, TUID /*iid*/, void** obj)
{
  // No host-side messages or attribute lists: single-component plug-ins do not need them.
  if (obj) *obj = nullptr;
  // Always fails, clearing obj when one is given.
  return kResultFalse;
}

tresult PLUGIN_API HostContext::registerEventHandler(IEventHandler* handler, FileDescriptor fd)
{
  if (!handler) return kInvalidArgument;
  const std::scoped_lock lock(mutex_);
  try
  {
    // The same handler may be stored several times, even for one descriptor.
    // unregisterEventHandler then removes every entry of it at once.
    eventHandlers_.push_back({handler, fd});
  }
  catch (const std::bad_alloc&)
  {
    return kOutOfMemory;
  }
  return kResultOk;
}

tresult PLUGIN_API HostContext::unregisterEventHandler(IEventHandler* handler)
{
  if (!handler) return kInvalidArgument;
  const std::scoped_lock lock(mutex_);
  const auto removed = std::erase_if(eventHandlers_, [handler](const EventHandler& entry)
                                     { return entry.handler == handler; });
  return removed > 0 ? kResultOk : kResultFalse;
}

tresult PLUGIN_API HostContext::registerTimer(ITimerHandler* handler, TimerInterval milliseconds)
{
  // A zero interval, or a handler that already has a timer, is refused. The first call comes one
  // interval after registration: 30 ms registered at time t is due at t+30.
  if (!handler || milliseconds == 0) return kInvalidArgument;
  const std::scoped_lock lock(mutex_);
  if (std::any_of(timers_.begin(), timers_.end(), [handler](const Timer& t) { return t.handler == handler; }))
    return kInvalidArgument;
  try
  {
    timers_.push_back(
        {handler, milliseconds, std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds)});
  }
  catch (const std::bad_alloc&)
  {
    return kOutOfMemory;
  }
  return kResultOk;
}

tresult PLUGIN_API HostContext::unregisterTimer(ITimerHandler* handler)
{
  if (!handler) return kInvalidArgument;
  const std::scoped_lock lock(mutex_);
  const auto removed = std::erase_if(timers_, [handler](const Timer& t) { return t.handler == handler; });
  return removed > 0 ? kResultOk : kResultFalse;
}

bool HostContext::timerRegistered(const ITimerHandler* handler) const
{
  const std::scoped_lock lock(mutex_);
  return std::any_of(timers_.begin(), timers_.end(),
                     [handler](const Timer& t) { return t.handler == handler; });
}

// Calls every snapshot timer whatever its due time, and leaves due times unchanged.
std::size_t HostContext::pumpTimers()
{
  std::vector<Timer> snapshot;
  {
    const std::scoped_lock lock(mutex_);
    snapshot = timers_;
  }
  // The lock is not held during onTimer: a handler may (un)register timers.
  std::size_t calls = 0;
  for (const auto& timer : snapshot)
  {
    if (!timerRegistered(timer.handler)) continue;
    timer.handler->onTimer();
    ++calls;
  }
  return calls;
}

std::size_t HostContext::pumpDueTimers()
{
  const auto now = std::chrono::steady_clock::now();
  std::vector<ITimerHandler*> due;
  {
    const std::scoped_lock lock(mutex_);
    // Due times advance under the lock before any call. For example, interval 30, due 100, loop
    // waking at 175 gives next due max(130, 175) = 175.
    for (auto& timer : timers_)
    {
      if (timer.due > now) continue;
      due.push_back(timer.handler);
      // A late loop calls once, not once per missed interval.
      timer.due = std::max(timer.due + std::chrono::milliseconds(timer.interval), now);
    }
  }
  std::size_t calls = 0;
  for (ITimerHandler* handler : due)
  {
    // A handler unregistered by an earlier call in this pump is skipped.
    if (!timerRegistered(handler)) continue;
    handler->onTimer();
    ++calls;
  }
  return calls;
}

int HostContext::msUntilNextTimer() const
{
  const std::scoped_lock lock(mutex_);
  if (timers_.empty()) return -1;
  auto next = timers_.front().due;
  for (const auto& timer : timers_) next = std::min(next, timer.due);
  // The wait is rounded up so the loop does not wake just before the timer: 2.3 ms left gives 3. A
  // timer already past due gives 0.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count()));
}

std::vector<FileDescriptor> HostContext::eventDescriptors() const
{
  const std::scoped_lock lock(mutex_);
  std::vector<FileDescriptor> fds;
  for (const auto& entry : eventHandlers_)
    if (std::find(fds.begin(), fds.end(), entry.fd) == fds.end()) fds.push_back(entry.fd);
  return fds;
}

std::size_t HostContext::dispatchEvent(FileDescriptor fd)
{
  std::vector<EventHandler> snapshot;
  {
    const std::scoped_lock lock(mutex_);
    snapshot = eventHandlers_;
  }
  std::size_t calls = 0;
  for (const auto& entry : snapshot)
  {
    if (entry.fd != fd) continue;
    {
      const std::scoped_lock lock(mutex_);
      // Both handler and descriptor are re-checked, since an earlier call may have unregistered
      // this entry.
      const bool stillThere =
          std::any_of(eventHandlers_.begin(), eventHandlers_.end(),
                      [&](const EventHandler& e) { return e.handler == entry.handler && e.fd == fd; });
      if (!stillThere) continue;
    }
    entry.handler->onFDIsSet(fd);
    ++calls;
  }
  return calls;
}

std::size_t HostContext::timerCount() const
{
  const std::scoped_lock lock(mutex_);
  return timers_.size();
}

std::size_t HostContext::eventHandlerCount() const
{
  const std::scoped_lock lock(mutex_);
  return eventHandlers_.size();
}

std::vector<TimerInterval> HostContext::timerIntervals() const
{
  const std::scoped_lock lock(mutex_);
  std::vector<TimerInterval> intervals;
  for (const auto& timer : timers_) intervals.push_back(timer.interval);
  return intervals;
}

tresult PLUGIN_API HostContext::queryInterface(const TUID queried, void** obj)
{
  // obj is cleared first, so a failed query leaves it null. Each successful query adds a
  // reference, which referenceCount() shows. FUnknown is answered through the IHostApplication
  // base.
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (queryAs<Vst::IHostApplication>(queried, this, obj)) return kResultOk;
  if (runLoop_ == RunLoop::On && queryAs<Linux::IRunLoop>(queried, this, obj)) return kResultOk;
  if (FUnknownPrivate::iidEqual(queried, FUnknown::iid))
  {
    addRef();
    *obj = static_cast<Vst::IHostApplication*>(this);
    return kResultOk;
  }
  return kNoInterface;
}

} // namespace vst3host
