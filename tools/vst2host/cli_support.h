// Pieces the subcommands of ferrolun2-vst2host share.
#pragma once

#include "host_audio/render.h"
#include "vst2host/effect.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vst2host::cli
{

using Error = host_audio::RenderError;

struct Loaded
{
  std::shared_ptr<Library> library;
  std::unique_ptr<Effect> effect;
};

/** Loads the library, creates an effect through its entry and opens it. */
Loaded loadEffect(const std::string& path, Host& host);

std::vector<std::uint8_t> readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

/** Restores a saved chunk into the effect. */
void loadChunk(Effect& effect, const std::string& path);
/** Saves the effect's chunk; returns its size. */
std::size_t saveChunk(Effect& effect, const std::string& path);

/** Sets parameters by name or index; returns a line per setting for the report. */
std::vector<std::string> applyParameters(Effect& effect,
                                         const std::vector<host_audio::ParameterSetting>& settings);

std::string fourCharacters(int32_t code);

} // namespace vst2host::cli
