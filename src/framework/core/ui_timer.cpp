#include "framework/core/ui_timer.h"

#include <chrono>

namespace iplug
{

UITimer::UITimer(IMutex& uiLock, std::function<void()> onTick) : mUILock(uiLock), mOnTick(std::move(onTick))
{
}

UITimer::~UITimer()
{
  StopThread();
}

void UITimer::StartThread()
{
  if (mThread.joinable()) return;
  {
    const std::lock_guard lock(mStopMutex);
    mStop = false;
  }
  mThread = std::thread([this] { Run(); });
}

void UITimer::StopThread()
{
  if (!mThread.joinable()) return;
  {
    const std::lock_guard lock(mStopMutex);
    mStop = true;
  }
  mStopSignal.notify_all();
  mThread.join();
}

void UITimer::Tick()
{
  const IMutexLock lock(mUILock);
  mOnTick();
}

void UITimer::Run()
{
  auto next = std::chrono::steady_clock::now();
  std::unique_lock lock(mStopMutex);
  while (true)
  {
    next += std::chrono::milliseconds(kPeriodMs);
    if (mStopSignal.wait_until(lock, next, [this] { return mStop; })) return;
    lock.unlock();
    Tick();
    lock.lock();
    // After a stall, tick again once rather than catching up on every missed period.
    const auto now = std::chrono::steady_clock::now();
    if (next < now) next = now;
  }
}

} // namespace iplug
