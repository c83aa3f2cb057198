#pragma once

#include "dsp/automation_gain_smoother.h"
#include "dsp/gain_rider.h"
#include "dsp/interval_counter.h"
#include "framework/core/imutex.h"
#include "framework/core/relaxed.h"
#include "plugin/engine_settings.h"
#include "plugin/format_base.h"
#include "plugin/iext_pdc_handler.h"
#include "plugin/plugin_info.h"

#include <atomic>
#include <cstdint>
#include <memory>

/** The plug-in: one object per instance a host creates. */
class Ferrolun2 final : public ferrolun2::FormatBase, public IExtPDCHandler
{
public:
  explicit Ferrolun2(const iplug::InstanceInfo& info);
  ~Ferrolun2() override;

  void ProcessAudioBlock(double** inputs, double** outputs, int nFrames) override;
  void OnProcessingReset() override;
  void OnPeriodicUpdate() override;

  /** Memory the engine needs at a sample rate, made where allocation is allowed. */
  struct DspMemory
  {
    static DspMemory Make(double fs);
    LookAheadMemory lookAhead;
    std::unique_ptr<double[]> smootherRing;
  };

  /** Prepares the engine and the driver's timing for mSampleRate; sets mLatency. Allocates. */
  void ResetDsp();
  /** The same with memory made for mSampleRate, swapped in; the replaced memory is left in `memory`. */
  void ResetDsp(DspMemory& memory);
  /** A parameter mirror changed: the audio side applies the change before its next block. */
  void MarkEngineChanged(std::uint32_t changes)
  {
    mEngineChanges.fetch_or(changes, std::memory_order_release);
  }
  /** Applies marked changes to the engine, from one consistent copy of the mirrors. Audio side. */
  void ApplyEngineChanges();
  /** Picks the main, key and output channels of a block. */
  void RouteChannels(double** inputs, double*& mainL, double*& mainR, double*& keyL, double*& keyR, int nIn,
                     double** outputs, double*& outL, double*& outR, int nOut, bool sideChainOn) const;
  /** Runs the engine over one block and raises the meter and automation flags on time. */
  void ProcessRideBlock(double** inputs, double** outputs, int nFrames, int nIn, int nOut);

  // Values the engine last was reset for.
  iplug::Relaxed<double> mSampleRate{0.0};
  iplug::Relaxed<int> mBlockSize{0};
  iplug::Relaxed<int> mLatency{0};
  iplug::Relaxed<bool> mAboutPending{false};
  iplug::Relaxed<bool> mUpdateCheckPending{false};
  iplug::IMutex mMutex;
  iplug::Relaxed<bool> mMetersDue{false};
  iplug::Relaxed<bool> mAutomationWriteDue{false};
  iplug::Relaxed<bool> mRescalePending{false};
  iplug::Relaxed<double> mGUIScale{1.0};

  // Parameter mirrors: written where parameter changes arrive, read by the audio code.
  iplug::Relaxed<int> mTooltips{1};
  iplug::Relaxed<int> mOnlineUpdateCheck{1};
  iplug::Relaxed<int> mPower{1};
  iplug::Relaxed<int> mLinkAR{0};
  iplug::Relaxed<double> mAttack_ms{100.0};
  iplug::Relaxed<double> mRelease_ms{2000.0};
  iplug::Relaxed<int> mAutoRelease{1};
  iplug::Relaxed<double> mTargetLevel_db{-18.0};
  iplug::Relaxed<double> mOutputGain_db{0.0};
  iplug::Relaxed<int> mVUMeterMode{0};
  iplug::Relaxed<double> mNoiseLevel_db{-30.0};
  iplug::Relaxed<int> mLinkMinMax{1};
  iplug::Relaxed<double> mMinGain_db{-6.0};
  iplug::Relaxed<double> mMaxGain_db{6.0};
  iplug::Relaxed<double> mIdleGain_db{0.0};
  iplug::Relaxed<int> mPreDelay{0};
  iplug::Relaxed<int> mPreFilterMode{0};
  iplug::Relaxed<double> mLowCut_hz{300.0};
  iplug::Relaxed<double> mHighCut_hz{3400.0};
  iplug::Relaxed<int> mFilterFocus{0};
  iplug::Relaxed<int> mGainAutomationMode{0};
  iplug::Relaxed<int> mSideChainMode{0};
  iplug::Relaxed<double> mAutomationGain_db{0.0};

  IntervalCounter mMeterTimer;
  IntervalCounter mAutomationTimer;
  GainRider mRider;
  AutomationGainSmoother mAutomationGainSmoother;
  // The audio side's copy of the mirrors and the changes not yet applied to it.
  EngineSettings mSettings;
  std::atomic<std::uint32_t> mEngineChanges{0};

  iplug::Relaxed<bool> mEditorOpen{false};

private:
  /** Copies the mirrors; false when a span of changes was in progress meanwhile. */
  bool ReadSettings(EngineSettings& settings);
};

/** Makes one plug-in object under the process-wide creation lock; null when none was made. */
Ferrolun2* CreatePluginInstance(const iplug::InstanceInfo& info);

/** The process-wide creation lock of this library. */
iplug::IMutex& CreationMutex();
