#pragma once

#include "canvas.h"
#include "text.h"

namespace ferrolun2::art
{

/** Colours of one knob cap and its pointer. */
struct KnobLook
{
  Colour capTop;
  Colour capBottom;
  Colour pointer;
};

/** A knob turning from -135 to +135 degrees over 101 frames. */
FrameStrip DrawKnob(const KnobLook& look);
FrameStrip DrawFaderCap();
FrameStrip DrawFaderTrack();

/** An indicator light going from dark (frame 0) to fully lit (frame 100). */
FrameStrip DrawLed(Colour lit);

enum class NeedleKind
{
  Level,
  Hold,
  Noise
};
/** Needle frames on transparent ground, sweeping the meter scale over 51 frames. */
FrameStrip DrawNeedle(NeedleKind kind);
/** Glass over a meter window; `mirrored` puts the reflection on the other side, `off` dims the meter. */
FrameStrip DrawGlass(bool mirrored, bool off);

/** Latching push button (off, on) with its indicator light. */
FrameStrip DrawPushButton(Colour capTop, Colour capBottom, Colour light);
FrameStrip DrawLinkSwitch();
FrameStrip DrawPowerSwitch();

FrameStrip DrawAutomationModes(const Fonts& fonts);
FrameStrip DrawSideChainModes(const Fonts& fonts);
FrameStrip DrawFilterModes(const Fonts& fonts);
FrameStrip DrawMeterModeSwitch(const Fonts& fonts);

/** Small icons: normal and hovered or pressed frame. */
FrameStrip DrawPluginMenuIcon();
FrameStrip DrawPresetStepIcon(bool next);
FrameStrip DrawUpdateIcon();
FrameStrip DrawResizeGrip();

FrameStrip DrawBackground(const Fonts& fonts);

} // namespace ferrolun2::art
