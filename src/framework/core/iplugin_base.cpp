/*
 * Implements the format-independent part of a plug-in: the constructor copies identity, editor
 * limits and preset count from the config, and the rest moves parameter state between the
 * parameters and preset slots. Presets are filled by WriteState and read back by ReadState, whose
 * defaults are SerializeParams and UnserializeParams: one double per parameter, in index order.
 * Reads run inside a ParamChangeGate::Write span, so readers of the mirrors see either the whole
 * change or none of it.
 */
#include "framework/core/iplugin_base.h"

#include <cstdint>

namespace iplug
{

// A negative nPresets gives no preset slots rather than a huge vector size.
IPluginBase::IPluginBase(const PluginConfig& config, PluginApi api)
    : igraphics::IGEditorDelegate(config.nParams), mPluginName(config.pluginName),
      mProductName(config.productName), mMfrName(config.mfrName), mVersion(config.vendorVersion),
      mUniqueID(config.uniqueID), mMfrID(config.mfrID), mAPI(api), mStateChunks(config.plugDoesChunks),
      mHasUI(config.plugHasUI), mEditorWidth(config.plugWidth), mEditorHeight(config.plugHeight),
      mMinWidth(config.plugMinWidth), mMaxWidth(config.plugMaxWidth), mMinHeight(config.plugMinHeight),
      mMaxHeight(config.plugMaxHeight), mHostResize(config.plugHostResize),
      mPresets(size_t(config.nPresets > 0 ? config.nPresets : 0)), mIdentifyHost(config.identifyHost)
{
}

const char* IPluginBase::GetApiName() const
{
  switch (mAPI)
  {
  case kAPIVST2:
    return "VST2";
  case kAPIVST3:
    return "VST3";
  case kAPIAU:
    return "AU";
  case kAPIAUv3:
    return "AUv3";
  case kAPIAAX:
    return "AAX";
  case kAPIAPP:
    return "APP";
  case kAPIWAM:
    return "WAM";
  case kAPIWEB:
    return "WEB";
  }
  // Reached only for a value outside the enum.
  return "";
}

void IPluginBase::SetHostName(const char* name)
{
  mHostName = name ? name : "";
}

bool IPluginBase::ModifyCurrentPreset(const char* name)
{
  IPreset* preset = GetPreset(mCurrentPresetIdx);
  if (!preset) return false;
  IChunkBuffer state;
  // On a write failure the slot keeps its old chunk and name.
  if (!WriteState(state)) return false;
  preset->mChunk = std::move(state);
  preset->mInitialized = true;
  if (name && *name) preset->SetName(name);
  return true;
}

bool IPluginBase::RecallPreset(int index)
{
  IPreset* preset = GetPreset(index);
  if (!preset || !preset->mInitialized) return false;
  // The current index moves even when reading then fails.
  mCurrentPresetIdx = index;
  bool restored = false;
  {
    // The whole preset is one change for the audio side.
    const ParamChangeGate::Write batch(mParamChanges);
    restored = ReadState(preset->mChunk, 0) > 0;
  }
  // Called after the gate span has closed, whether or not the read succeeded.
  OnStateRestored();
  return restored;
}

bool IPluginBase::SerializeParams(IChunkBuffer& chunk) const
{
  bool ok = true;
  // Put comes first, so every parameter is still written after a failed Put; ok only records that
  // one failed.
  for (int i = 0; i < NParams(); ++i) ok = chunk.Put(GetParam(i)->Value()) > 0 && ok;
  return ok;
}

int IPluginBase::UnserializeParams(const IChunkBuffer& chunk, int startPos)
{
  // A truncated state changes nothing.
  const int size = NParams() * static_cast<int>(sizeof(double));
  // Example: with 3 parameters, size is 24, so startPos 10 on a 30-byte chunk fails, since 34 >
  // 30.
  if (startPos < 0 || startPos + size > chunk.Size()) return -1;
  const ParamChangeGate::Write batch(mParamChanges);
  int pos = startPos;
  for (int i = 0; i < NParams(); ++i)
  {
    double value = 0.0;
    pos = chunk.Get(value, pos);
    GetParam(i)->Set(value);
  }
  // Notifications go out only after every value is set, while the gate span is still open; pos is
  // then startPos + size.
  for (int i = 0; i < NParams(); ++i) OnParamChange(i, kSourcePreset, -1);
  return pos;
}

} // namespace iplug
