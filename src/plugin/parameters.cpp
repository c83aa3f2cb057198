// The host parameters: their definition, the mirrors' values, and setting them from code.
#include "plugin/ferrolun2.h"

#include "plugin/shape_linear_custom.h"

void Ferrolun2::InitParameters()
{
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
      param->DefineList(info.name, static_cast<int>(defaultValue), static_cast<int>(info.entries.size()),
                        info.label, info.flags, info.group);
      for (size_t i = 0; i < info.entries.size(); ++i)
        param->AddDisplayText(static_cast<double>(i), info.entries[i]);
      continue;
    }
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
  for (const auto& [db, position] : ferrolun2::kVUScalePoints) mMeterScale.AddPoint(db, position);

  // Every parameter holds its default now: the factory presets are made from them.
  MakeFactoryPresets();

  mMenuParamsFirstCommand = kCmdFixedGUIScale;
  auto fixedScale = std::make_unique<iplug::IParam>();
  fixedScale->DefineList("Fixed GUI Scale", ferrolun2::kFixedGUIScaleDefault,
                         static_cast<int>(std::size(ferrolun2::kFixedGUIScales)), "", 0, "");
  for (size_t i = 0; i < std::size(ferrolun2::kFixedGUIScales); ++i)
    fixedScale->AddDisplayText(static_cast<double>(i), ferrolun2::kFixedGUIScales[i]);
  mMenuParams.push_back(std::move(fixedScale));
}

double Ferrolun2::MirrorValue(int paramIdx) const
{
  switch (paramIdx)
  {
  case kGUIScale:
    return mGUIScale;
  case kTooltips:
    return mTooltips;
  case kAutomationGain_db:
    return mAutomationGain_db;
  case kPower:
    return mPower;
  case kLinkAR:
    return mLinkAR;
  case kAttack_ms:
    return mAttack_ms;
  case kRelease_ms:
    return mRelease_ms;
  case kAutoRel:
    return mAutoRelease;
  case kTargetLevel_db:
    return mTargetLevel_db;
  case kOutputGain_db:
    return mOutputGain_db;
  case kVUMeterMode:
    return mVUMeterMode;
  case kNoiseLevel_db:
    return mNoiseLevel_db;
  case kLinkMinMax:
    return mLinkMinMax;
  case kMinGain_db:
    return mMinGain_db;
  case kMaxGain_db:
    return mMaxGain_db;
  case kIdleGain_db:
    return mIdleGain_db;
  case kPreDelay:
    return mPreDelay;
  case kPreFilter:
    return mPreFilterMode;
  case kLC_hz:
    return mLowCut_hz;
  case kHC_hz:
    return mHighCut_hz;
  case kFilterFocus:
    return mFilterFocus;
  case kGainAutomationMode:
    return mGainAutomationMode;
  case kSideChainMode:
    return mSideChainMode;
  case kOnlineUpdateCheck:
    return mOnlineUpdateCheck;
  default:
    return 0.0;
  }
}

void Ferrolun2::SetParamIfChanged(int paramIdx, double value)
{
  iplug::IParam* param = GetParam(paramIdx);
  // An exact comparison: a NaN never equals, so it is always set (and constrained to the default).
  if (!param || param->Value() == value) return;
  SetParamFromNormalized(paramIdx, param->NormalizeValue(value), false);
  PushParamValueToEditor(paramIdx, value, false);
}
