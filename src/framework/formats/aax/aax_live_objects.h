#pragma once

#include <atomic>

namespace iplug
{

/**
 * Counts the objects the library made for a host and that are still alive, so that the library can
 * tell whether it may be unloaded. A member of every such object.
 */
class AaxLiveObject
{
public:
  AaxLiveObject() { Count().fetch_add(1); }
  ~AaxLiveObject() { Count().fetch_sub(1); }
  AaxLiveObject(const AaxLiveObject&) = delete;
  AaxLiveObject& operator=(const AaxLiveObject&) = delete;

  static int Alive() { return Count().load(); }

private:
  static std::atomic<int>& Count();
};

} // namespace iplug
