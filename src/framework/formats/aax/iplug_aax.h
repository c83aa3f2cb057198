#pragma once

#include "framework/core/instance_info.h"
#include "framework/core/iplug_api_base.h"
#include "framework/core/iplug_processor.h"
#include "framework/formats/aax/aax_ciplug_parameters.h"

namespace iplug
{

/**
 * The AAX format base. The host reaches the object through its effect-parameters part; it
 * initialises the effect and ends it with Destroy().
 *
 * Threads: no host run loop reaches the object, so its periodic update comes from the library's
 * timer thread from effect initialisation until the object is destroyed.
 */
class IPlugAAX : public IPlugAPIBase, public IPlugProcessor, public AAX_CIPlugParameters
{
public:
  /** The name the host is identified by: this format runs only in that host. */
  static constexpr const char* kHostName = "ProTools";

  /** The instance information is not used by this format. */
  IPlugAAX(const PluginConfig& config, const InstanceInfo& info);
  ~IPlugAAX() override;

  // AAX_CEffectParameters
  /** Identifies the host, reports every parameter to the plug-in and starts the periodic update. */
  AAX_Result Initialize() override;
  /** Stops the periodic update before any part of the object is taken down, then deletes it. */
  void Destroy() override;
};

} // namespace iplug
