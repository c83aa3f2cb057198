#pragma once

#include "framework/formats/aax/aax_description.h"
#include "framework/formats/aax/aax_effect.h"
#include "framework/formats/aax/aax_live_objects.h"
#include "framework/formats/aax/aax_plug_setup_info.h"

namespace iplug
{

/** The effect-parameters part of a plug-in in the AAX build: what the host's creation call returns. */
class AAX_CIPlugParameters : public AAX_CEffectParameters
{
public:
  /**
   * Adds one processing description to an effect: the set-up record's stem formats, codes and
   * type identifiers as properties, the host nodes it asks for, its latency (property 56) and its
   * flag 60. Every call is made; the result is the bitwise OR of their results, or
   * AAX_ERROR_NULL_OBJECT when the host gives no processing description.
   */
  static AAX_Result DescribeAlgorithm(AAX_IEffectDescriptor& effect, const AAXPlugSetupInfo& setup);

private:
  AaxLiveObject mLive;
};

} // namespace iplug
