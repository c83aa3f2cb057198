#pragma once

#include "framework/core/instance_info.h"
#include "framework/core/iplug_api_base.h"
#include "framework/core/iplug_processor.h"
#include "framework/formats/vst3/vst3_bus_layout.h"
#include "framework/formats/vst3/vst3_state_roles.h"

#include "ipslgainreduction.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <atomic>
#include <thread>

namespace iplug
{

class Vst3RunLoopTimer;

/**
 * The VST3 format base: one object that is component, audio processor and edit controller.
 * Parameter ids are the parameter indices.
 *
 * Threads: the host's UI thread is the thread that initialised the object. Every call into the host
 * (latency restarts, edits) waits in the host-call queue until that thread is ours to use: a tick of
 * the host's run loop (from the initialise context, or the factory's host context), or the way out
 * of a call the host makes on it. Hosts that offer no run loop get their periodic update from the
 * library's timer thread, which never calls the host.
 */
class IPlugVST3 : public IPlugAPIBase,
                  public IPlugProcessor,
                  public Vst3ComponentStateRole,
                  public Steinberg::Vst::IAudioProcessor,
                  public Vst3ControllerStateRole,
                  public Steinberg::Vst::IUnitInfo,
                  public Presonus::IGainReductionInfo
{
public:
  /** The instance information is not used by this format. */
  IPlugVST3(const PluginConfig& config, const InstanceInfo& info);
  ~IPlugVST3() override;

  // FUnknown
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override;
  Steinberg::uint32 PLUGIN_API release() override;

  // IPluginBase
  Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
  Steinberg::tresult PLUGIN_API terminate() override;

  // IComponent
  Steinberg::tresult PLUGIN_API getControllerClassId(Steinberg::TUID classId) override;
  Steinberg::tresult PLUGIN_API setIoMode(Steinberg::Vst::IoMode mode) override;
  Steinberg::int32 PLUGIN_API getBusCount(Steinberg::Vst::MediaType type,
                                          Steinberg::Vst::BusDirection dir) override;
  Steinberg::tresult PLUGIN_API getBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                           Steinberg::int32 index, Steinberg::Vst::BusInfo& bus) override;
  Steinberg::tresult PLUGIN_API getRoutingInfo(Steinberg::Vst::RoutingInfo& inInfo,
                                               Steinberg::Vst::RoutingInfo& outInfo) override;
  Steinberg::tresult PLUGIN_API activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                            Steinberg::int32 index, Steinberg::TBool state) override;
  Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
  // The component carries the whole state; the controller, one object with it, none of its own.
  Steinberg::tresult readComponentState(Steinberg::IBStream* state) override;
  Steinberg::tresult writeComponentState(Steinberg::IBStream* state) override;

  // IAudioProcessor
  Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                   Steinberg::int32 numIns,
                                                   Steinberg::Vst::SpeakerArrangement* outputs,
                                                   Steinberg::int32 numOuts) override;
  Steinberg::tresult PLUGIN_API getBusArrangement(Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                                  Steinberg::Vst::SpeakerArrangement& arr) override;
  Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
  Steinberg::uint32 PLUGIN_API getLatencySamples() override;
  Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
  Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
  Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
  Steinberg::uint32 PLUGIN_API getTailSamples() override;

  // IEditController
  Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
  Steinberg::tresult readControllerState(Steinberg::IBStream* state) override;
  Steinberg::tresult writeControllerState(Steinberg::IBStream* state) override;
  Steinberg::int32 PLUGIN_API getParameterCount() override;
  Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 paramIndex,
                                                 Steinberg::Vst::ParameterInfo& info) override;
  Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID id,
                                                      Steinberg::Vst::ParamValue valueNormalized,
                                                      Steinberg::Vst::String128 string) override;
  Steinberg::tresult PLUGIN_API getParamValueByString(Steinberg::Vst::ParamID id,
                                                      Steinberg::Vst::TChar* string,
                                                      Steinberg::Vst::ParamValue& valueNormalized) override;
  Steinberg::Vst::ParamValue PLUGIN_API
  normalizedParamToPlain(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized) override;
  Steinberg::Vst::ParamValue PLUGIN_API
  plainParamToNormalized(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue plainValue) override;
  Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id,
                                                   Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult PLUGIN_API setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
  Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

  // IUnitInfo: one unit per parameter group, below the root; no program lists.
  Steinberg::int32 PLUGIN_API getUnitCount() override;
  Steinberg::tresult PLUGIN_API getUnitInfo(Steinberg::int32 unitIndex,
                                            Steinberg::Vst::UnitInfo& info) override;
  Steinberg::int32 PLUGIN_API getProgramListCount() override { return 0; }
  Steinberg::tresult PLUGIN_API getProgramListInfo(Steinberg::int32,
                                                   Steinberg::Vst::ProgramListInfo&) override
  {
    return Steinberg::kResultFalse;
  }
  Steinberg::tresult PLUGIN_API getProgramName(Steinberg::Vst::ProgramListID, Steinberg::int32,
                                               Steinberg::Vst::String128) override
  {
    return Steinberg::kResultFalse;
  }
  Steinberg::tresult PLUGIN_API getProgramInfo(Steinberg::Vst::ProgramListID, Steinberg::int32,
                                               Steinberg::Vst::CString, Steinberg::Vst::String128) override
  {
    return Steinberg::kResultFalse;
  }
  Steinberg::tresult PLUGIN_API hasProgramPitchNames(Steinberg::Vst::ProgramListID, Steinberg::int32) override
  {
    return Steinberg::kResultFalse;
  }
  Steinberg::tresult PLUGIN_API getProgramPitchName(Steinberg::Vst::ProgramListID, Steinberg::int32,
                                                    Steinberg::int16, Steinberg::Vst::String128) override
  {
    return Steinberg::kResultFalse;
  }
  Steinberg::Vst::UnitID PLUGIN_API getSelectedUnit() override { return Steinberg::Vst::kRootUnitId; }
  Steinberg::tresult PLUGIN_API selectUnit(Steinberg::Vst::UnitID) override { return Steinberg::kResultOk; }
  Steinberg::tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType, Steinberg::Vst::BusDirection,
                                             Steinberg::int32, Steinberg::int32,
                                             Steinberg::Vst::UnitID&) override
  {
    return Steinberg::kResultFalse;
  }
  Steinberg::tresult PLUGIN_API setUnitProgramData(Steinberg::int32, Steinberg::int32,
                                                   Steinberg::IBStream*) override
  {
    return Steinberg::kResultFalse;
  }

  // IGainReductionInfo: the ride is not a gain reduction a host should show.
  double PLUGIN_API getGainReductionValueInDb() override { return 0.0; }

  // Framework operations the plug-in calls
  /** Stores the latency; the host is told on its UI thread. */
  void ChangeLatency(int samples) override;
  /** The parameter takes the normalised value; the host is not told. */
  void SetVST3ParamNormalized(int paramIdx, double normalized);

