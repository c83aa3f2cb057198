#pragma once

#include "dsp/automation_gain_smoother.h"
#include "dsp/gain_rider.h"
#include "dsp/interval_counter.h"
#include "editor/meter_scale.h"
#include "framework/core/imutex.h"
#include "framework/core/relaxed.h"
#include "plugin/engine_settings.h"
#include "plugin/format_base.h"
#include "plugin/iext_pdc_handler.h"
#include "plugin/parameter_table.h"
#include "plugin/plugin_info.h"
#include "presets/implug_paths.h"
#include "presets/ixml_parameters.h"
#include "presets/ixml_preset.h"
#include "presets/preset_lists.h"
#include "presets/user_preset_scan.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

/** The preset name a saved file gets: its file name without folder and extension (259 bytes at most). */
std::string PresetNameFromPath(const std::string& path);

/**
 * The plug-in: one object per instance a host creates.
 *
 * Threads: parameter changes (OnParamChange) arrive on the audio thread (host automation), the
 * host's UI thread and the library's timer thread; they write the mirrors below and mark what the
 * engine must redo. Only the audio side (ProcessAudioBlock, OnProcessingReset, under mMutex)
 * touches the engine, from one consistent copy of the mirrors (ApplyEngineChanges). The one-byte
 * flags hand work from the audio thread and the commands to OnPeriodicUpdate.
 */
