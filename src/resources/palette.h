/*
 * Named colours shared by the artwork, each built with the constexpr Hex so they can sit inside
 * constexpr styles such as the TextStyle constants in panel_art.
 */
#pragma once

#include "canvas.h"

namespace ferrolun2::art::palette
{

// Dark anodised panel with warm amber accents and backlit ivory meter faces.
inline constexpr Colour kPanelTop = Hex(0x34373c);
inline constexpr Colour kPanelBottom = Hex(0x24262a);
inline constexpr Colour kWell = Hex(0x1d1f22);
// Translucent overlays, and Well paints kEdgeLight as the light rim that shows along its lower
// edge.
inline constexpr Colour kEdgeLight = Hex(0xffffff, 0.09);
inline constexpr Colour kEdgeDark = Hex(0x000000, 0.55);

inline constexpr Colour kLabel = Hex(0xd4d6da);
inline constexpr Colour kLabelDim = Hex(0x8c9096);
inline constexpr Colour kAccent = Hex(0xf0a93a);

inline constexpr Colour kDisplay = Hex(0x0e0f10);
inline constexpr Colour kDisplayText = Hex(0xf3b24a);
inline constexpr Colour kDisplayTextDim = Hex(0x4a3c28);

// The two ends of the face's radial backlight gradient in FaceGround, with kFaceInk and kFaceRed
// drawing the scale marks and labels on top.
inline constexpr Colour kFaceLight = Hex(0xfbf0d2);
inline constexpr Colour kFaceDark = Hex(0xe2cc96);
inline constexpr Colour kFaceInk = Hex(0x1b1a17);
inline constexpr Colour kFaceRed = Hex(0xc42a22);

inline constexpr Colour kLedRed = Hex(0xff3b2f);
inline constexpr Colour kLedAmber = Hex(0xffb31f);
inline constexpr Colour kLedGreen = Hex(0x43e060);

inline constexpr Colour kMetalLight = Hex(0xc9ccd0);
inline constexpr Colour kMetalDark = Hex(0x5b5f65);

} // namespace ferrolun2::art::palette
