// Puts the generated bitmaps together the way the editor places them, for looking at the artwork.
// Usage: artwork_preview <artwork folder> <Roboto-Regular.ttf> <verdana.ttf> <verdanab.ttf> <on.png>
// <off.png>

#include "canvas.h"
#include "panel_layout.h"
#include "text.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace
{

using namespace ferrolun2::art;

// Paints single frames of the generated strips onto one cairo context. Each PNG is loaded at most
// once and kept until the Composer is destroyed. A file that cannot be read is reported, left out
// of the picture, and clears ok().
class Composer
{
public:
  // The context is only borrowed; nothing here destroys it.
  Composer(std::string folder, cairo_t* cr) : mFolder(std::move(folder)), mCr(cr) {}

  bool ok() const { return mOk; }

  // Frame 1 + (frames - 1) x value, as the editor's bitmap controls choose it.
  void Put(const char* name, int frames, Spot at, double value)
  {
    cairo_surface_t* bitmap = Load(name);
    if (!bitmap) return;
    // For example, 101 frames at value 0.14 gives 1 + lround(14) = 15, and 3 frames at 0.5 gives 1
    // + lround(1) = 2.
    const int frame = 1 + static_cast<int>(std::lround((frames - 1) * value));
    // Frames are stacked top to bottom, so one frame's height is the surface height divided by the
    // frame count.
    const int h = cairo_image_surface_get_height(bitmap) / frames;
    const int w = cairo_image_surface_get_width(bitmap);
    cairo_save(mCr);
    // Clip to one frame at the spot, then shift the whole strip up by (frame - 1) frame heights so
    // only the chosen frame shows. Spot coordinates are editor units; the surface is in pixels.
    cairo_rectangle(mCr, at.x * kPixelsPerUnit, at.y * kPixelsPerUnit, w, h);
    cairo_clip(mCr);
    cairo_set_source_surface(mCr, bitmap, at.x * kPixelsPerUnit, at.y * kPixelsPerUnit - (frame - 1) * h);
    cairo_paint(mCr);
    cairo_restore(mCr);
  }

  ~Composer()
  {
    for (auto& [name, surface] : mCache) cairo_surface_destroy(surface);
  }

private:
  cairo_surface_t* Load(const std::string& name)
  {
    auto it = mCache.find(name);
    if (it != mCache.end()) return it->second;
    // cairo returns an error surface rather than null when a file is missing or unreadable, so the
    // status shows the failure; that surface still has to be destroyed.
    cairo_surface_t* s = cairo_image_surface_create_from_png((mFolder + "/" + name).c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
    {
      std::fprintf(stderr, "artwork_preview: cannot read %s\n", name.c_str());
      cairo_surface_destroy(s);
      mOk = false;
      return nullptr;
    }
    // Only readable files are cached, so a missing file is tried and reported again at each Put.
    mCache[name] = s;
    return s;
  }

  std::string mFolder;
  cairo_t* mCr;
  std::map<std::string, cairo_surface_t*> mCache;
  bool mOk = true;
};

// What the panel shows: one look with the power on, one with it off and the mouse over things.
struct PanelState
{
  bool power;
  double knob;       // offset added to every knob's value
  int hover;         // frame of the icons: 0 normal, 1 hovered
  double meterMode;  // 0 In, 1 Out
  double leds;       // clip LED
  double automation; // 0, 0.5, 1
};

bool Compose(const char* folder, const Fonts& fonts, const PanelState& s, const char* output)
{
  FrameStrip canvas(static_cast<int>(kPanelWidth), static_cast<int>(kPanelHeight), 1, true);
  Context cr(cairo_create(canvas.Raw()));
  Composer c(folder, cr.get());
  // Knob values wrap: with an offset of 0.5, 0.63 becomes fmod(1.13, 1) = 0.13, and 0.5 becomes 0.
  const auto knob = [&](double v) { return std::fmod(v + s.knob, 1.0); };

  // The cap travels over the track height minus its own height. Value 1 puts it at the top of the
  // track and 0 at the bottom, so the off look (knob(0.5) = 0) shows both faders at the bottom.
  const double handleTravel = kFaderTrackHeight - kFaderCapHeight;
  c.Put("background.png", 1, {0, 0}, 0);
  c.Put("rideronoff.png", 2, kPowerSwitch, s.power ? 1 : 0);
  c.Put("automationonoff.png", 3, kAutomationMenu, s.automation);
  c.Put("sidechain.png", 3, kSideChainMenu, s.power ? 0.5 : 1);
  c.Put("link.png", 2, kLinkAttackRelease, s.power ? 0 : 1);
  c.Put("knob_black_new.png", 101, kAttackKnob, knob(0.14));
  c.Put("knob_black_new.png", 101, kReleaseKnob, knob(0.63));
  c.Put("button.png", 2, kAutoReleaseButton, s.power ? 1 : 0);
  c.Put("slidertrack.png", 1, kTargetFader, 0);
  c.Put("fader.png", 1, {kTargetFader.x, kTargetFader.y + handleTravel * (1 - knob(0.5))}, 0);
  c.Put("slidertrack.png", 1, kOutputFader, 0);
  c.Put("fader.png", 1, {kOutputFader.x, kOutputFader.y + handleTravel * (1 - knob(0.5))}, 0);
  c.Put("knob_white_new.png", 101, kNoiseKnob, knob(0.58));
  c.Put("link.png", 2, kLinkMinMax, s.power ? 1 : 0);
  c.Put("knob_red_new.png", 101, kMinGainKnob, knob(0.375));
  c.Put("knob_red_new.png", 101, kMaxGainKnob, knob(0.625));
  c.Put("knob_white_new.png", 101, kIdleKnob, knob(0.5));
  c.Put("button.png", 2, kPreDelayButton, s.power ? 0 : 1);
  // With ten frames, 3/9 picks frame 4 and 4/9 picks frame 5.
  c.Put("filter_modes.png", 10, kFilterMenu, s.power ? 3.0 / 9 : 4.0 / 9);
  c.Put("knob_grey_new.png", 101, kLowCutKnob, knob(0.34));
  c.Put("knob_grey_new.png", 101, kHighCutKnob, knob(0.62));
  c.Put("button_grey_led.png", 2, kFocusButton, s.power ? 1 : 0);
  c.Put("io.png", 2, kMeterModeSwitch, s.meterMode);

  // The read-outs the editor draws as text.
  cairo_scale(cr.get(), kPixelsPerUnit, kPixelsPerUnit);
  // Text is placed in editor units under the scale set just above. cairo_identity_matrix
  // afterwards returns to pixels, which Put expects.
  const TextStyle value{Typeface::SansBold, 12, Hex(0x999999), 0};
  DrawText(cr.get(), fonts, value, "-18.0 db", kTargetReadout.x + kReadoutWidth, kTargetReadout.y + 10,
           Align::Right);
  DrawText(cr.get(), fonts, value, "-6.0 db", kMinGainReadout.x + kReadoutWidth, kMinGainReadout.y + 10,
           Align::Right);
  DrawText(cr.get(), fonts, value, "6.0 db", kMaxGainReadout.x + kReadoutWidth, kMaxGainReadout.y + 10,
           Align::Right);
  DrawText(cr.get(), fonts, {Typeface::SansBold, 16, Hex(0x9fa0a1), 0}, "Vocal Ride",
           (kPresetNameLeftTop.x + kPresetNameRightBottom.x) / 2, 31.5, Align::Centre);
  cairo_identity_matrix(cr.get());

  // The level needle shows only in meter mode 0. The glass is painted after the needles so that it
  // lies over them.
  if (s.meterMode == 0) c.Put("needle_level.png", 51, kLeftNeedles, 0.11);
  c.Put("needle_hold.png", 51, kLeftNeedles, 0.87);
  c.Put("needle.png", 51, kLeftNeedles, 0.73);
  c.Put("meter_top_glass_L.png", 1, kLeftGlass, 0);
  c.Put("led_clip.png", 101, kClipLed, s.leds);
  c.Put("needle.png", 51, kRightNeedles, s.power ? 0.62 : 0);
  c.Put(s.power ? "meter_top_glass_R.png" : "meter_top_glass_inactive.png", 1, kRightGlass, 0);
  c.Put("led_idle.png", 101, kIdleLed, s.power ? 0.25 : 0);
  c.Put("led_ride.png", 101, kRideLed, s.power ? 0.75 : 0);
  c.Put("button_previous.png", 2, kPreviousPreset, s.hover);
  c.Put("button_next.png", 2, kNextPreset, s.hover);
  c.Put("pluginmenu.png", 2, kPluginMenu, s.hover);
  c.Put("iconupdateavailable.png", 2, kUpdateIcon, s.hover);
  c.Put("button_resize.png", 2, {kPanelWidth - kResizerSize, kPanelHeight - kResizerSize}, s.hover);
  // The && skips WritePng when any bitmap failed to load, so no partial picture is written.
  return c.ok() && canvas.WritePng(output);
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 7)
  {
    std::fprintf(
        stderr, "usage: artwork_preview <artwork folder> <roboto> <verdana> <verdanab> <on.png> <off.png>\n");
    return 2;
  }
  const std::unique_ptr<Fonts> fonts = Fonts::Load(argv[2], argv[3], argv[4]);
  if (!fonts) return 1;
  // Two looks: power on at rest, and power off with knobs offset by 0.5, icons hovered, the Out
  // meter mode, and the clip light and automation at their top frames.
  const bool on = Compose(argv[1], *fonts, {true, 0, 0, 0, 0.1, 0.5}, argv[5]);
  const bool off = Compose(argv[1], *fonts, {false, 0.5, 1, 1, 1, 1}, argv[6]);
  // Both pictures are composed even if the first fails; the exit code is 0 only when both were
  // written.
  return on && off ? 0 : 1;
}
