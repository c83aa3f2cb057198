/*
 * Arithmetic and drawing that the parameter controls share. Drag and wheel work on normalised 0..1
 * values; the wheel snaps stepped parameters in their real units before converting back.
 */
#include "controls/kv_control_helpers.h"

#include "framework/core/iparam.h"
#include "framework/graphics/control_bases.h"
#include "framework/graphics/ig_editor_delegate.h"

#include <algorithm>
#include <cmath>

namespace kv
{

double DragValue(const iplug::IParam* param, double& dragStart, float dY, const IRect& area, double gearing,
                 const IMouseModifiers& mod)
{
  const double g = gearing * (mod.S ? 10.0 : 1.0);
  // area.T − area.B is minus the height, so an upward drag (negative dY) raises the value. For
  // example, height 100, gearing 1 and dY −10 give +0.1. A zero-height area gives a non-finite
  // travel, which is skipped.
  const double travel = double(dY) / double(area.T - area.B) / g;
  if (std::isfinite(travel)) dragStart = std::clamp(dragStart + travel, 0.0, 1.0);
  // dragStart keeps the unsnapped sum, so small moves accumulate even on a coarse step grid.
  return iplug::igraphics::SnapNormalizedToStep(param, dragStart);
}

double WheelValue(const iplug::IParam* param, double value, const IMouseModifiers& mod, float delta,
                  double roundingFactor)
{
  // Control wins over Shift when both are held.
  const double step = mod.C ? 0.1 : mod.S ? 0.001 : 0.01;
  // Continuous parameters add delta × step without clamping. A zero delta on a stepped parameter
  // returns the value unchanged.
  if (!iplug::igraphics::ParamIsStepped(param) || delta == 0.f) return value + double(delta) * step;

  const double min = param->GetMin();
  const double max = param->GetMax();
  const double range = max - min;
  // One step in delta's sign, whatever its size. For example, min 0, max 10, step 1, value 0.3: 3
  // + 1 = 4, giving 0.4.
  double t = min + value * range + std::copysign(param->GetStep(), double(delta));
  t = std::clamp(t, min, max);
  // With a factor of 1000 this rounds the real value to 0.001, so repeated steps do not gather
  // floating-point drift.
  t = std::round(t * roundingFactor) / roundingFactor;
  return (t - min) / range;
}

double StepGridFactor(const iplug::IParam* param)
{
  // 10 to the power log10(1/step) is 1/step, so a step of 0.01 gives 100.
  return std::pow(10.0, std::log10(1.0 / param->GetStep()));
}

std::string ValueText(const iplug::IParam* param, double normalized, bool withLabel)
{
  if (!param) return {};
  std::string text = param->GetDisplay(param->FromNormalized(normalized));
  if (withLabel && !param->GetLabel().empty()) text += " " + param->GetLabel();
  return text;
}

iplug::igraphics::ITextStyle ValueTextStyle(const iplug::igraphics::IControl& control)
{
  iplug::igraphics::ITextStyle style = control.GetTextStyle();
  if (control.IsInactive()) style.mFGColor.A /= 2;
  return style;
}

void DrawValueBox(iplug::igraphics::IGraphics& g, const iplug::igraphics::IControl& control, const IRect& box,
                  const IColor& backColor, const std::string& text)
{
  g.FillRectangle(backColor, box);
  if (!text.empty()) g.RenderText(ValueTextStyle(control), text.c_str(), box);
}

void SayThereIsNoDataFolder(iplug::igraphics::IGraphics& g, const char* what)
{
  const std::string text =
      std::string("\"") + what +
      "\" needs the plug-in's data folder, and there is none: no home folder is known (HOME is not "
      "set and the user database has no entry for this user).\nSet HOME or XDG_DATA_HOME to an "
      "absolute folder and load the plug-in again.";
  g.ShowMessageDialog(text.c_str(), "No data folder", iplug::igraphics::kMB_OK);
}

void SendCommand(const iplug::igraphics::IControl& control, int command)
{
  if (command == -1) return;
  // The command reaches the plug-in as a parameter change from the UI source; without a delegate
  // nothing is sent.
  if (iplug::igraphics::IGEditorDelegate* dlg = control.GetDelegate())
    dlg->OnParamChange(command, iplug::kSourceUI, -1);
}

} // namespace kv
