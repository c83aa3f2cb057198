// Units of the VST3 object: the parameter groups, so that hosts can show parameters by group.
#include "framework/formats/vst3/iplug_vst3.h"

#include "framework/formats/vst3/vst3_strings.h"

using namespace Steinberg;

namespace iplug
{

namespace
{

// The position of a group name among the distinct non-empty group names of the parameters, in
// parameter order; -1 for no group. Parameters are few: a scan is cheap and needs no storage.
int GroupPosition(const IPluginBase& plug, int paramIdx)
{
  const IParam* param = plug.GetParam(paramIdx);
  if (!param || param->GetGroup().empty()) return -1;
  int position = 0;
  for (int i = 0; i < paramIdx; ++i)
  {
    const std::string& group = plug.GetParam(i)->GetGroup();
    if (group.empty()) continue;
    bool seenBefore = false;
    for (int j = 0; j < i && !seenBefore; ++j) seenBefore = plug.GetParam(j)->GetGroup() == group;
    if (seenBefore) continue;
    if (group == param->GetGroup()) return position;
    ++position;
  }
  return position;
}

} // namespace

Vst::UnitID IPlugVST3::UnitOfParam(int paramIdx) const
{
  const int position = GroupPosition(*this, paramIdx);
  return position < 0 ? Vst::kRootUnitId : position + 1;
}

int32 PLUGIN_API IPlugVST3::getUnitCount()
{
  int32 units = 1;
  for (int i = 0; i < NParams(); ++i) units = std::max(units, static_cast<int32>(UnitOfParam(i)) + 1);
  return units;
}

tresult PLUGIN_API IPlugVST3::getUnitInfo(int32 unitIndex, Vst::UnitInfo& info)
{
  if (unitIndex < 0 || unitIndex >= getUnitCount()) return kInvalidArgument;
  info.id = unitIndex;
  info.parentUnitId = unitIndex == 0 ? Vst::kNoParentUnitId : Vst::kRootUnitId;
  info.programListId = Vst::kNoProgramListId;
  std::string name = "Root";
  for (int i = 0; i < NParams() && unitIndex > 0; ++i)
    if (UnitOfParam(i) == unitIndex)
    {
      name = GetParam(i)->GetGroup();
      break;
    }
  vst3::Utf8ToUnits(info.name, 128, name);
  return kResultOk;
}

} // namespace iplug
