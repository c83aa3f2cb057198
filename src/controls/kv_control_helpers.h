#pragma once

// What the maker's parameter controls share: the drag and wheel arithmetic, the value text and the
// value box.

#include "framework/graphics/icontrol.h"
#include "framework/graphics/igraphics.h"

#include <string>

namespace kv
{

using iplug::igraphics::IColor;
using iplug::igraphics::IMouseModifiers;
using iplug::igraphics::IRect;

/** Relative vertical drag: dragStart moves by dY over the area's height per gearing (10 times finer
    with Shift) and keeps the unsnapped sum; the result is snapped down to a stepped parameter's
    grid. */
double DragValue(const iplug::IParam* param, double& dragStart, float dY, const IRect& area, double gearing,
                 const IMouseModifiers& mod);

/** One wheel event: 0.01 of the range per unit of delta (0.001 with Shift, 0.1 with Control), or
    one parameter step per event on a stepped parameter, its real value rounded to a multiple of
    1 / roundingFactor. The result may leave 0..1; MarkDirty clamps it. */
double WheelValue(const iplug::IParam* param, double value, const IMouseModifiers& mod, float delta,
                  double roundingFactor);

/** Rounding of wheel steps to the parameter's own step grid. */
double StepGridFactor(const iplug::IParam* param);

/** The parameter's display text of a normalised value, with " " and its unit when asked. */
std::string ValueText(const iplug::IParam* param, double normalized, bool withLabel);

/** The control's text style, its colour at half alpha while the control is inactive. */
iplug::igraphics::ITextStyle ValueTextStyle(const iplug::igraphics::IControl& control);

/** The value box: filled with its colour, then the text in it (when there is one). */
void DrawValueBox(iplug::igraphics::IGraphics& g, const iplug::igraphics::IControl& control, const IRect& box,
                  const IColor& backColor, const std::string& text);

/**
 * Says in a message over the editor that an entry (named by `what`, e.g. "Save as default") needs
 * the plug-in's data folder, which it does not have because no home folder is known.
 */
void SayThereIsNoDataFolder(iplug::igraphics::IGraphics& g, const char* what);

/** The text a menu shows where the user presets would be when there is no data folder. */
inline constexpr const char* kNoDataFolderUserPresets = "User presets: no data folder";

/** Sends a command to the plug-in; -1 sends nothing. */
void SendCommand(const iplug::igraphics::IControl& control, int command);

} // namespace kv
