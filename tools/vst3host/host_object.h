// Helpers for the COM objects that the host hands to a plug-in.
#pragma once

#include "pluginterfaces/base/funknown.h"

#include <atomic>

namespace vst3host
{

// Host-side objects live as long as their C++ owner. The count does not free anything: it
// only tells whether a plug-in still holds a reference (it must drop them all before it
// is destroyed), which tests can check.
class HostRefCount
{
public:
  Steinberg::uint32 add() noexcept { return count_.fetch_add(1) + 1; }
  Steinberg::uint32 remove() noexcept { return count_.fetch_sub(1) - 1; }
  Steinberg::uint32 value() const noexcept { return count_.load(); }

private:
  std::atomic<Steinberg::uint32> count_{0};
};

// Answers queryInterface for one interface of `self`; true when it matched.
template <typename Interface, typename Self>
bool queryAs(const Steinberg::TUID queried, Self* self, void** obj)
{
  if (!Steinberg::FUnknownPrivate::iidEqual(queried, Interface::iid)) return false;
  self->addRef();
  *obj = static_cast<Interface*>(self);
  return true;
}

} // namespace vst3host
