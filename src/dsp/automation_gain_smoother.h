#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

// Smooths the automation gain the engine follows in Read mode: a jump larger than the threshold
// goes through a moving average over the last 5 ms of pushes and a one-pole filter of the same
// time; once the smoothed value is within the threshold of the input, the input passes unchanged.
// After a reset it starts at its first input, so that Read mode does not start from silence.
class AutomationGainSmoother
{
public:
  /** Ring length for a sample rate: 5 ms, and one slot below 200 Hz so the average stays defined. */
  static int RingLength(double fs)
  {
    const int n = static_cast<int>(fs * 0.005);
    return n > 0 ? n : 1;
  }
  /** A zeroed ring for a sample rate, null when it cannot be had. Allocates. */
  static std::unique_ptr<double[]> MakeRing(double fs)
  {
    return std::unique_ptr<double[]>(new (std::nothrow) double[static_cast<size_t>(RingLength(fs))]());
  }

  /** Sets up for a sample rate; the next input passes as it is and smoothing starts there. Allocates. */
  void Reset(double fs)
  {
    auto fresh = MakeRing(fs);
    Reset(fs, fresh);
  }
  /** The same with a ring from MakeRing(fs), swapped in; the replaced ring is left in `fresh`. */
  void Reset(double fs, std::unique_ptr<double[]>& fresh)
  {
    last = 0.0;
    threshold = 0.01;
    ring.swap(fresh);
    N = ring ? RingLength(fs) : 0;
    position = 0;
    sum = 0.0;
    smoothed = 0.0;
    coefficient = std::pow(10.0, -1.0 / (fs * 0.005));
    mLastInput_db = std::nan("");
    mStarts = true;
  }

  /** One frame: the automation gain in dB in, the smoothed gain in dB out. */
  double Process(double x_db)
  {
    if (x_db != mLastInput_db)
    {
      mLastInput_db = x_db;
      mLastInput = std::exp(x_db * 0.1151292546497);
    }
    double v = mLastInput;
    if (mStarts) Start(v);
    if (std::fabs(last - v) > threshold && N > 0)
    {
      sum = sum + v - ring[static_cast<size_t>(position)];
      ring[static_cast<size_t>(position)] = v;
      if (++position == N) position = 0;
      const double mean = sum / N;
      smoothed = (smoothed - mean) * coefficient + mean;
      v = smoothed;
    }
    last = v;
    if (v != mLastOutput)
    {
      mLastOutput = v;
      mLastOutput_db = 8.685889638065037 * std::log(std::fabs(v));
    }
    return mLastOutput_db;
  }

  /** n frames of the same input: what n calls of Process would give, into out. */
  void ProcessBlock(double x_db, double* out, int n)
  {
    for (int i = 0; i < n; ++i)
    {
      out[i] = Process(x_db);
      // Once the output rests on the input, every further call returns the same and changes nothing.
      if (x_db == mLastInput_db && last == mLastInput && mLastOutput == mLastInput)
      {
        std::fill(out + i + 1, out + n, out[i]);
        return;
      }
    }
  }

  std::unique_ptr<double[]> ring;
  int N = 0;
  int position = 0;
  double sum = 0.0;
  double coefficient = 0.0;
  double smoothed = 0.0;
  double last = 0.0;
  double threshold = 1.0;

private:
  // Every stage rests on v, as after a long run of it.
  void Start(double v)
  {
    std::fill_n(ring.get(), N, v);
    sum = v * N;
    smoothed = v;
    last = v;
    mStarts = false;
  }

  bool mStarts = true;
  // The exponential and the logarithm are worth doing only when their inputs change.
  double mLastInput_db = std::nan("");
  double mLastInput = 0.0;
  double mLastOutput = std::nan("");
  double mLastOutput_db = 0.0;
};
