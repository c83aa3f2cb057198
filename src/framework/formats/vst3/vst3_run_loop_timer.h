#pragma once

#include "framework/formats/vst3/vst3_run_loop_handler.h"

namespace iplug
{

/** The timer handler a host's Linux run loop calls; it forwards each tick to the plug-in. */
class Vst3RunLoopTimer final : public Vst3RunLoopHandler<Steinberg::Linux::ITimerHandler>
{
public:
  using Vst3RunLoopHandler::Vst3RunLoopHandler;
  void PLUGIN_API onTimer() override { Call(); }
};

} // namespace iplug
