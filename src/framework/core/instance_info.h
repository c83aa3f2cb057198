#pragma once

namespace iplug
{

/**
 * What a format entry knows about the instance it is creating and hands to the plug-in's
 * constructor, which passes it to its format base. Only the VST2 entry fills it: the host's
 * callback, through which the effect talks to its host.
 */
struct InstanceInfo
{
  void* hostCallback = nullptr;
};

} // namespace iplug