private:
  class HostEntry;
  class HostCallSink;
  class EditorView;

  /** The unit of a parameter: 1 + the position of its group among the groups, in parameter order. */
  Steinberg::Vst::UnitID UnitOfParam(int paramIdx) const;
  bool OnUIThread() const { return std::this_thread::get_id() == mUIThread.load(std::memory_order_relaxed); }
  void StartTimer(Steinberg::FUnknown* context);
  void StopTimer();
  void OnRunLoopTick();
  /** Hands the host what waits for it: UI thread only, no lock held, never nested. */
  void DeliverHostCalls();
  template <typename T>
  void ProcessHostBuffers(Steinberg::Vst::ProcessData& data);

  std::atomic<Steinberg::uint32> mRefCount{1};
  int mInitCount = 0;
  std::atomic<std::thread::id> mUIThread;
  int mUIDepth = 0;         // host calls in progress on the UI thread
  bool mDelivering = false; // DeliverHostCalls is running (UI thread)
  Vst3BusLayout mBusLayout;
  bool mProcessingSetUp = false;
  bool mActive = false;
  Steinberg::IPtr<Steinberg::Vst::IComponentHandler> mComponentHandler;
  Steinberg::IPtr<Steinberg::Linux::IRunLoop> mRunLoop;
  Steinberg::IPtr<Vst3RunLoopTimer> mRunLoopTimer;
  EditorView* mView = nullptr; // the attached editor view (UI thread)
};

} // namespace iplug
