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

#include <cstdio>
#include <memory>
#include <vector>

using namespace iplug::igraphics;

namespace
{

constexpr int kWidth = ferrolun2::kEditorWidth;
constexpr int kHeight = ferrolun2::kEditorHeight;
constexpr int kFPS = 60;
constexpr double kGearing = 4.0;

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

} // namespace

// The two editor functions hold only the plug-in.
struct Ferrolun2::CreateGraphicsLambda
{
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
  CreateGraphicsFunction = CreateGraphicsLambda{this};
  LayoutFunction = LayoutLambda{this};
}

IGraphics* Ferrolun2::CreateEditorGraphics()
{
  // The framework owns the context it is handed.
  auto* graphics = new IGraphics(*this, kWidth, kHeight, kFPS, static_cast<float>(mGUIScale.Get()));
  // The artwork is decoded once for every editor of every instance in the process.
  graphics->SetResources(ferrolun2::EditorResources(), &BitmapCache::Library());
  return graphics;
}

void Ferrolun2::LayoutEditor(IGraphics* g)
{
  if (!g->HasDrawingContext())
  {
    SetHasUI(false);
    return;
  }
  if (g->ControlCount() > 0) return;

  g->RegisterFont("Roboto-Regular", "Roboto-Regular.ttf");
  g->RegisterFont("Verdana Normal", "verdana.ttf");
  g->RegisterFont("Verdana Bold", "verdanab.ttf");
  g->InstallTextEntry();
  if (!g->GetPopupMenuControl()) g->InstallPopupMenuControl(ITextStyle{}, IRect{});
  g->SetMultiTouchEnabled(false);
  g->SetMouseOverEnabled(true);

  for (const int param : {kGUIScale, kTooltips, kOnlineUpdateCheck, kAutomationGain_db})
    g->AddControl(std::make_unique<IVParameterControlHiddenKV>(param));

  {
    const IBitmapHandle bitmap = g->LoadBitmapResource("button_resize.png", 2);
    auto resizer = std::make_unique<IBCornerResizerControlKV>(
        IRect{0.f, 0.f, float(g->Width()), float(g->Height())}, float(bitmap.W()), bitmap);
    resizer->mScaleChangedCommand = kCmdGUIScaleFromResizer;
    resizer->mDoubleClickCommand = kCmdResetGUIScale;
    g->InstallCornerResizer(std::move(resizer));
  }
  const iplug::IParam& scale = *GetParam(kGUIScale);
  g->SetScaleLimits(static_cast<float>(std::min(scale.GetMin(), scale.GetMax())),
                    static_cast<float>(std::max(scale.GetMin(), scale.GetMax())));

  g->AddControl(std::make_unique<IBBitmapControlKV>(0, 0, g->LoadBitmapResource("background.png", 1)));

  // Adds a control, gives it its tooltip, and tells where it stands in the list.
  const auto add = [&](std::unique_ptr<IControl> control, const char* tooltip = nullptr, int tag = kNoTag)
  {
    g->AddControl(std::move(control), tag);
    const int index = g->ControlCount() - 1;
    if (tooltip) GetGraphics()->ControlAt(index)->SetTooltipText(tooltip);
    return index;
  };
  const auto knob = [&](int x, int y, int param, const char* bitmap)
  {
    return std::make_unique<IBKnobMultiControlKV>(x, y, param, g->LoadBitmapResource(bitmap, 101), kKnobStyle,
                                                  kValueBackColor, kGearing);
  };
  const auto rangeKnob = [&](int x, int y, int param, int lower, int upper)
  {
    auto control = std::make_unique<IBKnobMultiControlRangeKV>(
        x, y, param, g->LoadBitmapResource("knob_red_new.png", 101), kKnobStyle, kValueBackColor, kGearing);
    control->mRangeParamIdx = param;
    control->mLowerParamIdx = lower;
    control->mUpperParamIdx = upper;
    control->mMinDistance = 0.1;
    return control;
  };
  const auto toggle = [&](int x, int y, int param, const char* bitmap, int frames, bool show = true)
  { return std::make_unique<IBSwitchControlKV>(x, y, param, g->LoadBitmapResource(bitmap, frames), show); };
  const auto listMenu = [&](int x, int y, int param, const char* bitmap, int frames)
  {
    return std::make_unique<IBPopupMenuKV>(x, y, param, g->LoadBitmapResource(bitmap, frames), false, nullptr,
                                           false, false);
  };
  const auto fader = [&](float x, float y, int param)
  {
    return std::make_unique<IBSliderControlKV>(x, y, param, g->LoadBitmapResource("fader.png", 1),
                                               g->LoadBitmapResource("slidertrack.png", 1), kKnobStyle,
                                               kValueBackColor, kGearing);
  };
  const auto picture = [&](int x, int y, const char* bitmap, int frames)
  { return std::make_unique<IBBitmapControlKV>(x, y, g->LoadBitmapResource(bitmap, frames)); };
  const auto valueText = [&](float x, float y, float w, float h, int param) {
    return std::make_unique<IVParameterControlKV>(IRect{x, y, x + w, y + h}, param, kValueStyle, kGearing);
  };

  add(toggle(395, 178, kPower, "rideronoff.png", 2), "Power on/off");
  add(listMenu(454, 15, kGainAutomationMode, "automationonoff.png", 3), "Automation data off/write/read");
  add(listMenu(35, 40, kSideChainMode, "sidechain.png", 3), "Side chain off/follow/fix");
  add(toggle(195, 254, kLinkAR, "link.png", 2), "Link attack/release off/on");
  add(knob(128, 255, kAttack_ms, "knob_black_new.png"), "Attack");
  mReleaseKnobIndex = add(knob(220, 255, kRelease_ms, "knob_black_new.png"), "Release");
  mAutoReleaseSwitchIndex = add(toggle(293, 255, kAutoRel, "button.png", 2), "Auto release off/on");
  add(fader(25.f, 80.f, kTargetLevel_db), "Target level");
  add(fader(529.f, 80.f, kOutputGain_db), "Output gain");
  add(knob(343, 381, kNoiseLevel_db, "knob_white_new.png"), "Noise level");
  add(toggle(410, 254, kLinkMinMax, "link.png", 2), "Link min/max");
  add(rangeKnob(343, 255, kMinGain_db, -1, kMaxGain_db), "Minimum gain reduction");
  add(rangeKnob(435, 255, kMaxGain_db, kMinGain_db, -1), "Maximum gain reduction");
  add(knob(435, 381, kIdleGain_db, "knob_white_new.png"), "Idle gain");
  add(toggle(293, 409, kPreDelay, "button.png", 2), "Pre-delay off/on");
  add(listMenu(174, 346, kPreFilter, "filter_modes.png", 10), "Pre-filter menue");
  mLowCutKnobIndex = add(knob(128, 381, kLC_hz, "knob_grey_new.png"), "LC frequency");
  mHighCutKnobIndex = add(knob(220, 381, kHC_hz, "knob_grey_new.png"), "HC frequency");
  add(toggle(293, 364, kFilterFocus, "button_grey_led.png", 2), "Filter focus off/on");
  add(toggle(258, 148, kVUMeterMode, "io.png", 2));
  add(valueText(118.f, 152.f, 40.f, 12.f, kTargetLevel_db));
  mNoiseNeedleIndex = add(picture(118, 57, "needle_level.png", 51));
  mPeakNeedleIndex = add(picture(118, 57, "needle_hold.png", 51));
  mLevelNeedleIndex = add(picture(118, 57, "needle.png", 51));
  mLeftGlassIndex = add(picture(115, 54, "meter_top_glass_L.png", 1));
  add(toggle(258, 148, kVUMeterMode, "io.png", 2, false), "Toggles in/out meter");
  mClipLedIndex = add(picture(202, 182, "led_clip.png", 101), "Lights if signal is above 0dB");
  mGainNeedleIndex = add(picture(318, 57, "needle.png", 51));
  add(valueText(310.f, 152.f, 40.f, 12.f, kMinGain_db));
  add(valueText(454.f, 152.f, 40.f, 12.f, kMaxGain_db));
  mRightGlassIndex = add(picture(315, 54, "meter_top_glass_R.png", 1));
  mRightGlassInactiveIndex = add(picture(315, 54, "meter_top_glass_inactive.png", 1));
  mIdleLedIndex = add(picture(351, 182, "led_idle.png", 101), "Lights if processor is idle");
  mRideLedIndex = add(picture(453, 182, "led_ride.png", 101), "Lights if processor is riding");
  {
    const IRect menuArea{226.f, 14.f, 405.f, 37.f};
    const IBitmapHandle previous = g->LoadBitmapResource("button_previous.png", 2);
    const IBitmapHandle next = g->LoadBitmapResource("button_next.png", 2);
    const IRect bounds =
        menuArea.Union(FrameBoundsAt(405.f, 14.f, previous)).Union(FrameBoundsAt(428.f, 14.f, next));
    add(std::make_unique<IBPresetMenuKV>(this, bounds, menuArea, IRect{230.f, 14.f, 384.f, 37.f},
                                         kPresetStyle, 405, 14, previous, 428, 14, next, kCmdLoadPreset,
                                         kCmdSavePreset, kCmdSaveAsDefault, kCmdRescanUserPresets, -1, -1,
                                         &mPresetLists, mDataFolder, "kvp", "kvp", 18, true, false),
        "Preset menu", kPresetMenuTag);
  }
  {
    char changelog[1025];
    std::snprintf(changelog, sizeof changelog, ferrolun2::kChangelogAddress, ferrolun2::kProductWord);
    std::vector<iplug::IParam*> menuParams;
    for (const auto& param : mMenuParams) menuParams.push_back(param.get());
    add(std::make_unique<IBInfoMenuKV>(this, 198, 14, g->LoadBitmapResource("pluginmenu.png", 2),
                                       kCmdShowAbout, kCmdCheckForUpdate, mDataFolder, "", changelog,
                                       kTooltips, -1, -1, -1, kCmdResetGUIScale, kCmdSetMinGUIScale,
                                       std::vector<int>{}, std::vector<int>{}, std::vector<std::string>{},
                                       std::move(menuParams), mMenuParamsFirstCommand),
        "Plugin info and options", kInfoMenuTag);
  }
  add(std::make_unique<IBUpdateControlKV>(186, 13, g->LoadBitmapResource("iconupdateavailable.png", 2),
                                          kCmdCheckForUpdate));

  mLayoutDone = true;
  UpdateUIState();
}
