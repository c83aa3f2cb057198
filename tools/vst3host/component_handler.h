// The host's IComponentHandler: records what the plug-in reports, for tests to read.
#pragma once

#include "vst3host/host_object.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vst3host
{

struct EditEvent
{
  enum class Kind
  {
    Begin,
    Perform,
    End,
  };
  Kind kind;
  Steinberg::Vst::ParamID id;
  Steinberg::Vst::ParamValue value; // 0 for Begin and End
  std::thread::id thread;
};

struct RestartEvent
{
  Steinberg::int32 flags;
  std::thread::id thread;
};

// Thread-safe: plug-ins may call from any thread, and tests read from another.
class ComponentHandler final : public Steinberg::Vst::IComponentHandler,
                               public Steinberg::Vst::IComponentHandler2
{
public:
  ComponentHandler() = default;
  ComponentHandler(const ComponentHandler&) = delete;
  ComponentHandler& operator=(const ComponentHandler&) = delete;
  virtual ~ComponentHandler() = default;

  // What a call does besides being recorded: runs inside the call, on the plug-in's thread, after
  // the call was recorded and with no lock of the handler held, so it may call back into the
  // plug-in as real hosts do (Ardour re-activates a component inside restartComponent). The name
  // is "beginEdit", "performEdit", "endEdit" or "restartComponent"; flags are the restart flags.
  using Reaction = std::function<void(const char* call, Steinberg::int32 flags)>;
  void setReaction(Reaction reaction);

  std::vector<EditEvent> edits() const;
  std::vector<RestartEvent> restarts() const;
  // The dirty states passed to setDirty, in order.
  std::vector<bool> dirtyCalls() const;
  void clear();
  Steinberg::uint32 referenceCount() const { return refs_.value(); }

  // IComponentHandler
  Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                            Steinberg::Vst::ParamValue valueNormalized) override;
  Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

  // IComponentHandler2
  Steinberg::tresult PLUGIN_API setDirty(Steinberg::TBool state) override;
  Steinberg::tresult PLUGIN_API requestOpenEditor(Steinberg::FIDString name) override;
  Steinberg::tresult PLUGIN_API startGroupEdit() override { return Steinberg::kResultOk; }
  Steinberg::tresult PLUGIN_API finishGroupEdit() override { return Steinberg::kResultOk; }

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return refs_.add(); }
  Steinberg::uint32 PLUGIN_API release() override { return refs_.remove(); }

private:
  Steinberg::tresult record(EditEvent::Kind kind, Steinberg::Vst::ParamID id,
                            Steinberg::Vst::ParamValue value);

  void react(const char* call, Steinberg::int32 flags);

  mutable std::mutex mutex_;
  Reaction reaction_;
  std::vector<EditEvent> edits_;
  std::vector<RestartEvent> restarts_;
  std::vector<bool> dirtyCalls_;
  HostRefCount refs_;
};

} // namespace vst3host
