// Parameters as the hosts' render commands set them: by name or number, to a value as the plug-in
// shows it (--param) or to a normalised one (--param-normalized).
#pragma once

#include "host_audio/render_error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host_audio
{

/** One --param NAME=VALUE or --param-normalized NAME=0..1 of the command line. */
struct ParameterSetting
{
  std::string key;                  // a name or a number
  std::string value;                // as given
  std::optional<double> normalized; // from 0 to 1, for --param-normalized
};
/** Parses the text after --param (or --param-normalized); throws RenderError when it is not NAME=VALUE or out
 * of 0..1. */
ParameterSetting parseParameterSetting(const std::string& text, bool normalized);

/** The two sides of NAME=VALUE given to `option`; throws RenderError when either is empty. */
std::pair<std::string, std::string> splitSetting(const std::string& text, const std::string& option);

/** A parameter as the command line names it. */
struct ParameterName
{
  std::uint32_t id = 0;
  std::string name;
  std::string shortName; // empty when the plug-in gives none
};
/**
 * The id of the parameter `key` names: its name or short name in any case, else its number. Throws
 * RenderError listing the parameters when none matches.
 */
std::uint32_t findParameter(const std::vector<ParameterName>& parameters, const std::string& key);

/** The error for a value a parameter does not take. */
RenderError refusedValue(const std::string& text, std::uint32_t id);

/** A plug-in's parameters as one format lets a host set them. */
class ParameterAccess
{
public:
  virtual ~ParameterAccess() = default;
  virtual std::vector<ParameterName> names() = 0;
  /** Sets a value as the plug-in shows it ("-20", "-20 dB", "Vocal"); false when the plug-in refuses it. */
  virtual bool setShown(std::uint32_t id, const std::string& text) = 0;
  virtual void setNormalized(std::uint32_t id, double value) = 0;
  /** The value as the plug-in shows it now. */
  virtual std::string shown(std::uint32_t id) = 0;
};

/**
 * Applies the settings in their order and returns a line for the report each ("Target Level dB =
 * -20.0"). Throws RenderError for an unknown parameter or a value the plug-in refuses.
 */
std::vector<std::string> applyParameterSettings(ParameterAccess& access,
                                                const std::vector<ParameterSetting>& settings);

} // namespace host_audio
