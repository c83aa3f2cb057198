#pragma once

// A small plug-in on the VST2 layer, made in the test process: it records what the layer does to it
// and, when a test asks, asks the host for things from the audio thread and the timer thread.

#include "framework/formats/vst2/iplug_vst2.h"
#include "vst2host/effect.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vst2test
{

class TestEffect final : public iplug::IPlugVST2
{
public:
  static constexpr int kNumParams = 4;
  static constexpr const char* kName = "Ferrolun2 Test Effect With A Name Longer Than Thirty-Two Bytes";
  static constexpr const char* kVendor = "Korvel";
  static constexpr const char* kProduct =
      "A Product Name Of The Test Effect That Is Longer Than The Sixty-Four Bytes A Host Gives";
  /** The host number the test plug-in gives a host named "Reaper"; every other name gives 0. */
  static constexpr int kReaperNumber = 1;

  /** Whether the next effects clear their editor after the base was built, as a settings file can. */
  static inline std::atomic<bool> sClearUIInConstructor{false};
  /** How many programs (preset slots) the next effects have. */
  static inline std::atomic<int> sPrograms{1};
  /** Effects alive now. */
  static inline std::atomic<int> sLive{0};

  explicit TestEffect(const iplug::InstanceInfo& info);
  ~TestEffect() override;

  void ProcessAudioBlock(double** inputs, double** outputs, int nFrames) override;
  void OnProcessingReset() override;
  void OnParamChange(int paramIdx, iplug::ParamSource source, int sampleOffset) override;
  void OnPeriodicUpdate() override;

  struct ParamChange
  {
    int index;
    iplug::ParamSource source;
    std::thread::id thread;
  };
  struct Block
  {
    int frames;
    int connectedIn;
    int connectedOut;
  };
  std::vector<ParamChange> ParamChangesSeen();
  std::vector<Block> Blocks();
  int Resets() const { return mResets.load(); }

  // Requests a test makes; each is taken once.
  std::atomic<int> latencyFromAudio{-1};  // the next block calls ChangeLatency with it
  std::atomic<bool> editFromTimer{false}; // the next tick sends a gesture on parameter 1
  std::atomic<int> latencyOnReset{-1};    // every reset calls ChangeLatency with it (not taken)

private:
  std::mutex mMutex;
  std::vector<ParamChange> mParamChanges;
  std::vector<Block> mBlocks;
  std::atomic<int> mResets{0};
};

/** The test plug-in's entry, as a library would export it. */
iplug::vst2::AEffect* CreateTestEffect(iplug::vst2::HostCallback hostCallback);

/** The test plug-in object behind an effect record. */
TestEffect& PluginOf(vst2host::Effect& effect);

/** Makes a test effect with the project's host; it is not opened. */
std::unique_ptr<vst2host::Effect> MakeTestEffect(vst2host::Host& host);

} // namespace vst2test