class Ferrolun2 final : public ferrolun2::FormatBase,
                        public IMPlugPaths,
                        public IExtPDCHandler,
                        public IXMLPreset,
                        public IXMLParameters
{
public:
  explicit Ferrolun2(const iplug::InstanceInfo& info);
  ~Ferrolun2() override;

  // Framework operations
  void OnParamChange(int paramIdx, iplug::ParamSource source, int sampleOffset) override;
  void OnPeriodicUpdate() override;
  void OnEditorOpened() override;
  void OnEditorClosed() override;
  void ProcessAudioBlock(double** inputs, double** outputs, int nFrames) override;
  void OnProcessingReset() override;
  bool WriteState(iplug::IChunkBuffer& chunk) const override;
  int ReadState(const iplug::IChunkBuffer& chunk, int startPos) override;
  /** A host's state is applied only when its header is whole and its text is taken. */
  bool RestoreState(const iplug::IChunkBuffer& chunk) override;

  /** Appends the state: a tagged header and the XML text of every parameter. */
  bool WriteStateChunk(iplug::IChunkBuffer& chunk) const;
  /** Reads a state at a position into the parameters; returns where the caller goes on (-1: cut off). */
  int ReadStateChunk(const iplug::IChunkBuffer& chunk, int startPos);
  /** The same, telling whether the state's text was applied. */
  int ReadStateChunk(const iplug::IChunkBuffer& chunk, int startPos, bool& applied);

  /** A (parameter index, value) pair of a preset being built. */
  struct PresetPair
  {
    int index;
    double value;
  };
  /** Builds the factory presets, the Init preset, and copies Init into the preset slot. */
  void MakeFactoryPresets();
  /** Appends a factory preset made of pairs; the parameters it does not name take their defaults. */
  void AddFactoryPreset(const char* name, std::span<const PresetPair> pairs);
  /** Fills a record from pairs, the same way. */
  void MakePresetChunk(PresetRecord& record, const char* name, std::span<const PresetPair> pairs);
  /** Fills a record from a preset file. */
  void MakeUserPresetEntry(PresetRecord* record, const std::string& path, bool presetParamsOnly);
  /**
   * Brings the user presets up to date with the preset files of the data folder, in name order: at
   * once when the folder is as it was or changed a little, else through a background scan whose
   * list CollectUserPresets takes over. UI thread.
   */
  void RescanUserPresets();
  /** Takes over the list of a finished background scan; true when the list changed. UI thread. */
  bool CollectUserPresets();
  /** A background scan of the data folder is running. */
  bool UserPresetsScanning() const { return mUserPresetScan.Scanning(); }
  /** Reads a user preset file into its list entry; false when it is not a preset. Any thread. */
  bool ReadUserPreset(const std::string& path, UserPreset& preset) const;
  /** Fills a record (name and chunk) from a user preset's list entry. */
  void MakeUserPresetRecord(const UserPreset& preset, PresetRecord& record) const;

  /** Defines the 24 host parameters from the table, and the menu-only parameter. */
  void InitParameters();
  /** Sets a parameter from the plug-in's own code when its value differs; never calls OnParamChange. */
  void SetParamIfChanged(int paramIdx, double value);
  /** The current value of a parameter's mirror. */
  double MirrorValue(int paramIdx) const;
  /** Applies the control states that follow the settings; nothing before the editor's first layout. */
  void UpdateUIState();

  // The editor
  /** Installs the graphics factory and the layout function. */
  void SetEditorFunctions();
  /** A new graphics context of 626 x 504 editor units at the GUI scale; the framework owns it. */
  iplug::igraphics::IGraphics* CreateEditorGraphics();
  /** Fills a graphics context with the panel's controls, once per context. */
  void LayoutEditor(iplug::igraphics::IGraphics* graphics);
  /** Moves the needles and lights to the engine's current values. */
  void UpdateMeters();
  /** Sets the value of the control at an index, when it differs, and redraws it. */
  void SetControlIfChanged(int index, double value);
  /** The file chosen in the preset menu's last dialog; empty when cancelled or without an editor. */
  std::string ChosenPresetFile() const;

  // Tags under which the layout adds the two menus of the top bar.
  static constexpr int kInfoMenuTag = 1;
  static constexpr int kPresetMenuTag = 3;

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
  // The look-ahead the current settings give, in samples: the latency the host is to be told.
  iplug::Relaxed<int> mLatency{0};
  // Held by the audio side: processing and the processing reset.
  iplug::IMutex mMutex;
  // Work for OnPeriodicUpdate, raised by the audio thread and the commands.
  iplug::Relaxed<bool> mAboutPending{false};
  iplug::Relaxed<bool> mUpdateCheckPending{false};
  iplug::Relaxed<bool> mMetersDue{false};
  iplug::Relaxed<bool> mAutomationWriteDue{false};
  iplug::Relaxed<bool> mRescalePending{false};
  // The GUI scale parameter's mirror, also set by the corner resizer and the menu.
  iplug::Relaxed<double> mGUIScale{ferrolun2::ParamInfoAt(kGUIScale).defaultValue};

  // Parameter mirrors: written where parameter changes arrive, read by the audio and editor code.
  iplug::Relaxed<int> mTooltips{Default(kTooltips)};
  iplug::Relaxed<int> mOnlineUpdateCheck{Default(kOnlineUpdateCheck)};
  iplug::Relaxed<int> mPower{Default(kPower)};
  iplug::Relaxed<int> mLinkAR{Default(kLinkAR)};
  iplug::Relaxed<double> mAttack_ms{ferrolun2::ParamInfoAt(kAttack_ms).defaultValue};
  iplug::Relaxed<double> mRelease_ms{ferrolun2::ParamInfoAt(kRelease_ms).defaultValue};
  iplug::Relaxed<int> mAutoRelease{Default(kAutoRel)};
  iplug::Relaxed<double> mTargetLevel_db{ferrolun2::ParamInfoAt(kTargetLevel_db).defaultValue};
  iplug::Relaxed<double> mOutputGain_db{ferrolun2::ParamInfoAt(kOutputGain_db).defaultValue};
  iplug::Relaxed<int> mVUMeterMode{Default(kVUMeterMode)};
  iplug::Relaxed<double> mNoiseLevel_db{ferrolun2::ParamInfoAt(kNoiseLevel_db).defaultValue};
  iplug::Relaxed<int> mLinkMinMax{Default(kLinkMinMax)};
  iplug::Relaxed<double> mMinGain_db{ferrolun2::ParamInfoAt(kMinGain_db).defaultValue};
  iplug::Relaxed<double> mMaxGain_db{ferrolun2::ParamInfoAt(kMaxGain_db).defaultValue};
  iplug::Relaxed<double> mIdleGain_db{ferrolun2::ParamInfoAt(kIdleGain_db).defaultValue};
  iplug::Relaxed<int> mPreDelay{Default(kPreDelay)};
  iplug::Relaxed<int> mPreFilterMode{Default(kPreFilter)};
  iplug::Relaxed<double> mLowCut_hz{ferrolun2::ParamInfoAt(kLC_hz).defaultValue};
  iplug::Relaxed<double> mHighCut_hz{ferrolun2::ParamInfoAt(kHC_hz).defaultValue};
  iplug::Relaxed<int> mFilterFocus{Default(kFilterFocus)};
  iplug::Relaxed<int> mGainAutomationMode{Default(kGainAutomationMode)};
  iplug::Relaxed<int> mSideChainMode{Default(kSideChainMode)};
  iplug::Relaxed<double> mAutomationGain_db{ferrolun2::ParamInfoAt(kAutomationGain_db).defaultValue};

  IntervalCounter mMeterTimer;
  IntervalCounter mAutomationTimer;
  GainRider mRider;
  AutomationGainSmoother mAutomationGainSmoother;
  // The smoothed automation gain of one piece of a block, frame by frame, as the engine takes it.
  // A piece as long as the framework's usual block hands the engine most blocks in one call.
  static constexpr int kRidePiece = 1024;
  std::array<double, kRidePiece> mAutomationGainPiece{};
  // The audio side's copy of the mirrors and the changes not yet applied to it.
  EngineSettings mSettings;
  std::atomic<std::uint32_t> mEngineChanges{0};

  PresetLists mPresetLists;
  iplug::Relaxed<bool> mCollectFactoryPresets{false};
  iplug::Relaxed<bool> mPresetParamsOnly{false};
  const ferrolun2::PresetParamInfo* mPresetParamTable = nullptr;

  // Where the layout put the controls that other code feeds.
  int mReleaseKnobIndex = -1;
  int mAutoReleaseSwitchIndex = -1;
  int mLowCutKnobIndex = -1;
  int mHighCutKnobIndex = -1;
  int mNoiseNeedleIndex = -1;
  int mPeakNeedleIndex = -1;
  int mLevelNeedleIndex = -1;
  int mLeftGlassIndex = -1;
  int mGainNeedleIndex = -1;
  int mRightGlassIndex = -1;
  int mRightGlassInactiveIndex = -1;
  int mClipLedIndex = -1;
  int mIdleLedIndex = -1;
  int mRideLedIndex = -1;
  MeterScale mMeterScale;

  // Menu-only parameters, owned here: no host, preset or state sees them.
  std::vector<std::unique_ptr<iplug::IParam>> mMenuParams;
  int mMenuParamsFirstCommand = -1;
  iplug::Relaxed<bool> mLayoutDone{false};

  iplug::Relaxed<bool> mEditorOpen{false};
  // A control-state change that arrived off the editor's thread.
  iplug::Relaxed<bool> mUIStatePending{false};

  // Last, so that a background scan, which reads preset files through this object, ends first.
  ferrolun2::UserPresetScan mUserPresetScan{[this](const std::string& path, UserPreset& preset)
                                            { return ReadUserPreset(path, preset); }};

private:
  struct CreateGraphicsLambda;
  struct LayoutLambda;

  static constexpr int Default(int paramIdx)
  {
    return static_cast<int>(ferrolun2::ParamInfoAt(paramIdx).defaultValue);
  }
  /** Copies the mirrors; false when a span of changes was in progress meanwhile. */
  bool ReadSettings(EngineSettings& settings);
  /** The look-ahead in samples that the current pre-delay setting gives. */
  int LookAheadLength() const { return mPreDelay ? mRider.LookAheadCapacity() : 0; }
  void SetGUIScale(double scale);
  void LatencyStep();
};

/** Makes one plug-in object under the process-wide creation lock; null when none was made. */
Ferrolun2* CreatePluginInstance(const iplug::InstanceInfo& info);

/** The process-wide creation lock of this library. */
iplug::IMutex& CreationMutex();
