// The controls whose state follows the settings: tooltips, the right meter's glass, the cut and
// release controls by pre-filter mode, the noise needle by meter mode.
#include "plugin/ferrolun2.h"

#include "framework/graphics/igraphics.h"

void Ferrolun2::UpdateUIState()
{
  if (!mLayoutDone) return;
  // The controls belong to the editor's thread; a change arriving elsewhere is applied there, on the
  // next tick of the editor's timer.
  if (!OnEditorThread())
  {
    mUIStatePending = true;
    return;
  }
  iplug::igraphics::IGraphics* g = GetGraphics();
  if (!g || g->ControlCount() == 0) return;
  mUIStatePending = false;

  const auto with = [g](int index, auto&& change)
  {
    if (iplug::igraphics::IControl* control = g->ControlAt(index)) change(*control);
  };
  const auto hide = [&](int index, bool hidden) { with(index, [hidden](auto& c) { c.SetHidden(hidden); }); };
  const auto inactive = [&](int index, bool off) { with(index, [off](auto& c) { c.SetInactive(off); }); };

  g->SetTooltipsEnabled(mTooltips > 0);

  const bool power = mPower == 1;
  hide(mRightGlassIndex, !power);
  hide(mRightGlassInactiveIndex, power);

  bool lowCut = false, highCut = false, release = true;
  switch (mPreFilterMode)
  {
  case GainRider::kPreFilterLowCut:
    lowCut = true;
    break;
  case GainRider::kPreFilterHighCut:
    highCut = true;
    break;
  case GainRider::kPreFilterLowCutHighCut:
    lowCut = highCut = true;
    break;
  case GainRider::kPreFilterBass:
    // The rider ignores the release time and automatic release in this mode.
    release = false;
    break;
  default:
    break;
  }
  inactive(mLowCutKnobIndex, !lowCut);
  inactive(mHighCutKnobIndex, !highCut);
  inactive(mReleaseKnobIndex, !release);
  inactive(mAutoReleaseSwitchIndex, !release);

  hide(mNoiseNeedleIndex, mVUMeterMode != 0);
}
