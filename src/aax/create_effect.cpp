// How an AAX host gets a plug-in object: the creation function of the effect description.
#include "aax/aax_effect_entry.h"

#include "framework/formats/aax/aax_ciplug_parameters.h"
#include "plugin/ferrolun2.h"

AAX_CEffectParameters* CreateAaxEffectParameters()
{
  Ferrolun2* plugin = CreatePluginInstance(iplug::InstanceInfo{});
  return plugin ? static_cast<iplug::AAX_CIPlugParameters*>(plugin) : nullptr;
}
