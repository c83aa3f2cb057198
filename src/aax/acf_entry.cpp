// The entry points an AAX host looks up in the library (declared in framework/formats/aax/aax_acf.h).
#include "aax/aax_effect_entry.h"

#include "framework/formats/aax/aax_acf.h"
#include "framework/formats/aax/aax_host_services.h"
#include "framework/formats/aax/aax_live_objects.h"

#include <cstdio>

#define FERROLUN2_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{

/**
 * Registration: the host's collection is described into, and on success the host gets what it
 * keeps of it. A description that fails gives its result. Registration itself can fail outside
 * any step's result (the host has no collection, or nothing to keep of it): such a failure is
 * named in `escaped` and the result does not count.
 */
AAX_Result AAXRegisterPlugin(AAX_IHost* host, AAX_IPluginDefinition** definition, const char*& escaped)
{
  AAX_ICollection* collection = host ? host->GetCollection() : nullptr;
  if (!collection)
  {
    escaped = "the host offers no description collection";
    return AAX_ERROR_NULL_OBJECT;
  }
  const AAX_Result result = DescribeAaxEffects(collection);
  if (result != AAX_SUCCESS) return result;
  *definition = collection->GetPluginDefinition();
  if (!*definition)
  {
    escaped = "the collection gives no plug-in definition";
    return AAX_ERROR_NULL_OBJECT;
  }
  return AAX_SUCCESS;
}

} // namespace

FERROLUN2_EXPORT AAX_Result ACFStartup(AAX_IHost* host)
{
  if (!host) return AAX_ERROR_NULL_OBJECT;
  iplug::SetAaxHost(host);
  return AAX_SUCCESS;
}

FERROLUN2_EXPORT AAX_Result ACFShutdown(AAX_IHost* /*host*/)
{
  iplug::SetAaxHost(nullptr);
  return AAX_SUCCESS;
}

FERROLUN2_EXPORT AAX_Result ACFRegisterPlugin(AAX_IHost* host, AAX_IPluginDefinition** definition)
{
  if (!definition) return AAX_ERROR_NULL_OBJECT;
  *definition = nullptr;
  const char* escaped = nullptr;
  const AAX_Result result = AAXRegisterPlugin(host, definition, escaped);
  if (escaped)
  {
    char text[128];
    std::snprintf(text, sizeof(text), "AAXRegisterPlugin exception caught: %s", escaped);
    AAX_HostTrace(text);
    *definition = nullptr;
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
  return result;
}

// The effect's objects are made through the creation functions of its description; the library
// has no further components and no class factories.
FERROLUN2_EXPORT AAX_Result ACFRegisterComponent(AAX_IHost* /*host*/, std::uint32_t /*index*/,
                                                 void** component)
{
  if (component) *component = nullptr;
  return AAX_ERROR_NULL_OBJECT;
}

FERROLUN2_EXPORT AAX_Result ACFGetClassFactory(AAX_IHost* /*host*/, const char* /*classID*/, void** factory)
{
  if (factory) *factory = nullptr;
  return AAX_ERROR_NULL_OBJECT;
}

FERROLUN2_EXPORT AAX_Result ACFCanUnloadNow(AAX_IHost* /*host*/)
{
  return iplug::AaxLiveObject::Alive() == 0 ? AAX_SUCCESS : ACF_RESULT_IN_USE;
}

FERROLUN2_EXPORT AAX_Result ACFGetSDKVersion(std::uint64_t* version)
{
  if (!version) return AAX_ERROR_NULL_OBJECT;
  *version = kAAXInterfaceVersion;
  return AAX_SUCCESS;
}
