#pragma once

#include <atomic>

namespace iplug
{

/**
 * A value that one thread writes and others read without ordering: parameter mirrors, meter
 * values and one-shot flags. Reads and writes are whole (no torn doubles) and cost what plain
 * ones cost on the audio thread.
 */
template <typename T>
class Relaxed
{
public:
  constexpr Relaxed(T value = T{}) noexcept : mValue(value) {}
  Relaxed(const Relaxed&) = delete;
  Relaxed& operator=(const Relaxed&) = delete;

  operator T() const noexcept { return mValue.load(std::memory_order_relaxed); }
  Relaxed& operator=(T value) noexcept
  {
    mValue.store(value, std::memory_order_relaxed);
    return *this;
  }
  T Get() const noexcept { return mValue.load(std::memory_order_relaxed); }
  /** Sets a new value and returns the old one in one step (a flag read and cleared at once). */
  T Exchange(T value) noexcept { return mValue.exchange(value, std::memory_order_relaxed); }

private:
  std::atomic<T> mValue;
};

} // namespace iplug
