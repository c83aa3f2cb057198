#pragma once

#include "framework/core/iparam.h"

#include <memory>
#include <vector>

namespace iplug
{

/** Where a parameter change came from. */
enum ParamSource
{
  kSourceReset = 0,
  kSourceHost = 1,
  kSourcePreset = 2,
  kSourceUI = 3,
  kSourceEditorDelegate = 4,
  kSourceRecompile = 5,
  kSourceUnknown = 6,
};

/** The side of the plug-in that owns the parameters and hears about their changes. */
class IEditorDelegate
{
public:
  explicit IEditorDelegate(int nParams);
  virtual ~IEditorDelegate() = default;
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  int NParams() const { return static_cast<int>(mParams.size()); }
  IParam* GetParam(int index)
  {
    return index >= 0 && index < NParams() ? mParams[size_t(index)].get() : nullptr;
  }
  const IParam* GetParam(int index) const
  {
    return index >= 0 && index < NParams() ? mParams[size_t(index)].get() : nullptr;
  }

  /** Called after a parameter took a new value, or with a command index from the editor. */
  virtual void OnParamChange(int /*paramIdx*/, ParamSource /*source*/, int /*sampleOffset*/) {}

  /** An editor control set a parameter: it takes the value and the plug-in hears of it (kSourceUI). */
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue);
  /** Start and end of a user's gesture on a parameter (a drag); formats tell the host. */
  virtual void BeginInformHostOfParamChangeFromUI(int /*paramIdx*/) {}
  virtual void EndInformHostOfParamChangeFromUI(int /*paramIdx*/) {}
  /**
   * After the values of all parameters were set at once (a state or preset recall): OnParamChange
   * and then OnParamChangeInEditor for every parameter, in index order.
   */
  void OnAllParamsChanged(ParamSource source);
  /** A parameter changed that the editor's controls must show. */
  virtual void OnParamChangeInEditor(int paramIdx, ParamSource source);

  /** Shows a parameter's value on the editor's controls bound to it; without an editor, nothing. */
  virtual void PushParamValueToEditor(int /*paramIdx*/, double /*value*/, bool /*normalized*/) {}
  virtual void OnEditorOpened() {}
  virtual void OnEditorClosed() {}

private:
  std::vector<std::unique_ptr<IParam>> mParams;
};

} // namespace iplug
