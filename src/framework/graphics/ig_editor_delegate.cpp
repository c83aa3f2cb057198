#include "framework/graphics/ig_editor_delegate.h"

#include "framework/graphics/igraphics.h"

namespace iplug::igraphics
{

IGEditorDelegate::IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}

// The derived plug-in is gone by now: the context goes without calling back into it.
IGEditorDelegate::~IGEditorDelegate() = default;

IGraphics* IGEditorDelegate::OpenEditor()
{
  if (mGraphics) return mGraphics.get();
  if (!CreateGraphicsFunction) return nullptr;
  mGraphics.reset(CreateGraphicsFunction());
  if (!mGraphics) return nullptr;
  if (LayoutFunction) LayoutFunction(mGraphics.get());
  PushAllParamsToEditor();
  OnEditorOpened();
  return mGraphics.get();
}

void IGEditorDelegate::CloseEditor()
{
  if (!mGraphics) return;
  mGraphics->ReleaseMouseCapture();
  mLastDrawScale = mGraphics->GetDrawScale();
  OnEditorClosed();
  mGraphics.reset();
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  const IParam* param = GetParam(paramIdx);
  if (!mGraphics || !param) return;
  const double v = normalized ? value : param->NormalizeValue(value);
  for (int i = 0; i < mGraphics->ControlCount(); ++i)
  {
    IControl* control = mGraphics->ControlAt(i);
    for (int vi = 0; vi < control->NVals(); ++vi)
      if (control->GetParamIdx(vi) == paramIdx) control->SetValueFromDelegate(v, vi);
  }
}

void IGEditorDelegate::PushAllParamsToEditor()
{
  for (int i = 0; i < NParams(); ++i) SendParameterValueFromDelegate(i, GetParam(i)->GetNormalized(), true);
}

} // namespace iplug::igraphics
