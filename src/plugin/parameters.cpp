// The host parameters: their definition, the mirrors' values, and setting them from code.
#include "plugin/ferrolun2.h"

#include "plugin/shape_linear_custom.h"

#include <utility>
#include <variant>

void Ferrolun2::InitParameters()
{
  // Built before the loop because the TargetLevel row needs the finished shape.
  ShapeLinearCustom targetLevelShape;
  for (const auto& [value, normalized] : ferrolun2::kTargetLevelPoints)
    targetLevelShape.AddPoint(value, normalized);

  for (const ParamInfo& info : ferrolun2::kParamTable)
  {
    iplug::IParam* param = GetParam(info.index);
    // Default, initial value and mirror agree at start.
    const double defaultValue = MirrorValue(info.index);
    if (info.kind == ParamInfo::Kind::List)
    {
      // A list gets one value per entry, 0 to size-1; the row's min, max and step are not used for
      // it.
      param->DefineList(info.name, static_cast<int>(defaultValue), static_cast<int>(info.entries.size()),
                        info.label, info.flags, info.group);
      for (size_t i = 0; i < info.entries.size(); ++i)
        param->AddDisplayText(static_cast<double>(i), info.entries[i]);
      continue;
    }
    // Each shape picks its own DefineContinuous call, because the shapes are passed as different
    // types.
    switch (info.shape)
    {
    case ParamInfo::Shape::Linear:
      param->DefineContinuous(info.name, defaultValue, info.min, info.max, info.step, info.label, info.flags,
                              info.group, iplug::IParam::ShapeLinear{});
      break;
    case ParamInfo::Shape::PowCurve:
      param->DefineContinuous(info.name, defaultValue, info.min, info.max, info.step, info.label, info.flags,
                              info.group, iplug::IParam::ShapePowCurve{info.shapeArg});
      break;
    case ParamInfo::Shape::TargetLevel:
      param->DefineContinuous(info.name, defaultValue, info.min, info.max, info.step, info.label, info.flags,
                              info.group, targetLevelShape);
      break;
    }
  }

  // The VU scale of the needles: dB relative to the target level, and the needle's position.
  mMeterScale.Clear();
  // Clearing first keeps repeated calls from adding the points twice.
  for (const auto& [db, position] : ferrolun2::kVUScalePoints) mMeterScale.AddPoint(db, position);

  // Every parameter holds its default now: the factory presets are made from them.
  MakeFactoryPresets();

  // OnParamChange subtracts this from kCmdFixedGUIScale to index mMenuParams, so this value and
  // the push order below decide which menu parameter the command reads.
  mMenuParamsFirstCommand = kCmdFixedGUIScale;
  // The "Fixed GUI Scale" parameter is created here, outside the host's 24, so hosts never list
  // it.
  auto fixedScale = std::make_unique<iplug::IParam>();
  fixedScale->DefineList("Fixed GUI Scale", ferrolun2::kFixedGUIScaleDefault,
                         static_cast<int>(std::size(ferrolun2::kFixedGUIScales)), "", 0, "");
  for (size_t i = 0; i < std::size(ferrolun2::kFixedGUIScales); ++i)
    fixedScale->AddDisplayText(static_cast<double>(i), ferrolun2::kFixedGUIScales[i]);
  mMenuParams.push_back(std::move(fixedScale));
}

double Ferrolun2::MirrorValue(int paramIdx) const
{
  // Each host parameter's mirror, an integer or a double one.
  using Mirror = std::variant<iplug::Relaxed<int> Ferrolun2::*, iplug::Relaxed<double> Ferrolun2::*>;
  // A static table of pointers to members, so one list serves every instance. Each entry holds
  // either an int or a double mirror, and std::visit selects the matching access.
  static constexpr std::pair<int, Mirror> kMirrors[] = {
      {kGUIScale, &Ferrolun2::mGUIScale},
      {kTooltips, &Ferrolun2::mTooltips},
      {kAutomationGain_db, &Ferrolun2::mAutomationGain_db},
      {kPower, &Ferrolun2::mPower},
      {kLinkAR, &Ferrolun2::mLinkAR},
      {kAttack_ms, &Ferrolun2::mAttack_ms},
      {kRelease_ms, &Ferrolun2::mRelease_ms},
      {kAutoRel, &Ferrolun2::mAutoRelease},
      {kTargetLevel_db, &Ferrolun2::mTargetLevel_db},
      {kOutputGain_db, &Ferrolun2::mOutputGain_db},
      {kVUMeterMode, &Ferrolun2::mVUMeterMode},
      {kNoiseLevel_db, &Ferrolun2::mNoiseLevel_db},
      {kLinkMinMax, &Ferrolun2::mLinkMinMax},
      {kMinGain_db, &Ferrolun2::mMinGain_db},
      {kMaxGain_db, &Ferrolun2::mMaxGain_db},
      {kIdleGain_db, &Ferrolun2::mIdleGain_db},
      {kPreDelay, &Ferrolun2::mPreDelay},
      {kPreFilter, &Ferrolun2::mPreFilterMode},
      {kLC_hz, &Ferrolun2::mLowCut_hz},
      {kHC_hz, &Ferrolun2::mHighCut_hz},
      {kFilterFocus, &Ferrolun2::mFilterFocus},
      {kGainAutomationMode, &Ferrolun2::mGainAutomationMode},
      {kSideChainMode, &Ferrolun2::mSideChainMode},
      {kOnlineUpdateCheck, &Ferrolun2::mOnlineUpdateCheck},
  };
  // int mirrors are widened to double, so a list value of 2 becomes 2.0.
  for (const auto& [index, mirror] : kMirrors)
    if (index == paramIdx)
      return std::visit([this](auto member) { return static_cast<double>((this->*member).Get()); }, mirror);
  // Indices not in the table, such as commands, give 0.0.
  return 0.0;
}

void Ferrolun2::SetParamIfChanged(int paramIdx, double value)
{
  iplug::IParam* param = GetParam(paramIdx);
  // An exact comparison: a NaN never equals, so it is always set (and constrained to the default).
  if (!param || param->Value() == value) return;
  // The value is normalized through the parameter's own shape before it is set; the editor then
  // gets the plain value.
  SetParamFromNormalized(paramIdx, param->NormalizeValue(value), false);
  PushParamValueToEditor(paramIdx, value, false);
}
