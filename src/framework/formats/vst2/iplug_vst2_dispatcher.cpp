// The VST2 dispatcher: what the host asks of the effect through its opcodes.
#include "framework/formats/vst2/iplug_vst2.h"

#include "framework/core/plugin_config.h"
#include "framework/core/text_encoding.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace iplug
{

namespace
{

// The PreSonus extension through which a host asks for the gain reduction to show.
constexpr intptr_t kPresonusVendorID = FourCharCode("PreS");
constexpr intptr_t kPresonusGetGainReductionDb = FourCharCode("GRdB");
constexpr const char* kCanDoGainReductionInfo = "supportsGainReductionInfo";

/** Copies text into a host buffer of `size` bytes, zero included, cut between characters. */
void CopyText(char* dst, int size, std::string_view text)
{
  if (!dst || size <= 0) return;
  const std::string_view cut = CutAtCharacter(text, static_cast<size_t>(size - 1));
  std::memcpy(dst, cut.data(), cut.size());
  dst[cut.size()] = '\0';
}

/** A host's text, read no further than `maxSize` bytes. */
std::string_view HostText(const char* text, int maxSize)
{
  return text ? std::string_view(text, strnlen(text, static_cast<size_t>(maxSize))) : std::string_view();
}

} // namespace

intptr_t IPlugVST2::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
  using namespace vst2;
  switch (opcode)
  {
  case effOpen:
    Open();
    return 0;
  case effSetProgram:
    return SetProgram(value);
  case effGetProgram:
    return mCurrentProgram;
  case effSetProgramName:
    if (IPreset* preset = GetPreset(mCurrentProgram); preset && ptr)
      preset->SetName(HostText(static_cast<const char*>(ptr), kProgNameSize - 1));
    return 0;
  case effGetProgramName:
    if (const IPreset* preset = GetPreset(mCurrentProgram))
      CopyText(static_cast<char*>(ptr), kProgNameSize, preset->mName);
    else
      CopyText(static_cast<char*>(ptr), kProgNameSize, "");
    return 0;
  case effGetProgramNameIndexed:
    if (const IPreset* preset = GetPreset(index); preset && ptr)
    {
      CopyText(static_cast<char*>(ptr), kProgNameSize, preset->mName);
      return 1;
    }
    return 0;
  case effGetParamLabel:
  case effGetParamDisplay:
  case effGetParamName:
    return ParamText(opcode, index, static_cast<char*>(ptr));
  case effString2Parameter:
    return StringToParameter(index, static_cast<const char*>(ptr));
  case effCanBeAutomated:
  {
    const IParam* param = GetParam(index);
    return param && param->GetCanAutomate() ? 1 : 0;
  }
  case effGetParameterProperties:
    return ParameterProperties(index, static_cast<VstParameterProperties*>(ptr));
  case effSetSampleRate:
    SetSampleRateFromHost(opt);
    return 0;
  case effSetBlockSize:
    SetBlockSizeFromHost(value);
    return 0;
  case effMainsChanged:
    SetMains(value != 0);
    return 0;
  case effStartProcess:
  case effStopProcess:
    return 0;
  case effSetProcessPrecision:
    return value == kProcessPrecision32 || value == kProcessPrecision64 ? 1 : 0;
  case effGetChunk:
    return GetChunk(static_cast<void**>(ptr));
  case effSetChunk:
    return SetChunk(index != 0, ptr, value);
  case effGetInputProperties:
    return PinProperties(true, index, static_cast<VstPinProperties*>(ptr));
  case effGetOutputProperties:
    return PinProperties(false, index, static_cast<VstPinProperties*>(ptr));
  case effSetSpeakerArrangement:
    return SetSpeakerArrangement(reinterpret_cast<const VstSpeakerArrangementHead*>(value),
                                 static_cast<const VstSpeakerArrangementHead*>(ptr))
               ? 1
               : 0;
  case effGetPlugCategory:
    return mPlugType == 1 ? kPlugCategSynth : kPlugCategEffect;
  case effGetEffectName:
    CopyText(static_cast<char*>(ptr), kMaxEffectNameLen, GetPluginName());
    return ptr ? 1 : 0;
  case effGetVendorString:
    CopyText(static_cast<char*>(ptr), kMaxVendorStrLen, GetMfrName());
    return ptr ? 1 : 0;
  case effGetProductString:
    CopyText(static_cast<char*>(ptr), kMaxProductStrLen, GetProductName());
    return ptr ? 1 : 0;
  case effGetVendorVersion:
    return mAEffect.version;
  case effGetVstVersion:
    return kVstVersion;
  case effCanDo:
    return CanDo(static_cast<const char*>(ptr));
  case effVendorSpecific:
    return VendorSpecific(index, value, ptr);
  case effGetTailSize:
    return 1; // no tail
  case effGetNumMidiInputChannels:
  case effGetNumMidiOutputChannels:
    return 0;
  case effEditGetRect:
    return EditGetRect(ptr);
  case effEditOpen:
    return EditOpen(ptr);
  case effEditClose:
    EditClose();
    return 0;
  case effEditIdle:
    EditIdle();
    return 0;
  default:
    return 0;
  }
}

