#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace iplug::igraphics
{

/**
 * Runs a function once a delay has passed since it was last armed, on a thread of its own that runs
 * only while it is armed (detached: nothing is left to join once it ends). The function runs without
 * this object's lock held; it may arm it again.
 */
class DelayedCall
{
public:
  using Clock = std::chrono::steady_clock;

  explicit DelayedCall(std::function<void()> call) : mCall(std::move(call)) {}
  /** Disarms; a call in progress has ended when this returns. */
  ~DelayedCall();
  DelayedCall(const DelayedCall&) = delete;
  DelayedCall& operator=(const DelayedCall&) = delete;

  /** (Re)starts the countdown. False when no thread could be started: nothing will run. */
  bool Arm(Clock::duration delay);
  /** Nothing runs until armed again (a call already started still ends). */
  void Disarm();

private:
  static void* Run(void* self);
  void Loop();

  std::function<void()> mCall;
  std::mutex mMutex;
  std::condition_variable mWake;
  std::condition_variable mEnded;
  std::optional<Clock::time_point> mDue;
  bool mRunning = false; // the thread is in its loop
  bool mStopping = false;
};

} // namespace iplug::igraphics
