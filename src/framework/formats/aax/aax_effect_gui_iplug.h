#pragma once

#include "framework/formats/aax/aax_effect.h"
#include "framework/formats/aax/aax_live_objects.h"

namespace iplug
{

/** The effect GUI object of the AAX build. The editor is not reached through it yet. */
class AAX_CEffectGUI_IPLUG final : public AAX_CEffectGUI
{
public:
  /** The GUI creation function of the effect description: a new object, or null. */
  static AAX_CEffectGUI* Create();

  void Destroy() override { delete this; }

private:
  AAX_CEffectGUI_IPLUG() = default;
  ~AAX_CEffectGUI_IPLUG() override = default;

  AaxLiveObject mLive;
};

} // namespace iplug
