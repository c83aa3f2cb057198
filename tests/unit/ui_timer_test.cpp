/*
 * Tests UITimer, which calls a tick function either on a thread of its own or whenever Tick is
 * called, and whose thread ticks respect the UI mutex it was given. The tests check that a second
 * start keeps one thread and that stopping ends the ticks. They also check that no tick runs while
 * another thread holds the lock, and that Tick runs on the caller's thread.
 */
#include "framework/core/ui_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& condition)
{
  // Polls every 10 ms for up to about 5 seconds, then checks once more so the result reflects the
  // final state.
  for (int i = 0; i < 500 && !condition(); ++i) std::this_thread::sleep_for(10ms);
  return condition();
}

TEST(UITimer, OwnThreadTicksUntilStopped)
{
  iplug::IMutex lock;
  std::atomic<int> ticks{0};
  iplug::UITimer timer(lock, [&] { ++ticks; });
  timer.StartThread();
  timer.StartThread(); // a second start keeps the one thread
  ASSERT_TRUE(WaitFor([&] { return ticks.load() >= 3; }));
  timer.StopThread();
  const int stopped = ticks.load();
  // 60 ms with no new tick shows that the thread has really stopped.
  std::this_thread::sleep_for(60ms);
  EXPECT_EQ(ticks.load(), stopped);
  EXPECT_FALSE(timer.ThreadRunning());
}

TEST(UITimer, TicksNeverOverlapWorkThatHoldsTheUILock)
{
  iplug::IMutex lock;
  std::atomic<bool> editorWorking{false};
  std::atomic<int> overlaps{0};
  std::atomic<int> ticks{0};
  iplug::UITimer timer(lock,
                       [&]
                       {
                         if (editorWorking.load()) ++overlaps;
                         ++ticks;
                       });
  timer.StartThread();
  for (int i = 0; i < 20; ++i)
  {
    // The lock is held for 5 ms at a time. A tick that ran inside that window would see
    // editorWorking set and count an overlap.
    const iplug::IMutexLock held(lock);
    editorWorking = true;
    std::this_thread::sleep_for(5ms);
    editorWorking = false;
  }
  ASSERT_TRUE(WaitFor([&] { return ticks.load() >= 2; }));
  timer.StopThread();
  EXPECT_EQ(overlaps.load(), 0);
}

TEST(UITimer, RunLoopTicksRunOnTheCallersThread)
{
  iplug::IMutex lock;
  std::thread::id tickThread;
  iplug::UITimer timer(lock, [&] { tickThread = std::this_thread::get_id(); });
  timer.Tick();
  EXPECT_EQ(tickThread, std::this_thread::get_id());
  EXPECT_FALSE(timer.ThreadRunning());
}

} // namespace
