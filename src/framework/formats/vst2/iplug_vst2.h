#pragma once

#include "framework/core/ichunk.h"
#include "framework/core/instance_info.h"
#include "framework/core/iplug_api_base.h"
#include "framework/core/iplug_processor.h"
#include "framework/formats/vst2/vst2_abi.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace iplug
{

namespace igraphics
{
class X11Window;
}

/**
 * The VST2 format base: the plug-in object owns the effect record the host keeps, and the record's
 * functions lead back to it. The host deletes the object by closing the effect.
 *
 * Threads: the host's UI thread is the thread that opened the effect. Every call into the host
 * (latency changes, edits) waits in the host-call queue and is handed to the host on the way out of
 * a dispatcher call on that thread (the editor's idle call included), with the object's work done and
 * no lock held; never from the audio thread or a thread of the library's. The periodic update runs
 * on the library's timer thread, which never calls the host.
 *
 * VST2 hosts do not read parameters again when told that values changed (audioMasterUpdateDisplay):
 * after the plug-in changed parameters itself (a preset recalled, a program or a program chunk the host
 * chose), each parameter whose value the host does not know yet is told with audioMasterAutomate, as
 * an edit is.
 */
class IPlugVST2 : public IPlugAPIBase, public IPlugProcessor
{
public:
  /** The instance information carries the host's callback. */
  IPlugVST2(const PluginConfig& config, const InstanceInfo& info);
  ~IPlugVST2() override;

  /** The record the host keeps for this instance. */
  vst2::AEffect& GetAEffect() { return mAEffect; }

  /** Stores the latency; the host is told on its UI thread. */
  void ChangeLatency(int samples) override;

private:
  class HostEntry;
  class HostCallSink;

  // The functions of the effect record.
  static intptr_t DispatcherEntry(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                  void* ptr, float opt);
  static void ProcessReplacingEntry(vst2::AEffect* effect, float** inputs, float** outputs, int32_t frames);
  static void ProcessDoubleReplacingEntry(vst2::AEffect* effect, double** inputs, double** outputs,
                                          int32_t frames);
  static void SetParameterEntry(vst2::AEffect* effect, int32_t index, float value);
  static float GetParameterEntry(vst2::AEffect* effect, int32_t index);
  static IPlugVST2* FromEffect(vst2::AEffect* effect);

  intptr_t Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  intptr_t CallHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f);

  // Life cycle and processing set-up.
  void Open();
  /** Ends the instance: at once, or on the way out of the dispatcher call it arrives in. */
  void Close();
  void SetSampleRateFromHost(float sampleRate);
  void SetBlockSizeFromHost(intptr_t blockSize);
  void SetMains(bool on);
  /** Takes the rate and block size the host set, once processing is off. */
  void ApplyProcessingSetup();
  bool SetSpeakerArrangement(const vst2::VstSpeakerArrangementHead* in,
                             const vst2::VstSpeakerArrangementHead* out);
  template <typename T>
  void ProcessHost(T** inputs, T** outputs, int32_t frames);

  // Parameters, programs and state.
  void SetParameterFromHost(int32_t index, float value);
  intptr_t ParamText(int32_t opcode, int32_t index, char* text);
  intptr_t StringToParameter(int32_t index, const char* text);
  intptr_t ParameterProperties(int32_t index, vst2::VstParameterProperties* properties);
  intptr_t SetProgram(intptr_t program);
  intptr_t GetChunk(void** data);
  intptr_t SetChunk(bool program, const void* data, intptr_t size);
  /** The host set a parameter, or heard of its value: it knows the value the parameter holds now. */
  void HostKnowsValue(int index);
  void HostKnowsAllValues();
  /** Tells the host each parameter whose value it does not know, then that values changed. */
  void TellChangedValues();
  intptr_t PinProperties(bool input, int32_t index, vst2::VstPinProperties* properties) const;
  intptr_t CanDo(const char* what) const;
  intptr_t VendorSpecific(int32_t index, intptr_t value, void* ptr);

  // The editor in an X11 child window of the host's window.
  void EditorSize(int& width, int& height) const;
  intptr_t EditGetRect(void* ptr);
  intptr_t EditOpen(void* parent);
  void EditClose();
  void EditIdle();

  bool OnUIThread() const { return std::this_thread::get_id() == mUIThread.load(std::memory_order_relaxed); }
  /** The outermost UI-thread dispatcher call ends: hand on what waits, or end the instance. */
  void LeaveUICall();
  /** Hands the host what waits for it: UI thread only, no lock held, never nested. */
  void DeliverHostCalls();

  vst2::AEffect mAEffect{};
  vst2::HostCallback mHostCallback = nullptr;
  const int mPlugType;
  std::atomic<std::thread::id> mUIThread;
  int mUIDepth = 0;         // dispatcher calls in progress on the UI thread
  bool mDelivering = false; // DeliverHostCalls is running (UI thread)
  bool mClosePending = false;
  bool mHostAsked = false;
  bool mMainsOn = false;
  // What the host set; taken at the next resume when it arrives while processing is on.
  double mHostSampleRate;
  int mHostBlockSize;
  bool mSetupPending = false;
  std::atomic<int> mConnectedIn;
  std::atomic<int> mConnectedOut;
  int mCurrentProgram = 0;
  // Each parameter's normalised value as the host last knew it; written from any thread the host
  // sets parameters on, compared on the UI thread.
  std::unique_ptr<std::atomic<float>[]> mHostValues;
  // The last state handed to the host; it stays valid until the next request or the end.
  IChunkBuffer mHostChunk;
  std::unique_ptr<igraphics::X11Window> mEditorWindow;
  // While the editor is open the host's idle calls tick the UI timer, so the editor's periodic
  // work runs on the editor's thread; the library's timer thread gets it back at close.
  bool mDrivesUITimer = false;
  double mLastUITickMs = 0.0;
  vst2::ERect mEditRect{};
  // The editor size the host was told of, and whether a new one waits to be told.
  int mToldW = 0;
  int mToldH = 0;
  bool mSizeWindowPending = false;
};

} // namespace iplug
