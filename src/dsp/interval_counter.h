#pragma once

// Counts audio frames and says when a period of wall-clock-free audio time has passed.
struct IntervalCounter
{
  double period_ms = 0.0;
  int periodSamples = 0;
  int counter = 0;

  /** Sets the period for a sample rate (truncated to whole frames) and restarts the count. */
  void Setup(double ms, double fs)
  {
    period_ms = ms;
    periodSamples = static_cast<int>(fs * ms * 0.001);
    counter = 0;
  }

  /** One frame; true when it completes a period. */
  bool Tick()
  {
    if (++counter < periodSamples) return false;
    counter = 0;
    return true;
  }

  /** n frames at once (n >= 0); true when any of them completes a period, as n Ticks would say. */
  bool Advance(int n)
  {
    if (periodSamples <= 1)
    {
      counter = 0;
      return n > 0;
    }
    const long long total = static_cast<long long>(counter) + n;
    counter = static_cast<int>(total % periodSamples);
    return total >= periodSamples;
  }
};