intptr_t IPlugVST2::ParamText(int32_t opcode, int32_t index, char* text)
{
  const IParam* param = GetParam(index);
  if (!param || !text) return 0;
  if (opcode == vst2::effGetParamName)
    CopyText(text, vst2::kParamNameSize, param->GetName());
  else if (opcode == vst2::effGetParamLabel)
    CopyText(text, vst2::kParamTextSize, param->GetLabel());
  else
    CopyText(text, vst2::kParamTextSize, param->GetDisplay());
  return 0;
}

intptr_t IPlugVST2::StringToParameter(int32_t index, const char* text)
{
  IParam* param = GetParam(index);
  if (!param || !text) return 0;
  const std::string copy(HostText(text, vst2::kMaxLabelLen));
  double value = 0.0;
  if (!param->StringToValue(copy.c_str(), value)) return 0;
  const ParamChangeGate::Write change(ParamChanges());
  param->Set(value);
  HostKnowsValue(index);
  OnParamChange(index, kSourceHost, -1);
  return 1;
}

intptr_t IPlugVST2::ParameterProperties(int32_t index, vst2::VstParameterProperties* properties)
{
  const IParam* param = GetParam(index);
  if (!param || !properties) return 0;
  // Only the fields this layer defines; the host's reserved ones stay as they are.
  properties->stepFloat = properties->smallStepFloat = properties->largeStepFloat = 0.0f;
  CopyText(properties->label, vst2::kMaxLabelLen, param->GetName());
  properties->flags = param->Type() == IParam::kTypeBool ? vst2::kVstParameterIsSwitch : 0;
  properties->minInteger = properties->maxInteger = 0;
  properties->stepInteger = properties->largeStepInteger = 0;
  CopyText(properties->shortLabel, vst2::kMaxShortLabelLen, param->GetName());
  properties->displayIndex = 0;
  properties->category = 0;
  properties->numParametersInCategory = 0;
  CopyText(properties->categoryLabel, vst2::kMaxCategLabelLen, "");
  return 1;
}

intptr_t IPlugVST2::SetProgram(intptr_t program)
{
  if (program < 0 || program >= NPresets() || program == mCurrentProgram) return 0;
  // Only a change of program recalls one: hosts set the current program around restoring a chunk.
  mCurrentProgram = static_cast<int>(program);
  const IPreset* preset = GetPreset(mCurrentProgram);
  if (preset && preset->mInitialized && preset->mChunk.Size() > 0)
  {
    {
      const ParamChangeGate::Write batch(ParamChanges());
      ReadState(preset->mChunk, 0);
    }
    // Hosts do not read the values of the program they chose again.
    InformHostOfAllParams();
  }
  return 0;
}

