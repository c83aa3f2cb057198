#include "editor/meter_scale.h"

#include <algorithm>

void MeterScale::AddPoint(double db, double position)
{
  mPoints.emplace_back(db, position);
  if (mPoints.size() == 1)
  {
    mMinDb = mMaxDb = db;
    mMinPosition = mMaxPosition = position;
    return;
  }
  mMinDb = std::min(mMinDb, db);
  mMinPosition = std::min(mMinPosition, position);
  mMaxDb = std::max(mMaxDb, db);
  mMaxPosition = std::max(mMaxPosition, position);
}

double MeterScale::Lookup(double db) const
{
  // Below the scale (minus infinity too) reads its bottom; a NaN reads the top, as min() leaves it.
  const double a = db < mMinDb ? mMinDb : std::min(mMaxDb, db);
  if (mPoints.empty()) return 0.0;
  if (mPoints.size() == 1) return mPoints[0].second;
  size_t k = 0;
  for (size_t i = 0; i + 1 < mPoints.size(); ++i)
    if (mPoints[i].first <= a) k = i;
  const auto& [d0, p0] = mPoints[k];
  const auto& [d1, p1] = mPoints[k + 1];
  const double slope = (p1 - p0) / (d1 - d0);
  return p1 + slope * (a - d1);
}
