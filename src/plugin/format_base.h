#pragma once

// The framework base the plug-in class derives from in this build.

#if defined(FERROLUN2_VST3)
#include "framework/formats/vst3/iplug_vst3.h"
namespace ferrolun2
{
using FormatBase = iplug::IPlugVST3;
}
#elif defined(FERROLUN2_VST2)
#include "framework/formats/vst2/iplug_vst2.h"
namespace ferrolun2
{
using FormatBase = iplug::IPlugVST2;
}
#elif defined(FERROLUN2_AAX)
#include "framework/formats/aax/iplug_aax.h"
namespace ferrolun2
{
using FormatBase = iplug::IPlugAAX;
}
#else
#error "Define one of FERROLUN2_VST3, FERROLUN2_VST2, FERROLUN2_AAX"
#endif
