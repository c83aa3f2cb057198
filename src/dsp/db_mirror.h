#pragma once

#include "dsp/decibels.h"

#include <atomic>

// A level in dB that the audio thread publishes (once per block) and another thread reads. The
// writer stores the linear value with one relaxed store; the reader converts it, so the logarithm
// is paid by the reader instead of the audio thread, and the reader gets exactly the bits that
// converting on the audio thread would have given. Reading looks like reading a std::atomic<double>.
template <bool kFloorSilence>
class DbMirror
{
public:
  // Level that a silent (zero) value of a floored mirror reads.
  static constexpr double kSilence_db = -144.0;

  double load(std::memory_order order = std::memory_order_relaxed) const
  {
    const double v = mLinear.load(order);
    if constexpr (kFloorSilence)
      return v > 0.0 ? DbFromLinear(v) : kSilence_db;
    else
      return DbFromLinear(v);
  }
  operator double() const { return load(); }

  void StoreLinear(double v) { mLinear.store(v, std::memory_order_relaxed); }
  double LoadLinear() const { return mLinear.load(std::memory_order_relaxed); }

private:
  std::atomic<double> mLinear{0.0};
};

// Plain dB: a zero value reads minus infinity.
using LevelDbMirror = DbMirror<false>;
// Floored dB: a zero value reads -144 dB.
using PeakDbMirror = DbMirror<true>;
