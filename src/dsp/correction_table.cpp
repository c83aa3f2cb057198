#include "dsp/biquad.h"

#include <array>
#include <cmath>

// Bandwidth correction of the designs with a prescribed gain at half the sample rate. The factor
// column has 22041 rows; row i stands for the normalised frequency (i + 10) / 44100. It is flat
// at the low end and rises monotonically through the measured anchors below; between anchors it
// is interpolated linearly and rounded to three decimals, as the table stores it.

namespace
{
struct Anchor
{
  int row;
  double factor;
};

constexpr int kLastRow = 22040;

constexpr std::array<Anchor, 7> kAnchors{{
    {493, 0.951},
    {990, 0.953},
    {4990, 0.984},
    {9990, 1.056},
    {14990, 1.191},
    {19990, 1.539},
    {kLastRow, 1.886},
}};
} // namespace

double BiquadBandwidthCorrectionRow(int row)
{
  if (row <= kAnchors.front().row) return kAnchors.front().factor;
  if (row >= kLastRow) return kAnchors.back().factor;
  std::size_t i = 1;
  while (kAnchors[i].row < row) ++i;
  const Anchor& lo = kAnchors[i - 1];
  const Anchor& hi = kAnchors[i];
  const double t = static_cast<double>(row - lo.row) / static_cast<double>(hi.row - lo.row);
  const double factor = lo.factor + (hi.factor - lo.factor) * t;
  return std::round(factor * 1000.0) / 1000.0;
}

double BiquadBandwidthCorrection(double freq_hz, double fs)
{
  const double position = freq_hz / fs * 44100.0 - 10.0;
  int row = 0;
  if (position >= kLastRow)
    row = kLastRow;
  else if (position > 0.0)
    row = static_cast<int>(position);
  return BiquadBandwidthCorrectionRow(row);
}
