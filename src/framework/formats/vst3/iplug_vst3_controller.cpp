// The edit-controller role of the VST3 object: parameters, state and the editor view.
#include "framework/formats/vst3/iplug_vst3.h"

#include "framework/formats/vst3/iplug_vst3_host_entry.h"
#include "framework/formats/vst3/iplug_vst3_view.h"

#include "framework/formats/vst3/vst3_strings.h"

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <cstring>

using namespace Steinberg;

namespace iplug
{

namespace
{

/** Reads the whole rest of a stream; false when it is longer than any state the plug-in takes. */
bool ReadStream(IBStream* stream, IChunkBuffer& chunk)
{
  if (!stream) return false;
  char buffer[4096];
  while (true)
  {
    int32 read = 0;
    if (stream->read(buffer, static_cast<int32>(sizeof buffer), &read) != kResultOk) return chunk.Size() > 0;
    if (read <= 0) return true;
    if (read > static_cast<int32>(sizeof buffer) || chunk.Size() + read > kMaxStateBytes) return false;
    chunk.Put(buffer, read);
  }
}

} // namespace

tresult PLUGIN_API IPlugVST3::getControllerClassId(TUID)
{
  return kNotImplemented;
}

tresult IPlugVST3::readComponentState(IBStream* state)
{
  const HostEntry entry(*this);
  if (!state) return kInvalidArgument;
  IChunkBuffer chunk;
  if (!ReadStream(state, chunk)) return kResultFalse;
  if (chunk.Size() == 0) return kResultOk; // nothing saved, nothing to restore
  // The whole state is one change: the audio side sees all of it or none. A state the plug-in does
  // not take changes nothing and is reported as not restored.
  const ParamChangeGate::Write batch(ParamChanges());
  return RestoreState(chunk) ? kResultOk : kResultFalse;
}

tresult IPlugVST3::writeComponentState(IBStream* state)
{
  const HostEntry entry(*this);
  if (!state) return kInvalidArgument;
  IChunkBuffer chunk;
  if (!WriteState(chunk)) return kResultFalse;
  int32 written = 0;
  if (state->write(chunk.GetData(), chunk.Size(), &written) != kResultOk || written != chunk.Size())
    return kResultFalse;
  return kResultOk;
}

// The controller is the component: it knows the component's state already, and keeps no state of
// its own beside it (the component's chunk alone restores everything).
tresult IPlugVST3::writeControllerState(IBStream* state)
{
  const HostEntry entry(*this);
  return state ? kResultOk : kInvalidArgument;
}

tresult IPlugVST3::readControllerState(IBStream* state)
{
  const HostEntry entry(*this);
  return state ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API IPlugVST3::setComponentState(IBStream* state)
{
  const HostEntry entry(*this);
  return state ? kResultOk : kInvalidArgument;
}

int32 PLUGIN_API IPlugVST3::getParameterCount()
{
  const HostEntry entry(*this);
  return NParams();
}

tresult PLUGIN_API IPlugVST3::getParameterInfo(int32 paramIndex, Vst::ParameterInfo& info)
{
  const HostEntry entry(*this);
  const IParam* param = GetParam(paramIndex);
  if (!param) return kInvalidArgument;
  info.id = static_cast<Vst::ParamID>(paramIndex);
  vst3::Utf8ToUnits(info.title, 128, param->GetName());
  vst3::Utf8ToUnits(info.shortTitle, 128, param->GetName());
  vst3::Utf8ToUnits(info.units, 128, param->GetLabel());
  info.stepCount = param->GetStepCount();
  info.defaultNormalizedValue = param->GetDefault(true);
  info.unitId = UnitOfParam(paramIndex);
  info.flags = 0;
  if (param->GetCanAutomate()) info.flags |= Vst::ParameterInfo::kCanAutomate;
  if (param->Type() == IParam::kTypeEnum) info.flags |= Vst::ParameterInfo::kIsList;
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::getParamStringByValue(Vst::ParamID id, Vst::ParamValue valueNormalized,
                                                    Vst::String128 string)
{
  const HostEntry entry(*this);
  const IParam* param = GetParam(static_cast<int>(id));
  if (!param || !string) return kInvalidArgument;
  vst3::Utf8ToUnits(string, 128, param->GetDisplay(param->FromNormalized(valueNormalized)));
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::getParamValueByString(Vst::ParamID id, Vst::TChar* string,
                                                    Vst::ParamValue& valueNormalized)
{
  const HostEntry entry(*this);
  const IParam* param = GetParam(static_cast<int>(id));
  if (!param || !string) return kInvalidArgument;
  double value = 0.0;
  if (!param->StringToValue(vst3::ToUtf8(string, 128).c_str(), value)) return kResultFalse;
  valueNormalized = param->NormalizeValue(value);
  return kResultOk;
}

Vst::ParamValue PLUGIN_API IPlugVST3::normalizedParamToPlain(Vst::ParamID id, Vst::ParamValue valueNormalized)
{
  const HostEntry entry(*this);
  const IParam* param = GetParam(static_cast<int>(id));
  return param ? param->FromNormalized(valueNormalized) : valueNormalized;
}

Vst::ParamValue PLUGIN_API IPlugVST3::plainParamToNormalized(Vst::ParamID id, Vst::ParamValue plainValue)
{
  const HostEntry entry(*this);
  const IParam* param = GetParam(static_cast<int>(id));
  return param ? param->NormalizeValue(plainValue) : plainValue;
}

Vst::ParamValue PLUGIN_API IPlugVST3::getParamNormalized(Vst::ParamID id)
{
  const HostEntry entry(*this);
  const IParam* param = GetParam(static_cast<int>(id));
  return param ? param->GetNormalized() : 0.0;
}

tresult PLUGIN_API IPlugVST3::setParamNormalized(Vst::ParamID id, Vst::ParamValue value)
{
  const HostEntry entry(*this);
  IParam* param = GetParam(static_cast<int>(id));
  if (!param) return kInvalidArgument;
  const double before = param->Value();
  param->SetNormalized(value);
  if (param->Value() != before) OnParamChange(static_cast<int>(id), kSourceHost, -1);
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::setComponentHandler(Vst::IComponentHandler* handler)
{
  // What waited for want of a handler goes out on the way out of this call.
  const HostEntry entry(*this);
  mComponentHandler = handler;
  return kResultOk;
}

IPlugView* PLUGIN_API IPlugVST3::createView(FIDString name)
{
  const HostEntry entry(*this);
  if (!name || std::strcmp(name, Vst::ViewType::kEditor) != 0) return nullptr;
  if (!HasUI() || !CreateGraphicsFunction) return nullptr;
  // The window, its connection and the graphics wait for `attached`.
  return new EditorView(*this);
}

} // namespace iplug
