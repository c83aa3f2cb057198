/*
 * Collects everything bound for the host from any thread into per-parameter atomic slots plus one
 * restart-flag word, and replays it on the single delivering thread. Producers bump a gesture
 * counter or overwrite the pending value, then raise mPending with release ordering. Deliver
 * clears mPending, sends any restart, then for each parameter compares its counters with what it
 * already delivered to emit begin, newest value and end in that order. The delivered-side fields
 * of a slot are touched only by Deliver.
 */
#include "framework/core/host_call_queue.h"

namespace iplug
{

// A count of zero or less gives an empty queue, so every index then misses SlotOf and each call is
// ignored.
HostCallQueue::HostCallQueue(int nParams)
    : mNParams(nParams > 0 ? nParams : 0), mSlots(std::make_unique<Slot[]>(static_cast<size_t>(mNParams)))
{
}

HostCallQueue::Slot* HostCallQueue::SlotOf(int paramIdx)
{
  return paramIdx >= 0 && paramIdx < mNParams ? &mSlots[static_cast<size_t>(paramIdx)] : nullptr;
}

void HostCallQueue::RequestRestart(int flags)
{
  mRestartFlags.fetch_or(flags, std::memory_order_relaxed);
  mPending.store(true, std::memory_order_release);
}

void HostCallQueue::BeginEdit(int paramIdx)
{
  if (Slot* slot = SlotOf(paramIdx))
  {
    slot->begins.fetch_add(1, std::memory_order_relaxed);
    mPending.store(true, std::memory_order_release);
  }
}

void HostCallQueue::Edit(int paramIdx, double normalized)
{
  if (Slot* slot = SlotOf(paramIdx))
  {
    slot->value.store(normalized, std::memory_order_relaxed);
    slot->valuePending.store(true, std::memory_order_release);
    mPending.store(true, std::memory_order_release);
  }
}

void HostCallQueue::EndEdit(int paramIdx)
{
  if (Slot* slot = SlotOf(paramIdx))
  {
    slot->ends.fetch_add(1, std::memory_order_relaxed);
    mPending.store(true, std::memory_order_release);
  }
}

void HostCallQueue::Deliver(HostCallSink& sink)
{
  // The flag is cleared before the slots are read, so anything queued during this pass raises it
  // again and reaches the next delivery.
  if (!mPending.exchange(false, std::memory_order_acq_rel)) return;

  if (const int flags = mRestartFlags.exchange(0, std::memory_order_relaxed); flags != 0) sink.Restart(flags);

  for (int i = 0; i < mNParams; ++i)
  {
    Slot& slot = mSlots[static_cast<size_t>(i)];
    // Ends are read before begins: a gesture that begins and ends while this runs is seen whole on
    // the next delivery, never as an end without its begin.
    const std::uint32_t ends = slot.ends.load(std::memory_order_relaxed);
    const std::uint32_t begins = slot.begins.load(std::memory_order_relaxed);
    if (begins != slot.deliveredBegins)
    {
      slot.deliveredBegins = begins;
      // Several begins queued between deliveries give the host one BeginEdit; hostGestureOpen
      // keeps a second from being sent while one is open.
      if (!slot.hostGestureOpen)
      {
        sink.BeginEdit(i);
        slot.hostGestureOpen = true;
      }
    }
    if (slot.valuePending.exchange(false, std::memory_order_acquire))
      sink.PerformEdit(i, slot.value.load(std::memory_order_relaxed));
    if (ends != slot.deliveredEnds)
    {
      slot.deliveredEnds = ends;
      // The host's gesture closes once every begin so far has had its end.
      if (slot.hostGestureOpen && ends == slot.deliveredBegins)
      {
        sink.EndEdit(i);
        slot.hostGestureOpen = false;
      }
    }
  }
}

} // namespace iplug
