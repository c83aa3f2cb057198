#pragma once

#include "framework/core/imutex.h"

#include <atomic>
#include <functional>

namespace iplug
{

/**
 * The periodic UI tick of a plug-in. It is driven either by the host's run loop, which calls
 * Tick() on the host's UI thread, or by the library's timer thread, one thread for every instance
 * of the library that has no run loop. Ticks hold the UI lock, which the editor holds too, so
 * timer work and editor work never overlap.
 */
class UITimer
{
public:
  static constexpr int kPeriodMs = 20;

  UITimer(IMutex& uiLock, std::function<void()> onTick);
  ~UITimer();
  UITimer(const UITimer&) = delete;
  UITimer& operator=(const UITimer&) = delete;

  /** Lets the library's timer thread tick this timer, unless it does already. */
  void StartThread();
  /** Takes the timer off the library's thread; a tick in progress has ended when this returns. */
  void StopThread();
  bool ThreadRunning() const { return mOnThread.load(std::memory_order_relaxed); }

  /** One tick; called by the library's timer thread or by the host's run loop. */
  void Tick();

private:
  IMutex& mUILock;
  std::function<void()> mOnTick;
  std::atomic<bool> mOnThread{false};
};

} // namespace iplug
