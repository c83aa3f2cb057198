#include "framework/core/ui_timer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace iplug
{

namespace
{

// The library's one timer thread. It runs while some timer is registered and ticks them in turn;
// removing a timer waits for its tick in progress.
class TimerThread
{
public:
  /**
   * Null once the library's static objects were destroyed at the process's exit: a host that keeps
   * its plug-ins in static objects of its own closes them later, and then there is nothing to stop.
   */
  static TimerThread* Get()
  {
    static TimerThread sThread;
    return sGone.load(std::memory_order_acquire) ? nullptr : &sThread;
  }

  ~TimerThread()
  {
    {
      const std::lock_guard lock(mMutex);
      mShutdown = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) mThread.join();
    sGone.store(true, std::memory_order_release);
  }

  void Add(UITimer* timer)
  {
    const std::lock_guard lock(mMutex);
    if (std::find(mTimers.begin(), mTimers.end(), timer) != mTimers.end()) return;
    mTimers.push_back(timer);
    if (mRunning) return;
    // A thread that found the list empty has left its loop and only ends now.
    if (mThread.joinable()) mThread.join();
    mRunning = true;
    mThread = std::thread([this] { Run(); });
  }

  void Remove(UITimer* timer)
  {
    {
      const std::lock_guard lock(mMutex);
      std::erase(mTimers, timer);
    }
    mWake.notify_all();
  }

private:
  TimerThread() = default;

  void Run()
  {
    std::unique_lock lock(mMutex);
    auto next = std::chrono::steady_clock::now();
    while (true)
    {
      next += std::chrono::milliseconds(UITimer::kPeriodMs);
      mWake.wait_until(lock, next, [this] { return mShutdown || mTimers.empty(); });
      if (mShutdown || mTimers.empty())
      {
        mRunning = false;
        return;
      }
      // Ticks run under the list lock, so a timer being removed waits for its tick to end.
      for (UITimer* timer : mTimers) timer->Tick();
      // After a stall, tick again once rather than catching up on every missed period.
      const auto now = std::chrono::steady_clock::now();
      if (next < now) next = now;
    }
  }

  static inline std::atomic<bool> sGone{false};

  std::mutex mMutex;
  std::condition_variable mWake;
  std::vector<UITimer*> mTimers;
  std::thread mThread;
  bool mRunning = false;
  bool mShutdown = false;
};

} // namespace

UITimer::UITimer(IMutex& uiLock, std::function<void()> onTick) : mUILock(uiLock), mOnTick(std::move(onTick))
{
}

UITimer::~UITimer()
{
  StopThread();
}

void UITimer::StartThread()
{
  if (mOnThread.exchange(true, std::memory_order_relaxed)) return;
  if (TimerThread* thread = TimerThread::Get()) thread->Add(this);
}

void UITimer::StopThread()
{
  if (!mOnThread.exchange(false, std::memory_order_relaxed)) return;
  if (TimerThread* thread = TimerThread::Get()) thread->Remove(this);
}

void UITimer::Tick()
{
  const IMutexLock lock(mUILock);
  mOnTick();
}

} // namespace iplug
