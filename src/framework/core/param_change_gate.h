#pragma once

#include <atomic>
#include <cstdint>

namespace iplug
{

/**
 * Tells a reader of several parameter mirrors whether it saw them at one moment. Writers (from any
 * thread, nested or at once) mark the span in which they change values; a reader takes a copy and
 * keeps it only when no write was in progress or completed meanwhile. A reader never waits.
 */
class ParamChangeGate
{
public:
  /** Marks a span of changes for the life of the scope. */
  class Write
  {
  public:
    explicit Write(ParamChangeGate& gate) : mGate(gate)
    {
      // Acquire: no change of this span is made visible before the mark.
      mGate.mWriters.fetch_add(1, std::memory_order_seq_cst);
    }
    ~Write()
    {
      mGate.mGeneration.fetch_add(1, std::memory_order_seq_cst);
      mGate.mWriters.fetch_sub(1, std::memory_order_seq_cst);
    }
    Write(const Write&) = delete;
    Write& operator=(const Write&) = delete;

  private:
    ParamChangeGate& mGate;
  };

  /** Runs read(); true when what it read was written by whole spans only. */
  template <typename F>
  bool TryRead(F&& read) const
  {
    if (mWriters.load(std::memory_order_seq_cst) != 0) return false;
    const std::uint32_t generation = mGeneration.load(std::memory_order_seq_cst);
    read();
    // Read-modify-writes that change nothing: they come after the reads and see the newest marks.
    return mWriters.fetch_add(0, std::memory_order_seq_cst) == 0 &&
           mGeneration.fetch_add(0, std::memory_order_seq_cst) == generation;
  }

private:
  mutable std::atomic<int> mWriters{0};
  mutable std::atomic<std::uint32_t> mGeneration{0};
};

} // namespace iplug
