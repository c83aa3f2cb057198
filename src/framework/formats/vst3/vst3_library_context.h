#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

namespace iplug
{

/**
 * The host context a host gave the whole library through the factory (IPluginFactory3's
 * setHostContext). Instances whose own context offers no run loop use this one's.
 */
void SetVst3LibraryContext(Steinberg::FUnknown* context);
/** The library context's run loop, or null. */
Steinberg::IPtr<Steinberg::Linux::IRunLoop> Vst3LibraryRunLoop();

} // namespace iplug
