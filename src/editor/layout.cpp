// The editor: its graphics context and the panel of controls, laid out once per context.
#include "plugin/ferrolun2.h"

#include "controls/ib_bitmap_control_kv.h"
#include "controls/ib_corner_resizer_control_kv.h"
#include "controls/ib_info_menu_kv.h"
#include "controls/ib_knob_multi_control_kv.h"
#include "controls/ib_popup_menu_kv.h"
#include "controls/ib_preset_menu_kv.h"
#include "controls/ib_slider_control_kv.h"
#include "controls/ib_switch_control_kv.h"
#include "controls/ib_update_control_kv.h"
#include "controls/iv_parameter_control_kv.h"
#include "framework/core/module_handle.h"
#include "framework/graphics/igraphics.h"
#include "resources/editor_resources.h"
#include "resources/panel_layout.h"

#include <cstdio>
#include <memory>
#include <vector>

using namespace iplug::igraphics;
namespace art = ferrolun2::art;

namespace
{

constexpr int kWidth = ferrolun2::kEditorWidth;
constexpr int kHeight = ferrolun2::kEditorHeight;
// The context is created at kWidth by kHeight and the background is placed at 0,0, so the panel
// artwork must have exactly this size; the build fails if the two drift apart.
static_assert(kWidth == art::kPanelWidth && kHeight == art::kPanelHeight);
// Handed to every new graphics context together with the size and the current GUI scale.
constexpr int kFPS = 60;
// The same gearing is passed to every knob, fader and value readout below.
constexpr double kGearing = 4.0;

// Every style uses the face registered as "Verdana Bold" in LayoutEditor, so the two names must
// match; text entry is drawn black on white.
ITextStyle Style(float size, IColor color, EAlign align)
{
  ITextStyle style;
  style.mSize = size;
  style.mFGColor = color;
  style.mFont = "Verdana Bold";
  style.mAlign = align;
  style.mVAlign = EVAlign::Middle;
  style.mAngle = 0.f;
  style.mTextEntryBGColor = IColor(255, 255, 255, 255);
  style.mTextEntryFGColor = IColor(255, 0, 0, 0);
  return style;
}

const ITextStyle kKnobStyle = Style(14.f, IColor(255, 193, 193, 193), EAlign::Center);
const ITextStyle kValueStyle = Style(12.f, IColor(255, 153, 153, 153), EAlign::Far);
const ITextStyle kPresetStyle = Style(16.f, IColor(255, 159, 160, 161), EAlign::Center);
constexpr IColor kValueBackColor(191, 36, 36, 36);

// Converts two corner spots into left, top, right, bottom; spots (10, 20) and (110, 40) give a box
// 100 wide and 20 high.
IRect Area(art::Spot leftTop, art::Spot rightBottom)
{
  return IRect{float(leftTop.x), float(leftTop.y), float(rightBottom.x), float(rightBottom.y)};
}

} // namespace

// The two editor functions hold only the plug-in.
struct Ferrolun2::CreateGraphicsLambda
{
  // Only the plug-in pointer is stored, so the plug-in must outlive the stored function.
  Ferrolun2* plugin;
  IGraphics* operator()() const { return plugin->CreateEditorGraphics(); }
};

struct Ferrolun2::LayoutLambda
{
  Ferrolun2* plugin;
  void operator()(IGraphics* graphics) const { plugin->LayoutEditor(graphics); }
};

void Ferrolun2::SetEditorFunctions()
{
  // The framework calls the first function to get a context and then hands that context to the
  // second, which is how CreateEditorGraphics and LayoutEditor are reached.
  CreateGraphicsFunction = CreateGraphicsLambda{this};
  LayoutFunction = LayoutLambda{this};
}

// The context opens at the GUI scale parameter's current value; the corner resizer installed in
// LayoutEditor changes it afterwards within the parameter's range.
IGraphics* Ferrolun2::CreateEditorGraphics()
{
  // The framework owns the context it is handed.
  auto* graphics = new IGraphics(*this, kWidth, kHeight, kFPS, static_cast<float>(mGUIScale.Get()));
  // The artwork and the font faces are shared by every editor of every instance in the process; the
  // artwork is decoded again after it was let go while no editor was open.
  graphics->SetResources(ferrolun2::EditorResources(), &BitmapCache::Library(), &FontFaces::Library());
  return graphics;
}

