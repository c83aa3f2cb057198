#include "framework/graphics/ig_editor_delegate.h"

#include "framework/graphics/bitmap_cache.h"
#include "framework/graphics/igraphics.h"

#include <atomic>

namespace iplug::igraphics
{

namespace
{

/** Editor delegates alive in the process: plug-in instances of this library. */
std::atomic<int>& LiveDelegates()
{
  static std::atomic<int> count{0};
  return count;
}

} // namespace

IGEditorDelegate::IGEditorDelegate(int nParams) : IEditorDelegate(nParams)
{
  LiveDelegates().fetch_add(1, std::memory_order_relaxed);
}

IGEditorDelegate::~IGEditorDelegate()
{
  // The derived plug-in is gone by now: the context goes without calling back into it.
  mGraphics.reset();
  // No instance is left to open an editor soon: the library's artwork goes now, not after a delay.
  if (LiveDelegates().fetch_sub(1, std::memory_order_acq_rel) == 1) BitmapCache::Library().ReleaseUnheld();
}

IGraphics* IGEditorDelegate::OpenEditor()
{
  if (mGraphics) return mGraphics.get();
  if (!CreateGraphicsFunction) return nullptr;
  mGraphics.reset(CreateGraphicsFunction());
  if (!mGraphics) return nullptr;
  mEditorThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  mShownValues.assign(size_t(NParams()), -1.0);
  mEditorOpen.store(true, std::memory_order_release);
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
  mEditorOpen.store(false, std::memory_order_release);
  mGraphics.reset();
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  const IParam* param = GetParam(paramIdx);
  if (!param || !OnEditorThread() || !mGraphics) return;
  const double v = normalized ? value : param->NormalizeValue(value);
  mShownValues[size_t(paramIdx)] = v;
  for (int i = 0; i < mGraphics->ControlCount(); ++i)
  {
    IControl* control = mGraphics->ControlAt(i);
    for (int vi = 0; vi < control->NVals(); ++vi)
      if (control->GetParamIdx(vi) == paramIdx) control->SetValueFromDelegate(v, vi);
  }
}

void IGEditorDelegate::SyncParamsToEditor()
{
  if (!OnEditorThread()) return;
  for (int i = 0; i < NParams(); ++i)
    if (const double v = GetParam(i)->GetNormalized(); v != mShownValues[size_t(i)])
      SendParameterValueFromDelegate(i, v, true);
}

void IGEditorDelegate::PushAllParamsToEditor()
{
  for (int i = 0; i < NParams(); ++i) SendParameterValueFromDelegate(i, GetParam(i)->GetNormalized(), true);
}

} // namespace iplug::igraphics
