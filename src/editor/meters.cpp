// Needles and lights from the values the engine publishes.
#include "plugin/ferrolun2.h"

#include "framework/graphics/igraphics.h"

#include <algorithm>
#include <cmath>

void Ferrolun2::SetControlIfChanged(int index, double value)
{
  iplug::igraphics::IGraphics* g = GetGraphics();
  iplug::igraphics::IControl* control = g ? g->ControlAt(index) : nullptr;
  // A NaN never equals, so it is always stored.
  if (!control || control->GetValue(0) == value) return;
  control->PutValue(value, 0);
  control->MarkDirty(true, -1);
}

void Ferrolun2::UpdateMeters()
{
  SetControlIfChanged(mClipLedIndex, mRider.mClipIndicator.load(std::memory_order_relaxed));

  const bool power = mPower == 1;
  const double idle = power ? mRider.mIdleIndicator.load(std::memory_order_relaxed) : 0.0;
  SetControlIfChanged(mIdleLedIndex, idle);
  SetControlIfChanged(mRideLedIndex, power ? 1.0 - idle : 0.0);

  // The left meter reads levels relative to the target, which sits at 0 dB of the scale.
  const double target = mTargetLevel_db;
  switch (mVUMeterMode)
  {
  case 0:
    SetControlIfChanged(mLevelNeedleIndex, mMeterScale.Lookup(mRider.mInputLevel_db.load() - target));
    SetControlIfChanged(mPeakNeedleIndex, mMeterScale.Lookup(mRider.mInputPeak_db.load() - target));
    SetControlIfChanged(mNoiseNeedleIndex, mMeterScale.Lookup(mNoiseLevel_db));
    break;
  case 1:
    SetControlIfChanged(mLevelNeedleIndex, mMeterScale.Lookup(mRider.mOutputLevel_db.load() - target));
    SetControlIfChanged(mPeakNeedleIndex, mMeterScale.Lookup(mRider.mOutputPeak_db.load() - target));
    SetControlIfChanged(mNoiseNeedleIndex, 0.0);
    break;
  default:
    break;
  }

  // The right meter spans the gain range symmetrically about 0 dB.
  const double r = std::max(std::fabs(mMaxGain_db.Get()), std::fabs(mMinGain_db.Get()));
  const double g = mRider.mGain_db.load();
  const double v = g + r < 0.0 ? 0.0 : std::min(2.0 * r, g + r);
  SetControlIfChanged(mGainNeedleIndex, power && r != 0.0 ? v / (2.0 * r) : 0.0);
}
