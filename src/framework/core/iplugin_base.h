#pragma once

#include "framework/core/ichunk.h"
#include "framework/core/ieditor_delegate.h"
#include "framework/core/param_change_gate.h"
#include "framework/core/plugin_config.h"
#include "framework/graphics/ig_editor_delegate.h"

#include <atomic>
#include <string>
#include <vector>

namespace iplug
{

/** Plug-in API numbers of the formats. */
enum PluginApi
{
  kAPIVST2 = 0,
  kAPIVST3 = 1,
  kAPIAU = 2,
  kAPIAUv3 = 3,
  kAPIAAX = 4,
  kAPIAPP = 5,
  kAPIWAM = 6,
  kAPIWEB = 7,
};

/** What every plug-in has whatever its format: identity, parameters, preset slots, host, editor. */
class IPluginBase : public igraphics::IGEditorDelegate
{
public:
  IPluginBase(const PluginConfig& config, PluginApi api);

  const std::string& GetPluginName() const { return mPluginName; }
  const std::string& GetProductName() const { return mProductName; }
  const std::string& GetMfrName() const { return mMfrName; }
  int GetPluginVersion() const { return mVersion; }
  int GetUniqueID() const { return mUniqueID; }
  int GetMfrID() const { return mMfrID; }
  PluginApi GetAPI() const { return mAPI; }
  const char* GetApiName() const;
  bool DoesStateChunks() const { return mStateChunks; }
  bool HasUI() const { return mHasUI; }
  void SetHasUI(bool hasUI) { mHasUI = hasUI; }
  int GetEditorWidth() const { return mEditorWidth; }
  int GetEditorHeight() const { return mEditorHeight; }
  int GetMinWidth() const { return mMinWidth; }
  int GetMaxWidth() const { return mMaxWidth; }
  int GetMinHeight() const { return mMinHeight; }
  int GetMaxHeight() const { return mMaxHeight; }
  bool GetHostResizeEnabled() const { return mHostResize; }

  /** The host number: -1 until the host identified itself, 0 when unknown. */
  int GetHost() const { return mHost.load(std::memory_order_relaxed); }
  const std::string& GetHostName() const { return mHostName; }

  int NPresets() const { return static_cast<int>(mPresets.size()); }
  IPreset* GetPreset(int index)
  {
    return index >= 0 && index < NPresets() ? &mPresets[size_t(index)] : nullptr;
  }
  const IPreset* GetPreset(int index) const
  {
    return index >= 0 && index < NPresets() ? &mPresets[size_t(index)] : nullptr;
  }
  int GetCurrentPresetIdx() const { return mCurrentPresetIdx; }

  /**
   * Writes the current state into the current preset slot and names it, unless the name is empty.
   * False when the plug-in has no preset slot or its state could not be written.
   */
  bool ModifyCurrentPreset(const char* name = nullptr);
  /** Reads a preset slot back into the parameters through ReadState; false for an empty slot. */
  bool RecallPreset(int index);
  /** Called after a state or preset was read into the parameters. */
  virtual void OnStateRestored() {}

  /** Writes the state the host saves; the default writes every parameter's value. */
  virtual bool WriteState(IChunkBuffer& chunk) const { return SerializeParams(chunk); }
  /** Reads a state at startPos; returns the position after it, or a negative value on failure. */
  virtual int ReadState(const IChunkBuffer& chunk, int startPos)
  {
    return UnserializeParams(chunk, startPos);
  }
  /**
   * Takes a whole state a host hands over: true when it was applied. The default takes any position
   * ReadState moves on to as applied; a plug-in whose reader passes over states it does not take
   * tells them apart here, so that the host hears of the failure.
   */
  virtual bool RestoreState(const IChunkBuffer& chunk) { return ReadState(chunk, 0) > 0; }

  /** Marks spans of parameter changes, so that readers of the plug-in's mirrors see whole spans. */
  ParamChangeGate& ParamChanges() { return mParamChanges; }

  bool SerializeParams(IChunkBuffer& chunk) const;
  /** Reads every parameter's value and reports each with kSourcePreset. */
  int UnserializeParams(const IChunkBuffer& chunk, int startPos);

protected:
  void SetHostName(const char* name);
  void SetHostId(int host) { mHost.store(host, std::memory_order_relaxed); }
  int HostNumberOf(const char* name) const { return mIdentifyHost ? mIdentifyHost(name ? name : "") : 0; }

private:
  std::string mPluginName;
  std::string mProductName;
  std::string mMfrName;
  int mVersion;
  int mUniqueID;
  int mMfrID;
  PluginApi mAPI;
  bool mStateChunks;
  bool mHasUI;
  int mEditorWidth;
  int mEditorHeight;
  int mMinWidth;
  int mMaxWidth;
  int mMinHeight;
  int mMaxHeight;
  bool mHostResize;
  std::atomic<int> mHost{-1};
  std::string mHostName;
  std::vector<IPreset> mPresets;
  int mCurrentPresetIdx = 0;
  int (*mIdentifyHost)(const char*);
  ParamChangeGate mParamChanges;
};

} // namespace iplug
