#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace iplug
{

/** What a format does with the calls the queue delivers; every call runs on the host's UI thread. */
class HostCallSink
{
public:
  virtual ~HostCallSink() = default;
  /** One restart request with the queue's flags (HostCallQueue::kRestart...). */
  virtual void Restart(int flags) = 0;
  virtual void BeginEdit(int paramIdx) = 0;
  virtual void PerformEdit(int paramIdx, double normalized) = 0;
  virtual void EndEdit(int paramIdx) = 0;
};

/**
 * Everything the plug-in must tell its host, collected from any thread (the audio thread included:
 * nothing here allocates or waits) and delivered later on the host's UI thread, outside every
 * plug-in lock. Edits of one parameter coalesce to the newest value; a gesture's begin and end are
 * delivered around the value in the order they happened.
 */
class HostCallQueue
{
public:
  static constexpr int kRestartLatency = 1;
  static constexpr int kRestartParamValues = 2;

  explicit HostCallQueue(int nParams);
  HostCallQueue(const HostCallQueue&) = delete;
  HostCallQueue& operator=(const HostCallQueue&) = delete;

  void RequestRestart(int flags);
  void BeginEdit(int paramIdx);
  void Edit(int paramIdx, double normalized);
  void EndEdit(int paramIdx);

  /** Whether anything waits; a hint, exact only when no other thread is queueing. */
  bool Pending() const { return mPending.load(std::memory_order_acquire); }

  /**
   * Hands what waits to the sink. Only one thread delivers (the host's UI thread); the sink may
   * call back into the plug-in and queue more, which the next delivery hands on.
   */
  void Deliver(HostCallSink& sink);

private:
  struct Slot
  {
    std::atomic<std::uint32_t> begins{0};
    std::atomic<std::uint32_t> ends{0};
    std::atomic<bool> valuePending{false};
    std::atomic<double> value{0.0};
    // Delivery side only.
    std::uint32_t deliveredBegins = 0;
    std::uint32_t deliveredEnds = 0;
    bool hostGestureOpen = false;
  };
  Slot* SlotOf(int paramIdx);

  int mNParams;
  std::unique_ptr<Slot[]> mSlots;
  std::atomic<int> mRestartFlags{0};
  std::atomic<bool> mPending{false};
};

} // namespace iplug
