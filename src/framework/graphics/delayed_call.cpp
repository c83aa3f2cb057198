/*
 * Arm sets the due time and either starts a detached pthread or wakes the one already running.
 * Loop sleeps to the due time, clears it and runs the call unlocked, then leaves once nothing is
 * due. The destructor waits until the loop has marked itself ended.
 */
#include "framework/graphics/delayed_call.h"

#include <pthread.h>

namespace iplug::igraphics
{

DelayedCall::~DelayedCall()
{
  std::unique_lock lock(mMutex);
  mStopping = true;
  mDue.reset();
  mWake.notify_all();
  mEnded.wait(lock, [this] { return !mRunning; });
}

bool DelayedCall::Arm(Clock::duration delay)
{
  const std::lock_guard lock(mMutex);
  if (mStopping) return false;
  mDue = Clock::now() + delay;
  if (mRunning)
  {
    mWake.notify_all();
    return true;
  }
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  // Set under the lock before the thread runs, so a later Arm only wakes it.
  mRunning = pthread_create(&thread, &attributes, &DelayedCall::Run, this) == 0;
  pthread_attr_destroy(&attributes);
  if (!mRunning) mDue.reset();
  return mRunning;
}

void DelayedCall::Disarm()
{
  const std::lock_guard lock(mMutex);
  mDue.reset();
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
    // Cleared before the call, so a call that arms again leaves a new due time and the loop goes
    // on.
    mDue.reset();
    lock.unlock();
    mCall();
    lock.lock();
  }
  // The last touch of this object: a destructor waiting for it may go on once the lock is free.
  mRunning = false;
  mEnded.notify_all();
}

} // namespace iplug::igraphics
