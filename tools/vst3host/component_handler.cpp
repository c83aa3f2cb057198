/*
 * Records the edits, restarts and dirty states a VST3 plug-in reports to its host, all under one
 * mutex, so plug-in threads can append while a test reads copies. Edit and restart calls are
 * recorded first and then run the optional reaction outside the lock, so the reaction may call
 * back into the plug-in. A failed allocation while recording is returned as kOutOfMemory instead
 * of throwing.
 */
#include "vst3host/component_handler.h"

#include <new>

namespace vst3host
{
using namespace Steinberg;

void ComponentHandler::setReaction(Reaction reaction)
{
  const std::scoped_lock lock(mutex_);
  reaction_ = std::move(reaction);
}

// The reaction is copied under the lock and called after it is released, so setReaction from
// another thread cannot replace it mid-call and a reaction that re-enters the handler does not
// deadlock on the mutex.
void ComponentHandler::react(const char* call, int32 flags)
{
  Reaction reaction;
  {
    const std::scoped_lock lock(mutex_);
    reaction = reaction_;
  }
  if (reaction) reaction(call, flags);
}

std::vector<EditEvent> ComponentHandler::edits() const
{
  const std::scoped_lock lock(mutex_);
  return edits_;
}

std::vector<RestartEvent> ComponentHandler::restarts() const
{
  const std::scoped_lock lock(mutex_);
  return restarts_;
}

std::vector<bool> ComponentHandler::dirtyCalls() const
{
  const std::scoped_lock lock(mutex_);
  return dirtyCalls_;
}

void ComponentHandler::clear()
{
  const std::scoped_lock lock(mutex_);
  edits_.clear();
  restarts_.clear();
  dirtyCalls_.clear();
}

tresult ComponentHandler::record(EditEvent::Kind kind, Vst::ParamID id, Vst::ParamValue value)
{
  const std::scoped_lock lock(mutex_);
  try
  {
    edits_.push_back({kind, id, value, std::this_thread::get_id()});
  }
  catch (const std::bad_alloc&)
  {
    return kOutOfMemory;
  }
  return kResultOk;
}

tresult PLUGIN_API ComponentHandler::beginEdit(Vst::ParamID id)
{
  // The reaction runs even when recording failed; the call returns the recording's result.
  const tresult result = record(EditEvent::Kind::Begin, id, 0.0);
  react("beginEdit", 0);
  return result;
}

tresult PLUGIN_API ComponentHandler::performEdit(Vst::ParamID id, Vst::ParamValue valueNormalized)
{
  const tresult result = record(EditEvent::Kind::Perform, id, valueNormalized);
  react("performEdit", 0);
  return result;
}

tresult PLUGIN_API ComponentHandler::endEdit(Vst::ParamID id)
{
  const tresult result = record(EditEvent::Kind::End, id, 0.0);
  react("endEdit", 0);
  return result;
}

tresult PLUGIN_API ComponentHandler::restartComponent(int32 flags)
{
  {
    // The inner scope releases the lock before react runs.
    const std::scoped_lock lock(mutex_);
    try
    {
      restarts_.push_back({flags, std::this_thread::get_id()});
    }
    catch (const std::bad_alloc&)
    {
      return kOutOfMemory;
    }
  }
  react("restartComponent", flags);
  return kResultOk;
}

// setDirty only records the state; it runs no reaction.
tresult PLUGIN_API ComponentHandler::setDirty(TBool state)
{
  const std::scoped_lock lock(mutex_);
  try
  {
    dirtyCalls_.push_back(state != 0);
  }
  catch (const std::bad_alloc&)
  {
    return kOutOfMemory;
  }
  return kResultOk;
}

// Accepted and ignored; no editor is opened.
tresult PLUGIN_API ComponentHandler::requestOpenEditor(FIDString /*name*/)
{
  return kResultOk;
}

// *obj is cleared first so any miss leaves it null. FUnknown is answered separately through the
// IComponentHandler base, since a direct conversion would be ambiguous with two FUnknown bases,
// and takes a reference.
tresult PLUGIN_API ComponentHandler::queryInterface(const TUID queried, void** obj)
{
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (queryAs<Vst::IComponentHandler>(queried, this, obj) ||
      queryAs<Vst::IComponentHandler2>(queried, this, obj))
    return kResultOk;
  if (FUnknownPrivate::iidEqual(queried, FUnknown::iid))
  {
    addRef();
    *obj = static_cast<Vst::IComponentHandler*>(this);
    return kResultOk;
  }
  return kNoInterface;
}

} // namespace vst3host