intptr_t IPlugVST2::GetChunk(void** data)
{
  if (!data) return 0;
  *data = nullptr;
  mHostChunk.Clear();
  if (!WriteState(mHostChunk) || mHostChunk.Size() == 0) return 0;
  *data = mHostChunk.GetData();
  return mHostChunk.Size();
}

intptr_t IPlugVST2::SetChunk(bool program, const void* data, intptr_t size)
{
  if (size < 0 || size > kMaxStateBytes || (size > 0 && !data)) return 0;
  if (size == 0) return 1; // nothing saved, nothing to restore
  IChunkBuffer chunk;
  chunk.Put(data, static_cast<int>(size));
  bool restored = false;
  {
    // The whole state is one change: the audio side sees all of it or none.
    const ParamChangeGate::Write batch(ParamChanges());
    // A chunk the plug-in does not take changes nothing and is reported as not restored.
    restored = RestoreState(chunk);
  }
  if (!restored) return 0;
  // A bank restores the host's own project, whose values the host keeps beside it. A program is a
  // preset the host loads (Ardour's own presets are program chunks), whose values it does not read.
  if (program)
    InformHostOfAllParams();
  else
    HostKnowsAllValues();
  return 1;
}

intptr_t IPlugVST2::PinProperties(bool input, int32_t index, vst2::VstPinProperties* properties) const
{
  if (!properties || index < 0 || index >= MaxNChannels(input ? 0 : 1)) return 0;
  // The pin's bus and channel in the widest configuration.
  int bus = 0;
  int channel = index;
  int busChannels = MaxBusChannels(IOConfigs(), input, bus);
  while (busChannels > 0 && channel >= busChannels)
  {
    channel -= busChannels;
    busChannels = MaxBusChannels(IOConfigs(), input, ++bus);
  }
  const char* name = input ? (bus == 0 ? "Input" : "Sidechain") : "Output";
  const char* shortName = input ? (bus == 0 ? "In" : "SC") : "Out";
  char text[vst2::kMaxLabelLen];
  std::snprintf(text, sizeof text, "%s %d", name, channel + 1);
  CopyText(properties->label, vst2::kMaxLabelLen, text);
  std::snprintf(text, sizeof text, "%s%d", shortName, channel + 1);
  CopyText(properties->shortLabel, vst2::kMaxShortLabelLen, text);
  properties->flags = vst2::kVstPinIsActive;
  if (busChannels == 2 && channel == 0) properties->flags |= vst2::kVstPinIsStereo;
  properties->arrangementType = busChannels == 1   ? vst2::kSpeakerArrMono
                                : busChannels == 2 ? vst2::kSpeakerArrStereo
                                                   : vst2::kSpeakerArrUserDefined;
  return 1;
}

intptr_t IPlugVST2::CanDo(const char* what) const
{
  const std::string_view text = HostText(what, vst2::kMaxLabelLen);
  if (text.empty()) return 0;
  if (text == "plugAsChannelInsert" || text == "plugAsSend" || text == kCanDoGainReductionInfo) return 1;
  if (text == "receiveVstEvents" || text == "receiveVstMidiEvent" || text == "sendVstEvents" ||
      text == "sendVstMidiEvent" || text == "bypass")
    return -1;
  // Channel configurations: the main buses alone, and with the side-chain.
  for (const IOConfig& config : IOConfigs())
  {
    char mainOnly[32];
    char all[32];
    std::snprintf(mainOnly, sizeof mainOnly, "%din%dout",
                  config.NBuses(true) > 0 ? config.BusChannels(true, 0) : 0, config.NChannels(false));
    std::snprintf(all, sizeof all, "%din%dout", config.NChannels(true), config.NChannels(false));
    if (text == mainOnly || text == all) return 1;
  }
  return 0;
}

intptr_t IPlugVST2::VendorSpecific(int32_t index, intptr_t value, void* ptr)
{
  // The ride is not a gain reduction a host should show.
  if (index == kPresonusVendorID && value == kPresonusGetGainReductionDb && ptr)
  {
    *static_cast<float*>(ptr) = 0.0f;
    return 1;
  }
  return 0;
}

} // namespace iplug
