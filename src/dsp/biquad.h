#pragma once

#include <cstdint>

// One second-order filter section. x1 and x2 hold past inputs with the anti-denormal offset
// already added; the step uses only the normalised coefficients.
struct Biquad
{
  double x1 = 0.0, x2 = 0.0;
  double y1 = 0.0, y2 = 0.0;
  double a0 = 0.0, a1 = 0.0, a2 = 0.0, b0 = 0.0, b1 = 0.0, b2 = 0.0;
  double na0 = 0.0, na1 = 0.0, na2 = 0.0, nb0 = 0.0, nb1 = 0.0, nb2 = 0.0;
  std::int32_t type = 0;
};

// Offset added to every input and output so that a silent recursion never goes subnormal.
inline constexpr double kBiquadOffset = 1e-24;

// Filter types the designer knows; the pre-filter uses only the high-pass and the low-pass.
enum BiquadType : std::int32_t
{
  kBiquadPeak = 0,
  kBiquadHighPass = 1,
  kBiquadLowPass = 2,
  kBiquadHighShelf = 3,
  kBiquadLowShelf = 4,
  kBiquadBandPassPeakQ = 5,
  kBiquadBandPass = 6,
  kBiquadNotch = 7,
  kBiquadAllPass = 8,
  kBiquadPeakNyquist = 9,
  kBiquadBandPassNyquist = 10,
  kBiquadNotchNyquist = 11,
  kBiquadLowPassDoubled = 12,
  kBiquadHighPass1 = 13,
  kBiquadLowPass1 = 14,
  kBiquadLowPass1Doubled = 15,
  kBiquadPassThrough = 16,
  kBiquadPeakMatched = 17,
  kBiquadHighPassMatched = 18,
  kBiquadLowPassMatched = 19,
  kBiquadBandPassMatched = 20,
  kBiquadGain = 21,
};

// Clears history, coefficients and type; the section then outputs only the offset.
void BiquadInit(Biquad& section);

// Designs the coefficients of the given type; the history is kept so that a running signal stays
// continuous across a redesign.
void BiquadDesign(Biquad& section, int type, double freq_hz, double gain_db, double Q, double fs);

// Correction factor of the bandwidth of types 9 to 11 for a design frequency (monotone in f / fs).
double BiquadBandwidthCorrection(double freq_hz, double fs);
// The same by row of the factor table (0 to 22040); rows outside are limited to it.
double BiquadBandwidthCorrectionRow(int row);

inline double BiquadProcess(Biquad& s, double x)
{
  const double xe = x + kBiquadOffset;
  const double ya = s.nb0 * xe + s.nb1 * s.x1 + s.nb2 * s.x2 - s.na1 * s.y1 - s.na2 * s.y2 + kBiquadOffset;
  if (s.type == kBiquadLowPassDoubled)
  {
    // Second step of the doubled rate on a zero input.
    const double yb =
        s.nb1 * xe + s.nb0 * kBiquadOffset + s.nb2 * s.x1 - s.na1 * ya - s.na2 * s.y1 + kBiquadOffset;
    s.x2 = xe;
    s.x1 = kBiquadOffset;
    s.y2 = ya;
    s.y1 = yb;
    return 2.0 * ya;
  }
  if (s.type == kBiquadLowPass1Doubled)
  {
    // Second step of the doubled rate on the repeated input.
    const double yb = s.nb0 * xe + s.nb1 * xe + s.nb2 * s.x1 - s.na1 * ya - s.na2 * s.y1 + kBiquadOffset;
    s.x2 = xe;
    s.x1 = xe;
    s.y2 = ya;
    s.y1 = yb;
    return yb;
  }
  s.x2 = s.x1;
  s.x1 = xe;
  s.y2 = s.y1;
  s.y1 = ya;
  return ya;
}
