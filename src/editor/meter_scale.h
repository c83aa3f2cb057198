#pragma once

#include <utility>
#include <vector>

/**
 * Maps a level in dB to a needle position (0 to 1) through a table of points, linearly between
 * them. Points are added in increasing dB.
 */
class MeterScale
{
public:
  void AddPoint(double db, double position);
  void Clear() { mPoints.clear(); }
  double Lookup(double db) const;
  int NumPoints() const { return static_cast<int>(mPoints.size()); }

private:
  std::vector<std::pair<double, double>> mPoints; // (dB, position)
  double mMinDb = 0.0;
  double mMinPosition = 0.0;
  double mMaxDb = 0.0;
  double mMaxPosition = 0.0;
};
