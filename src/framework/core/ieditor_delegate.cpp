#include "framework/core/ieditor_delegate.h"

namespace iplug
{

IEditorDelegate::IEditorDelegate(int nParams)
{
  mParams.reserve(size_t(nParams > 0 ? nParams : 0));
  for (int i = 0; i < nParams; ++i) mParams.push_back(std::make_unique<IParam>());
}

} // namespace iplug
