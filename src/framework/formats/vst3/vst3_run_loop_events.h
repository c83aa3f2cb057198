#pragma once

#include "framework/formats/vst3/vst3_run_loop_handler.h"

namespace iplug
{

/** The event handler a host's Linux run loop calls when a descriptor is readable. */
class Vst3RunLoopEvents final : public Vst3RunLoopHandler<Steinberg::Linux::IEventHandler>
{
public:
  using Vst3RunLoopHandler::Vst3RunLoopHandler;
  void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor) override { Call(); }
};

} // namespace iplug
