/*
 * Turns a filter type, frequency, gain, Q and sample rate into biquad coefficients. Design picks
 * the formula by type and returns raw b0..b2 over a0..a2. BiquadDesign stores those and, when a0
 * is non-zero, copies divided by a0. An unknown type leaves every raw coefficient at zero.
 */
#include "dsp/biquad.h"

#include <cmath>

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPiSquared = 9.869604401089358;

// Rounding can leave a tiny negative value under a root; it counts as zero.
double RootOrZero(double v)
{
  return v > 0.0 ? std::sqrt(v) : 0.0;
}

// Raw coefficients before normalisation: b is the numerator, a the denominator.
struct Raw
{
  double b0 = 0.0, b1 = 0.0, b2 = 0.0, a0 = 0.0, a1 = 0.0, a2 = 0.0;
};

// Peaking family with a prescribed gain at half the sample rate (types 9 to 11): reference gain
// g0, peak gain g, squared band-edge gain gb2, centre w0 and bandwidth dw in radians.
Raw DesignNyquistMatched(double w0, double dw, double g0, double g, double gb2)
{
  const double g2 = g * g;
  const double g02 = g0 * g0;
  const double f = std::fabs(g2 - gb2);
  const double g00 = std::fabs(g2 - g02);
  const double f00 = std::fabs(gb2 - g02);
  // This is zero when w0 is π, that is, at half the sample rate.
  const double wd = w0 * w0 - kPiSquared;
  const double spread = f00 * kPiSquared * dw * dw / f;
  // g1² is a weighted mean of g0² and g², so the gain at half the sample rate lies between the
  // reference and the peak. As w0 nears π, wd approaches 0 and g1 approaches g.
  const double g1 = RootOrZero((g02 * wd * wd + g2 * spread) / (wd * wd + spread));
  const double g01 = std::fabs(g2 - g0 * g1);
  const double g11 = std::fabs(g2 - g1 * g1);
  const double f01 = std::fabs(gb2 - g0 * g1);
  const double f11 = std::fabs(gb2 - g1 * g1);
  const double tn = std::tan(w0 * 0.5);
  const double w2 = RootOrZero(g11 / g00) * tn * tn;
  const double bw = (1.0 + RootOrZero(f00 / f11) * w2) * std::tan(dw * 0.5);
  const double c = f11 * bw * bw - 2.0 * w2 * (f01 - RootOrZero(f00 * f11));
  const double d = 2.0 * w2 * (g01 - RootOrZero(g00 * g11));
  const double a = RootOrZero((c + d) / f);
  const double b = RootOrZero((g2 * c + gb2 * d) / f);
  Raw r;
  r.b0 = g1 + g0 * w2 + b;
  r.b1 = -2.0 * (g1 - g0 * w2);
  r.b2 = g1 - b + g0 * w2;
  r.a0 = 1.0 + w2 + a;
  r.a1 = -2.0 * (1.0 - w2);
  r.a2 = 1.0 + w2 - a;
  return r;
}

// Matched (analogue-response) designs, types 17 to 20.
Raw DesignMatched(int type, double w0, double gain_db, double Q)
{
  double gain = 0.0;
  // The damping is 1/(2Q); a peak divides it further by √gain, and the gain is clamped to be
  // non-negative.
  double zeta = 1.0 / (2.0 * Q);
  if (type == kBiquadPeakMatched)
  {
    gain = std::fmax(0.0, std::pow(10.0, gain_db / 20.0));
    zeta = 1.0 / (2.0 * Q * std::sqrt(gain));
  }
  Raw r;
  r.a0 = 1.0;
  const double decay = std::exp(-zeta * w0);
  // The poles follow the analogue damping: cos for underdamped sections (zeta < 1) and cosh
  // otherwise. With Q 0.5, zeta is 1, cosh(0) is 1 and a1 = −2e^(−w0).
  r.a1 = zeta < 1.0 ? -2.0 * decay * std::cos(RootOrZero(1.0 - zeta * zeta) * w0)
                    : -2.0 * decay * std::cosh(RootOrZero(zeta * zeta - 1.0) * w0);
  r.a2 = std::exp(-2.0 * zeta * w0);
  const double s = std::sin(w0 * 0.5);
  // phi1 is sin²(w0/2), phi0 is cos²(w0/2), and phi2 = 4·phi0·phi1 equals sin²(w0).
  const double phi1 = s * s;
  const double phi0 = 1.0 - phi1;
  const double phi2 = 4.0 * phi0 * phi1;
  // These are the denominator's values at z = 1 (DC) and z = −1 (half the sample rate), used
  // squared below.
  const double sum = 1.0 + r.a1 + r.a2;
  const double dif = 1.0 - r.a1 + r.a2;
  const double A0 = sum * sum;
  const double A1 = dif * dif;
  const double A2 = -4.0 * r.a2;
  const double R1 = A0 * phi0 + A1 * phi1 + A2 * phi2;
  const double R2 = -A0 + A1 + 4.0 * (phi0 - phi1) * A2;
  switch (type)
  {
  case kBiquadPeakMatched:
  {
    const double g2 = gain * gain;
    const double B2 = (g2 * (R1 - R2 * phi1) - A0) / (4.0 * phi1 * phi1);
    const double B1 = 4.0 * (phi1 - phi0) * B2 + g2 * R2 + A0;
    r.b1 = (sum - RootOrZero(B1)) / 2.0;
    const double W = sum - r.b1;
    r.b0 = (W + RootOrZero(W * W + B2)) / 2.0;
    r.b2 = -B2 / (4.0 * r.b0);
    break;
  }
  case kBiquadHighPassMatched:
    r.b0 = RootOrZero(R1) * Q / (4.0 * phi1);
    r.b2 = r.b0;
    // b0 = b2 with b1 = −2·b0 puts a double zero at DC.
    r.b1 = -2.0 * r.b0;
    break;
  case kBiquadLowPassMatched:
  {
    const double B1 = (R1 * Q * Q - A0 * phi0) / phi1;
    r.b0 = (RootOrZero(B1) + sum) / 2.0;
    // b0 + b1 = sum, so the DC gain is 1.
    r.b1 = sum - r.b0;
    r.b2 = 0.0;
    break;
  }
  default: // band-pass
  {
    const double B2 = (R1 - R2 * phi1) / (4.0 * phi1 * phi1);
    const double B1 = R2 + 4.0 * (phi1 - phi0) * B2;
    r.b1 = -RootOrZero(B1) / 2.0;
    r.b0 = (RootOrZero(B2 + r.b1 * r.b1) - r.b1) / 2.0;
    // The coefficients sum to zero, so the band-pass passes nothing at DC.
    r.b2 = -r.b0 - r.b1;
    break;
  }
  }
  return r;
}

