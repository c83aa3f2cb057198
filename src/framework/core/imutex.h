#pragma once

#include <mutex>

namespace iplug
{

/** A non-recursive lock. The plug-in takes it around whole audio blocks and resets. */
class IMutex
{
public:
  void Enter() { mMutex.lock(); }
  void Leave() { mMutex.unlock(); }

  // BasicLockable, so std::lock_guard and std::scoped_lock work too.
  void lock() { Enter(); }
  void unlock() { Leave(); }

private:
  std::mutex mMutex;
};

/** Holds an IMutex for the life of the scope. */
class IMutexLock
{
public:
  explicit IMutexLock(IMutex& mutex) : mMutex(mutex) { mMutex.Enter(); }
  ~IMutexLock() { mMutex.Leave(); }
  IMutexLock(const IMutexLock&) = delete;
  IMutexLock& operator=(const IMutexLock&) = delete;

private:
  IMutex& mMutex;
};

} // namespace iplug
