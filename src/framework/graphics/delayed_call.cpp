#include "framework/graphics/delayed_call.h"

namespace iplug::igraphics
{

DelayedCall::~DelayedCall()
{
  bool started = false;
  {
    const std::lock_guard lock(mMutex);
    mStopping = true;
    mDue.reset();
    started = mStarted;
  }
  mWake.notify_all();
  if (started) pthread_join(mThread, nullptr);
}

bool DelayedCall::Arm(Clock::duration delay)
{
  {
    const std::lock_guard lock(mMutex);
    if (mStopping) return false;
    mDue = Clock::now() + delay;
    if (!mRunning)
    {
      // A thread that found nothing to wait for has left its loop and only ends now.
      if (mStarted) pthread_join(mThread, nullptr);
      mStarted = mRunning = pthread_create(&mThread, nullptr, &DelayedCall::Run, this) == 0;
      if (!mRunning)
      {
        mDue.reset();
        return false;
      }
    }
  }
  mWake.notify_all();
  return true;
}

void DelayedCall::Disarm()
{
  {
    const std::lock_guard lock(mMutex);
    mDue.reset();
  }
  mWake.notify_all();
}

void* DelayedCall::Run(void* self)
{
  static_cast<DelayedCall*>(self)->Loop();
  return nullptr;
}

void DelayedCall::Loop()
{
  std::unique_lock lock(mMutex);
  while (!mStopping && mDue)
  {
    if (Clock::now() < *mDue)
    {
      mWake.wait_until(lock, *mDue);
      continue;
    }
    mDue.reset();
    lock.unlock();
    mCall();
    lock.lock();
  }
  mRunning = false;
}

} // namespace iplug::igraphics
