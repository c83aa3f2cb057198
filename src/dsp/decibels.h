#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// Level and time-constant conversions shared by the whole engine. The constants are fixed to the
// last digit: presets, automation and meters depend on the exact bits they produce.

inline constexpr double kDbPerNeper = 8.685889638065037;   // 20 / ln 10
inline constexpr double kNeperPerDb = 0.11512925464970228; // ln 10 / 20

inline double DbFromLinear(double v)
{
  return kDbPerNeper * std::log(v);
}
inline double LinearFromDb(double d)
{
  return std::exp(d * kNeperPerDb);
}

// One-pole coefficient that shrinks a difference to a tenth in t_s seconds (t_s = 0: instant).
inline double DecayToTenth(double t_s, double fs)
{
  return std::pow(10.0, -1.0 / (t_s * fs));
}
// The same with a thirtieth.
inline double DecayToThirtieth(double t_s, double fs)
{
  return std::pow(30.0, -1.0 / (t_s * fs));
}

// Remembers the last result of an expensive pure function of one or two doubles. Arguments are
// compared bit for bit: -0.0 and +0.0 give different coefficients and must not share an entry.
class LastResultCache
{
public:
  template <typename F>
  double Get(double a, F&& compute)
  {
    const std::uint64_t key = std::bit_cast<std::uint64_t>(a);
    if (!mValid || key != mKeyA)
    {
      mValue = compute(a);
      mKeyA = key;
      mValid = true;
    }
    return mValue;
  }

  template <typename F>
  double Get(double a, double b, F&& compute)
  {
    const std::uint64_t keyA = std::bit_cast<std::uint64_t>(a);
    const std::uint64_t keyB = std::bit_cast<std::uint64_t>(b);
    if (!mValid || keyA != mKeyA || keyB != mKeyB)
    {
      mValue = compute(a, b);
      mKeyA = keyA;
      mKeyB = keyB;
      mValid = true;
    }
    return mValue;
  }

  void Clear() { mValid = false; }

private:
  std::uint64_t mKeyA = 0;
  std::uint64_t mKeyB = 0;
  double mValue = 0.0;
  bool mValid = false;
};
