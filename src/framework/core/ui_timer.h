#pragma once

#include "framework/core/imutex.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace iplug
{

/**
 * The periodic UI tick of a plug-in. It is driven either by the host's run loop, which calls
 * Tick() on the host's UI thread, or by a thread of its own. Ticks hold the UI lock, which the
 * editor holds too, so timer work and editor work never overlap.
 */
class UITimer
{
public:
  static constexpr int kPeriodMs = 20;

  UITimer(IMutex& uiLock, std::function<void()> onTick);
  ~UITimer();
  UITimer(const UITimer&) = delete;
  UITimer& operator=(const UITimer&) = delete;

  /** Starts the own thread, unless it runs already. */
  void StartThread();
  /** Stops the own thread and waits until its last tick has ended. */
  void StopThread();
  bool ThreadRunning() const { return mThread.joinable(); }

  /** One tick; called by the own thread or by the host's run loop. */
  void Tick();

private:
  void Run();

  IMutex& mUILock;
  std::function<void()> mOnTick;
  std::thread mThread;
  std::mutex mStopMutex;
  std::condition_variable mStopSignal;
  bool mStop = false;
};

} // namespace iplug
