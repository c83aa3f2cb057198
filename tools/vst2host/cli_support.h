// Pieces the subcommands of ferrolun2-vst2host share.
#pragma once

#include "host_audio/command_options.h"
#include "host_audio/render_error.h"
#include "vst2host/effect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vst2host::cli
{

using Error = host_audio::RenderError;

inline constexpr host_audio::PluginArgument kPlugin{"ferrolun2-vst2host", "library", "<library.so>"};

struct Loaded
{
  std::shared_ptr<Library> library;
  std::unique_ptr<Effect> effect;
};

/** Loads the library, creates an effect through its entry and opens it. */
Loaded loadEffect(const std::string& path, Host& host);

/** Restores a saved chunk into the effect. */
void loadChunk(Effect& effect, const std::string& path);
/** Saves the effect's chunk; returns its size. */
std::size_t saveChunk(Effect& effect, const std::string& path);

std::string fourCharacters(int32_t code);

} // namespace vst2host::cli