void Ferrolun2::LayoutEditor(IGraphics* g)
{
  // Without a drawing context the plug-in reports that it has no UI, and no control is added.
  if (!g->HasDrawingContext())
  {
    SetHasUI(false);
    return;
  }
  // A context that already holds controls is left alone, so a second call neither duplicates
  // controls nor shifts the indices stored below.
  if (g->ControlCount() > 0) return;

  // The fonts are registered before any control that uses them is created.
  g->RegisterFont("Roboto-Regular", "Roboto-Regular.ttf");
  g->RegisterFont("Verdana Normal", "verdana.ttf");
  g->RegisterFont("Verdana Bold", "verdanab.ttf");
  g->InstallTextEntry();
  // An existing popup menu control is kept; one is installed only when the context has none.
  if (!g->GetPopupMenuControl()) g->InstallPopupMenuControl(ITextStyle{}, IRect{});
  g->SetMultiTouchEnabled(false);
  g->SetMouseOverEnabled(true);

  // These take the first control slots, ahead of the background, so every index handed out by add
  // counts them.
  for (const int param : {kGUIScale, kTooltips, kOnlineUpdateCheck, kAutomationGain_db})
    g->AddControl(std::make_unique<IVParameterControlHiddenKV>(param));

  {
    // The resizer covers the whole editor; its size argument is the width of the two-frame button
    // bitmap, and it sends a command when the scale changes and another when double-clicked.
    const IBitmapHandle bitmap = g->LoadBitmapResource("button_resize.png", 2);
    auto resizer = std::make_unique<IBCornerResizerControlKV>(
        IRect{0.f, 0.f, float(g->Width()), float(g->Height())}, float(bitmap.W()), bitmap);
    resizer->mScaleChangedCommand = kCmdGUIScaleFromResizer;
    resizer->mDoubleClickCommand = kCmdResetGUIScale;
    g->InstallCornerResizer(std::move(resizer));
  }
  // The limits are ordered with min and max, so a parameter whose minimum exceeds its maximum
  // still gives a valid range: 2 and 0.5 become 0.5 to 2.
  const iplug::IParam& scale = *GetParam(kGUIScale);
  g->SetScaleLimits(static_cast<float>(std::min(scale.GetMin(), scale.GetMax())),
                    static_cast<float>(std::max(scale.GetMin(), scale.GetMax())));

  // The background goes in before every visible control, so the later ones are drawn over it.
  g->AddControl(std::make_unique<IBBitmapControlKV>(0, 0, g->LoadBitmapResource("background.png", 1)));

  // Adds a control, gives it its tooltip, and tells where it stands in the list.
  const auto add = [&](std::unique_ptr<IControl> control, const char* tooltip = nullptr, int tag = kNoTag)
  {
    g->AddControl(std::move(control), tag);
    // The index is the last slot right after adding, which holds only because AddControl appends;
    // every stored index below relies on that.
    const int index = g->ControlCount() - 1;
    if (tooltip) GetGraphics()->ControlAt(index)->SetTooltipText(tooltip);
    return index;
  };
  // The controls take their places in whole editor units.
  const auto knob = [&](art::Spot at, int param, const char* bitmap)
  {
    // Knob strips have 101 frames, and positions are cut to whole units.
    return std::make_unique<IBKnobMultiControlKV>(int(at.x), int(at.y), param,
                                                  g->LoadBitmapResource(bitmap, 101), kKnobStyle,
                                                  kValueBackColor, kGearing);
  };
  const auto rangeKnob = [&](art::Spot at, int param, int lower, int upper)
  {
    // Each gain knob names the other as its bound through the parameter indices: the minimum knob
    // has no lower bound (-1) and the maximum knob as upper, and the maximum knob the reverse.
    auto control = std::make_unique<IBKnobMultiControlRangeKV>(int(at.x), int(at.y), param,
                                                               g->LoadBitmapResource("knob_red_new.png", 101),
                                                               kKnobStyle, kValueBackColor, kGearing);
    control->mRangeParamIdx = param;
    control->mLowerParamIdx = lower;
    control->mUpperParamIdx = upper;
    control->mMinDistance = 0.1;
    return control;
  };
  // The show flag is false only for the second meter mode switch.
  const auto toggle = [&](art::Spot at, int param, const char* bitmap, int frames, bool show = true)
  {
    return std::make_unique<IBSwitchControlKV>(int(at.x), int(at.y), param,
                                               g->LoadBitmapResource(bitmap, frames), show);
  };
  const auto listMenu = [&](art::Spot at, int param, const char* bitmap, int frames)
  {
    return std::make_unique<IBPopupMenuKV>(int(at.x), int(at.y), param, g->LoadBitmapResource(bitmap, frames),
                                           false, nullptr, false, false);
  };
  // Unlike the other controls, the fader takes its position as floats and needs both a handle
  // bitmap and a track bitmap.
  const auto fader = [&](art::Spot at, int param)
  {
    return std::make_unique<IBSliderControlKV>(
        float(at.x), float(at.y), param, g->LoadBitmapResource("fader.png", 1),
        g->LoadBitmapResource("slidertrack.png", 1), kKnobStyle, kValueBackColor, kGearing);
  };
  const auto picture = [&](art::Spot at, const char* bitmap, int frames) {
    return std::make_unique<IBBitmapControlKV>(int(at.x), int(at.y), g->LoadBitmapResource(bitmap, frames));
  };
  const auto valueText = [&](art::Spot at, int param)
  {
    // Every readout box has the same fixed size, measured from its spot.
    const IRect box{float(at.x), float(at.y), float(at.x + art::kReadoutWidth),
                    float(at.y + art::kReadoutHeight)};
    return std::make_unique<IVParameterControlKV>(box, param, kValueStyle, kGearing);
  };

  add(toggle(art::kPowerSwitch, kPower, "rideronoff.png", 2), "Power on/off");
  add(listMenu(art::kAutomationMenu, kGainAutomationMode, "automationonoff.png", 3),
      "Automation data off/write/read");
  add(listMenu(art::kSideChainMenu, kSideChainMode, "sidechain.png", 3), "Side chain off/follow/fix");
  add(toggle(art::kLinkAttackRelease, kLinkAR, "link.png", 2), "Link attack/release off/on");
  add(knob(art::kAttackKnob, kAttack_ms, "knob_black_new.png"), "Attack");
  // UpdateUIState makes the release knob and the auto release switch inactive in the bass
  // pre-filter mode, so their indices are kept.
  mReleaseKnobIndex = add(knob(art::kReleaseKnob, kRelease_ms, "knob_black_new.png"), "Release");
  mAutoReleaseSwitchIndex =
      add(toggle(art::kAutoReleaseButton, kAutoRel, "button.png", 2), "Auto release off/on");
  add(fader(art::kTargetFader, kTargetLevel_db), "Target level");
  add(fader(art::kOutputFader, kOutputGain_db), "Output gain");
  add(knob(art::kNoiseKnob, kNoiseLevel_db, "knob_white_new.png"), "Noise level");
  add(toggle(art::kLinkMinMax, kLinkMinMax, "link.png", 2), "Link min/max");
  add(rangeKnob(art::kMinGainKnob, kMinGain_db, -1, kMaxGain_db), "Minimum gain reduction");
  add(rangeKnob(art::kMaxGainKnob, kMaxGain_db, kMinGain_db, -1), "Maximum gain reduction");
  add(knob(art::kIdleKnob, kIdleGain_db, "knob_white_new.png"), "Idle gain");
  add(toggle(art::kPreDelayButton, kPreDelay, "button.png", 2), "Pre-delay off/on");
  add(listMenu(art::kFilterMenu, kPreFilter, "filter_modes.png", 10), "Pre-filter menue");
  // These knobs are made inactive unless the pre-filter mode includes their cut.
  mLowCutKnobIndex = add(knob(art::kLowCutKnob, kLC_hz, "knob_grey_new.png"), "LC frequency");
  mHighCutKnobIndex = add(knob(art::kHighCutKnob, kHC_hz, "knob_grey_new.png"), "HC frequency");
  add(toggle(art::kFocusButton, kFilterFocus, "button_grey_led.png", 2), "Filter focus off/on");
  // The meter mode switch is added twice on the same spot and parameter; the second copy, added
  // after the needles and left glass with show set to false, carries the tooltip.
  add(toggle(art::kMeterModeSwitch, kVUMeterMode, "io.png", 2));
  add(valueText(art::kTargetReadout, kTargetLevel_db));
  // The three left needles share one spot and are drawn in this order, with the glass added after
  // them; UpdateMeters moves them by their indices, and the noise needle is hidden unless the
  // meter mode is 0.
  mNoiseNeedleIndex = add(picture(art::kLeftNeedles, "needle_level.png", 51));
  mPeakNeedleIndex = add(picture(art::kLeftNeedles, "needle_hold.png", 51));
  mLevelNeedleIndex = add(picture(art::kLeftNeedles, "needle.png", 51));
  mLeftGlassIndex = add(picture(art::kLeftGlass, "meter_top_glass_L.png", 1));
  add(toggle(art::kMeterModeSwitch, kVUMeterMode, "io.png", 2, false), "Toggles in/out meter");
  // UpdateMeters feeds this LED the clip indicator value.
  mClipLedIndex = add(picture(art::kClipLed, "led_clip.png", 101), "Lights if signal is above 0dB");
  mGainNeedleIndex = add(picture(art::kRightNeedles, "needle.png", 51));
  add(valueText(art::kMinGainReadout, kMinGain_db));
  add(valueText(art::kMaxGainReadout, kMaxGain_db));
  // Both glasses sit on one spot, and UpdateUIState hides one or the other by the power setting.
  mRightGlassIndex = add(picture(art::kRightGlass, "meter_top_glass_R.png", 1));
  mRightGlassInactiveIndex = add(picture(art::kRightGlass, "meter_top_glass_inactive.png", 1));
  // While power is on, the ride LED shows 1 minus the idle LED's value; both read 0 with power
  // off.
  mIdleLedIndex = add(picture(art::kIdleLed, "led_idle.png", 101), "Lights if processor is idle");
  mRideLedIndex = add(picture(art::kRideLed, "led_ride.png", 101), "Lights if processor is riding");
  {
    const art::Spot previousAt = art::kPreviousPreset, nextAt = art::kNextPreset;
    const IRect menuArea = Area(art::kPresetMenuLeftTop, {previousAt.x, art::kPresetNameRightBottom.y});
    const IBitmapHandle previous = g->LoadBitmapResource("button_previous.png", 2);
    const IBitmapHandle next = g->LoadBitmapResource("button_next.png", 2);
    // The preset control's bounds are the union of the menu area and both button frames, so one
    // control covers the whole strip; the menu area runs from its left-top to the previous
    // button's x and the name's bottom.
    const IRect bounds = menuArea.Union(FrameBoundsAt(float(previousAt.x), float(previousAt.y), previous))
                             .Union(FrameBoundsAt(float(nextAt.x), float(nextAt.y), next));
    add(std::make_unique<IBPresetMenuKV>(
            this, bounds, menuArea, Area(art::kPresetNameLeftTop, art::kPresetNameRightBottom), kPresetStyle,
            int(previousAt.x), int(previousAt.y), previous, int(nextAt.x), int(nextAt.y), next,
            kCmdLoadPreset, kCmdSavePreset, kCmdSaveAsDefault, kCmdRescanUserPresets, -1, -1, &mPresetLists,
            mDataFolder, "kvp", "kvp", 18, true, false),
        "Preset menu", kPresetMenuTag);
  }
  {
    char changelog[1025];
    // snprintf cuts anything longer than the buffer and always ends the text with a null.
    std::snprintf(changelog, sizeof changelog, ferrolun2::kChangelogAddress, ferrolun2::kProductWord);
    std::vector<iplug::IParam*> menuParams;
    // The menu gets raw pointers; mMenuParams keeps owning the parameters.
    for (const auto& param : mMenuParams) menuParams.push_back(param.get());
    add(std::make_unique<IBInfoMenuKV>(
            this, int(art::kPluginMenu.x), int(art::kPluginMenu.y),
            g->LoadBitmapResource("pluginmenu.png", 2), kCmdShowAbout, kCmdCheckForUpdate, mDataFolder, "",
            changelog, kTooltips, -1, -1, -1, kCmdResetGUIScale, kCmdSetMinGUIScale, std::vector<int>{},
            std::vector<int>{}, std::vector<std::string>{}, std::move(menuParams), mMenuParamsFirstCommand),
        "Plugin info and options", kInfoMenuTag);
  }
  add(std::make_unique<IBUpdateControlKV>(int(art::kUpdateIcon.x), int(art::kUpdateIcon.y),
                                          g->LoadBitmapResource("iconupdateavailable.png", 2),
                                          kCmdCheckForUpdate));

  // UpdateUIState returns early until this flag is set, so it is set last, once every index is
  // known, and the state is then applied at once.
  mLayoutDone = true;
  UpdateUIState();
}
