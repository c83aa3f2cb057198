#pragma once

namespace ferrolun2::art
{

/** Where the editor places its controls (editor units): the artwork decorates the panel around them. */
struct Spot
{
  double x, y;
};

inline constexpr double kPanelWidth = 626;
inline constexpr double kPanelHeight = 504;

inline constexpr double kKnobSize = 62;
inline constexpr Spot kAttackKnob{128, 255};
inline constexpr Spot kReleaseKnob{220, 255};
inline constexpr Spot kMinGainKnob{343, 255};
inline constexpr Spot kMaxGainKnob{435, 255};
inline constexpr Spot kLowCutKnob{128, 381};
inline constexpr Spot kHighCutKnob{220, 381};
inline constexpr Spot kNoiseKnob{343, 381};
inline constexpr Spot kIdleKnob{435, 381};

inline constexpr double kLinkSize = 20;
inline constexpr Spot kLinkAttackRelease{195, 254};
inline constexpr Spot kLinkMinMax{410, 254};

inline constexpr double kButtonWidth = 28, kButtonHeight = 38;
inline constexpr Spot kAutoReleaseButton{293, 255};
inline constexpr Spot kFocusButton{293, 364};
inline constexpr Spot kPreDelayButton{293, 409};

inline constexpr double kFaderWidth = 70, kFaderTrackHeight = 382, kFaderCapHeight = 78;
inline constexpr Spot kTargetFader{25, 80};
inline constexpr Spot kOutputFader{529, 80};

inline constexpr Spot kPowerSwitch{395, 178};
inline constexpr Spot kAutomationMenu{454, 15};
inline constexpr Spot kSideChainMenu{35, 40};
inline constexpr Spot kFilterMenu{174, 346};
inline constexpr Spot kMeterModeSwitch{258, 148};

inline constexpr double kNeedleWidth = 188, kNeedleHeight = 116;
inline constexpr Spot kLeftNeedles{118, 57};
inline constexpr Spot kRightNeedles{318, 57};
inline constexpr double kGlassWidth = 194, kGlassHeight = 122;
inline constexpr Spot kLeftGlass{115, 54};
inline constexpr Spot kRightGlass{315, 54};

inline constexpr double kLedSize = 20;
inline constexpr Spot kClipLed{202, 182};
inline constexpr Spot kIdleLed{351, 182};
inline constexpr Spot kRideLed{453, 182};

/** Value read-outs drawn by the editor as text: (x, y) and their size. */
inline constexpr double kReadoutWidth = 40, kReadoutHeight = 12;
inline constexpr Spot kTargetReadout{118, 152};
inline constexpr Spot kMinGainReadout{310, 152};
inline constexpr Spot kMaxGainReadout{454, 152};

/** Top bar: update icon, plug-in menu, preset name with its two buttons. */
inline constexpr Spot kUpdateIcon{186, 13};
inline constexpr Spot kPluginMenu{198, 14};
/** The preset menu's area starts left of the drawn name box and ends at the previous button. */
inline constexpr Spot kPresetMenuLeftTop{226, 14};
inline constexpr Spot kPresetNameLeftTop{230, 14};
inline constexpr Spot kPresetNameRightBottom{384, 37};
inline constexpr Spot kPreviousPreset{405, 14};
inline constexpr Spot kNextPreset{428, 14};

inline constexpr double kResizerSize = 16;

} // namespace ferrolun2::art
