#pragma once

#include <stdexcept>

namespace host_audio
{

/** What the hosts' commands throw when they cannot go on; the message is for the user. */
struct RenderError : std::runtime_error
{
  using std::runtime_error::runtime_error;
};

} // namespace host_audio
