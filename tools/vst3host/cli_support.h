// Pieces shared by the subcommands: loading, bus set-up and formatting.
#pragma once

#include "host_audio/command_options.h"
#include "host_audio/render_error.h"
#include "vst3host/host_context.h"
#include "vst3host/instance.h"
#include "vst3host/module.h"

#include <memory>
#include <string>
#include <vector>

namespace vst3host::cli
{

using Error = host_audio::RenderError;

inline constexpr host_audio::PluginArgument kPlugin{"ferrolun2-vst3host", "bundle", "<bundle>"};

// Throws Error when the result is not kResultOk.
void check(Steinberg::tresult result, const std::string& what);

Module loadModule(const std::string& bundle);
std::unique_ptr<Instance> createEffect(const Module& module, HostContext& host);

std::string arrangementName(Steinberg::Vst::SpeakerArrangement arrangement);
std::string busTypeName(Steinberg::Vst::BusType type);
std::string parameterFlagNames(Steinberg::int32 flags);
std::string hex(std::uint64_t value, int digits = 0);

// The arrangement of every bus of one direction: `main` for the first main bus, the
// plug-in's current arrangement for the others.
std::vector<Steinberg::Vst::SpeakerArrangement> arrangementsWithMain(const Instance& instance,
                                                                     Steinberg::Vst::BusDirection dir,
                                                                     Steinberg::Vst::SpeakerArrangement main);
// Channel count of every bus of one direction as the plug-in reports it now.
std::vector<Steinberg::int32> channelCounts(const Instance& instance, Steinberg::Vst::BusDirection dir);

} // namespace vst3host::cli