Raw Design(int type, double f, double gain_db, double Q, double fs)
{
  // For example, 1 kHz at 48 kHz gives w0 ≈ 0.1309 rad.
  const double w0 = f * kTwoPi / fs;
  const double sn = std::sin(w0);
  const double cs = std::cos(w0);
  const double alpha = sn / (Q + Q);
  Raw r;
  // Denominator shared by the RBJ-style band types.
  const auto rbjDenominator = [&]
  {
    r.a0 = 1.0 + alpha;
    r.a1 = -2.0 * cs;
    r.a2 = 1.0 - alpha;
  };
  switch (type)
  {
  case kBiquadPeak:
  {
    // A is the square root of the linear peak gain: +6 dB gives A ≈ 1.413. At w0, alpha·A over
    // alpha/A gives A², the full peak gain.
    const double A = std::pow(10.0, gain_db / 40.0);
    r.b0 = 1.0 + alpha * A;
    r.b1 = -2.0 * cs;
    r.b2 = 1.0 - alpha * A;
    r.a0 = 1.0 + alpha / A;
    r.a1 = -2.0 * cs;
    r.a2 = 1.0 - alpha / A;
    break;
  }
  case kBiquadHighPass:
    r.b0 = (1.0 + cs) * 0.5;
    r.b2 = r.b0;
    r.b1 = -(1.0 + cs);
    rbjDenominator();
    break;
  case kBiquadLowPass:
    r.b0 = (1.0 - cs) * 0.5;
    r.b2 = r.b0;
    r.b1 = 1.0 - cs;
    rbjDenominator();
    break;
  case kBiquadHighShelf:
  case kBiquadLowShelf:
  {
    const double A = std::pow(10.0, gain_db / 40.0);
    // For the shelves, root = 2√A·alpha, and high and low differ only in the sign of the cs terms.
    const double root = 2.0 * std::sqrt(A) * alpha;
    if (type == kBiquadHighShelf)
    {
      r.b0 = A * ((A + 1.0) + (A - 1.0) * cs + root);
      r.b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * cs);
      r.b2 = A * ((A + 1.0) + (A - 1.0) * cs - root);
      r.a0 = (A + 1.0) - (A - 1.0) * cs + root;
      r.a1 = 2.0 * ((A - 1.0) - (A + 1.0) * cs);
      r.a2 = (A + 1.0) - (A - 1.0) * cs - root;
    }
    else
    {
      r.b0 = A * ((A + 1.0) - (A - 1.0) * cs + root);
      r.b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * cs);
      r.b2 = A * ((A + 1.0) - (A - 1.0) * cs - root);
      r.a0 = (A + 1.0) + (A - 1.0) * cs + root;
      r.a1 = -2.0 * ((A - 1.0) + (A + 1.0) * cs);
      r.a2 = (A + 1.0) + (A - 1.0) * cs - root;
    }
    break;
  }
  case kBiquadBandPassPeakQ:
    r.b0 = sn * 0.5;
    r.b1 = 0.0;
    r.b2 = -sn * 0.5;
    rbjDenominator();
    break;
  case kBiquadBandPass:
    r.b0 = alpha;
    r.b1 = 0.0;
    r.b2 = -alpha;
    rbjDenominator();
    break;
  case kBiquadNotch:
    r.b0 = 1.0;
    r.b1 = -2.0 * cs;
    r.b2 = 1.0;
    rbjDenominator();
    break;
  case kBiquadAllPass:
    r.b0 = 1.0 - alpha;
    r.b1 = -2.0 * cs;
    r.b2 = 1.0 + alpha;
    // The numerator is the denominator reversed, so the magnitude is 1 at every frequency.
    rbjDenominator();
    break;
  case kBiquadPeakNyquist:
  case kBiquadBandPassNyquist:
  case kBiquadNotchNyquist:
  {
    const double k = BiquadBandwidthCorrection(f, fs);
    const double dw = 2.0 * std::atan(std::sin(w0 / 2.0) / (Q * k));
    if (type == kBiquadPeakNyquist)
    {
      // Gains within 0.001 dB of 0 become 0.001 dB, keeping G from 1, where G² equals G and f
      // would be zero.
      const double g = std::fabs(gain_db) < 0.001 ? 0.001 : gain_db;
      const double G = std::pow(10.0, g / 20.0);
      // Band edges at half the peak gain in dB.
      r = DesignNyquistMatched(w0, dw, 1.0, G, G);
    }
    else if (type == kBiquadBandPassNyquist)
      r = DesignNyquistMatched(w0, dw, 0.0, 1.0, 0.5);
    else
      r = DesignNyquistMatched(w0, dw, 1.0, 0.0, 0.5);
    break;
  }
  case kBiquadLowPassDoubled:
  {
    // This is the RBJ low-pass computed at w0/2, that is, at half the given frequency.
    const double half = w0 / 2.0;
    const double c2 = std::cos(half);
    const double a2 = std::sin(half) / (Q + Q);
    r.b0 = (1.0 - c2) * 0.5;
    r.b2 = r.b0;
    r.b1 = 1.0 - c2;
    r.a0 = 1.0 + a2;
    r.a1 = -2.0 * c2;
    r.a2 = 1.0 - a2;
    break;
  }
  case kBiquadHighPass1:
  case kBiquadLowPass1:
  case kBiquadLowPass1Doubled:
  {
    // M is cot(w0/2), or cot(w0/4) for the doubled type. For the low-pass, (b0 + b1)/(1 + a1) = 1
    // at DC; for the high-pass, b0 + b1 = 0.
    const double M = 1.0 / std::tan(type == kBiquadLowPass1Doubled ? w0 / 4.0 : w0 / 2.0);
    if (type == kBiquadHighPass1)
    {
      r.b0 = M / (M + 1.0);
      r.b1 = -M / (M + 1.0);
    }
    else
    {
      r.b0 = 1.0 / (M + 1.0);
      r.b1 = r.b0;
    }
    r.b2 = 0.0;
    r.a0 = 1.0;
    r.a1 = (1.0 - M) / (M + 1.0);
    r.a2 = 0.0;
    break;
  }
  case kBiquadPassThrough:
    r.b0 = 1.0 / std::tan(w0 / 2.0);
    // With b0 equal to a0 and all other coefficients zero, the section has unity gain.
    r.a0 = r.b0;
    break;
  case kBiquadPeakMatched:
  case kBiquadHighPassMatched:
  case kBiquadLowPassMatched:
  case kBiquadBandPassMatched:
    r = DesignMatched(type, w0, gain_db, Q);
    break;
  case kBiquadGain:
    // −144 dB or less is silence; otherwise the gain is linear, so −6 dB gives about 0.501.
    r.b0 = gain_db <= -144.0 ? 0.0 : std::pow(10.0, gain_db / 20.0);
    r.a0 = 1.0;
    break;
  default:
    break; // unknown type: all coefficients stay cleared
  }
  return r;
}
} // namespace

void BiquadInit(Biquad& section)
{
  section = Biquad{};
}

void BiquadDesign(Biquad& section, int type, double freq_hz, double gain_db, double Q, double fs)
{
  // The type is stored even when it is unknown and the coefficients stay zero.
  section.type = type;
  const Raw r = Design(type, freq_hz, gain_db, Q, fs);
  section.b0 = r.b0;
  section.b1 = r.b1;
  section.b2 = r.b2;
  section.a0 = r.a0;
  section.a1 = r.a1;
  section.a2 = r.a2;
  // These defaults stay when a0 is zero, as for an unknown type: na0 is 1 and every other
  // normalised coefficient is 0.
  section.na0 = 1.0;
  section.na1 = section.na2 = section.nb0 = section.nb1 = section.nb2 = 0.0;
  if (std::fabs(r.a0) > 0.0)
  {
    section.na1 = r.a1 / r.a0;
    section.na2 = r.a2 / r.a0;
    section.nb0 = r.b0 / r.a0;
    section.nb1 = r.b1 / r.a0;
    section.nb2 = r.b2 / r.a0;
    section.na0 = r.a0 / r.a0;
  }
}
