/*
 * Owns one IParam per parameter index and routes changes: an editor edit sets the parameter and
 * then tells OnParamChange, and a bulk change tells both the plug-in and the editor for each
 * index.
 */
#include "framework/core/ieditor_delegate.h"

namespace iplug
{

IEditorDelegate::IEditorDelegate(int nParams)
{
  // A negative count reserves nothing and the loop adds no parameters.
  mParams.reserve(size_t(nParams > 0 ? nParams : 0));
  for (int i = 0; i < nParams; ++i) mParams.push_back(std::make_unique<IParam>());
}

void IEditorDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  param->SetNormalized(normalizedValue);
  OnParamChange(paramIdx, kSourceUI, -1);
}

void IEditorDelegate::OnAllParamsChanged(ParamSource source)
{
  for (int i = 0; i < NParams(); ++i)
  {
    OnParamChange(i, source, -1);
    OnParamChangeInEditor(i, source);
  }
}

void IEditorDelegate::OnParamChangeInEditor(int paramIdx, ParamSource /*source*/)
{
  if (const IParam* param = GetParam(paramIdx))
    PushParamValueToEditor(paramIdx, param->GetNormalized(), true);
}

} // namespace iplug
