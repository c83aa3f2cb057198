/*
 * Paints the panel's switch-like controls into FrameStrips. Each Draw function builds one strip of
 * equal-size frames, one frame per control state, and paints each frame through its own cairo
 * context. The helpers in the anonymous namespace build up the look: Recess cuts a dark well, Key
 * raises a cap that sinks 0.7 units when pressed, Lamp blends a dot and its glow by t, and Display
 * puts a dark glass face inside a recess. In the two-state strips frame 1 is the pressed, on or
 * hovered look, except the meter switch, where the frame index picks the lit half. The multi-state
 * strips draw one frame per listed name, in list order.
 */
#include "artwork.h"
#include "palette.h"
#include "panel_layout.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

namespace ferrolun2::art
{
namespace
{

// A lamp dot with its glow: dark when t is 0, lit when 1.
void Lamp(cairo_t* cr, double cx, double cy, double r, Colour lit, double t)
{
  // At t 0 the halo is skipped entirely. Otherwise it reaches three times the dot radius, with
  // alpha falling from 0.5 * t at half the radius to zero at the edge.
  if (t > 0)
  {
    Pattern glow = Radial(cx, cy, r * 0.5, cx, cy, r * 3);
    AddStop(glow.get(), 0, WithAlpha(lit, 0.5 * t));
    AddStop(glow.get(), 1, WithAlpha(lit, 0));
    cairo_set_source(cr, glow.get());
    Circle(cr, cx, cy, r * 3);
    cairo_fill(cr);
  }
  // A dark rim half a unit wider than the lens, painted after the glow so that it covers the
  // glow's centre.
  SetColour(cr, Hex(0x000000, 0.8));
  Circle(cr, cx, cy, r + 0.5);
  cairo_fill(cr);
  // The unlit lens colour is derived from lit with Shade and Mix toward near-black, so any lamp
  // colour gets a matching dark state.
  const Colour off = Mix(Shade(lit, 0.25), Hex(0x111111), 0.3);
  Pattern lens = Radial(cx, cy, 0, cx, cy, r);
  // Both stops blend by t between the unlit and lit colours, so a t between 0 and 1 gives a partly
  // lit lens.
  AddStop(lens.get(), 0, Mix(off, Mix(lit, Hex(0xffffff), 0.5), t));
  AddStop(lens.get(), 1, Mix(Shade(off, 0.7), lit, t));
  cairo_set_source(cr, lens.get());
  Circle(cr, cx, cy, r);
  cairo_fill(cr);
  // A fixed highlight, up and to the left of centre, drawn whatever t is.
  SetColour(cr, Hex(0xffffff, 0.45));
  Circle(cr, cx - r * 0.3, cy - r * 0.35, r * 0.3);
  cairo_fill(cr);
}

// A recessed dark well with a lit lower edge, as cut into the panel.
void Recess(cairo_t* cr, double x, double y, double w, double h, double r)
{
  // This faint white copy sits 0.6 lower and is painted first, so the dark fill covers all of it
  // except a thin lit strip along the bottom edge.
  SetColour(cr, Hex(0xffffff, 0.08));
  RoundedRect(cr, x, y + 0.6, w, h, r);
  cairo_fill(cr);
  SetColour(cr, Hex(0x000000, 0.7));
  RoundedRect(cr, x, y, w, h, r);
  cairo_fill(cr);
}

// A raised key: a rounded cap lit from above; pressed keys sit lower and catch less light.
void Key(cairo_t* cr, double x, double y, double w, double h, double r, Colour top, Colour bottom,
         bool pressed)
{
  // The cap's top moves down by drop and its height shrinks by the same amount, so its bottom
  // stays at y + h while the top sinks.
  const double drop = pressed ? 0.7 : 0;
  // Only a raised key casts this shadow: slightly wider than the cap and 1 unit lower.
  if (!pressed)
  {
    SetColour(cr, Hex(0x000000, 0.45));
    RoundedRect(cr, x - 0.3, y + 1.0, w + 0.6, h + 0.4, r);
    cairo_fill(cr);
  }
  Pattern body = Linear(0, y + drop, 0, y + drop + h);
  AddStop(body.get(), 0, pressed ? Shade(top, 0.85) : top);
  AddStop(body.get(), 1, pressed ? Shade(bottom, 0.9) : bottom);
  cairo_set_source(cr, body.get());
  RoundedRect(cr, x, y + drop, w, h - drop, r);
  cairo_fill(cr);
  // The edge stroke is white at the top, clear from 30%, and dark at the bottom. It is inset by
  // half the 0.7 line width and its radius shrinks by 0.3, so it stays inside the cap.
  Pattern edge = Linear(0, y + drop, 0, y + h);
  AddStop(edge.get(), 0, Hex(0xffffff, pressed ? 0.18 : 0.35));
  AddStop(edge.get(), 0.3, Hex(0xffffff, 0.0));
  AddStop(edge.get(), 1, Hex(0x000000, 0.35));
  cairo_set_source(cr, edge.get());
  cairo_set_line_width(cr, 0.7);
  RoundedRect(cr, x + 0.35, y + drop + 0.35, w - 0.7, h - drop - 0.7, r - 0.3);
  cairo_stroke(cr);
}

// A small display window with an amber readout.
void Display(cairo_t* cr, double x, double y, double w, double h)
{
  // The glass is inset 0.8, so a ring of the recess stays visible around it.
  Recess(cr, x, y, w, h, 2.5);
  Pattern glass = Linear(0, y, 0, y + h);
  AddStop(glass.get(), 0, Hex(0x16130e));
  AddStop(glass.get(), 1, Hex(0x0b0a08));
  cairo_set_source(cr, glass.get());
  RoundedRect(cr, x + 0.8, y + 0.8, w - 1.6, h - 1.6, 2);
  cairo_fill(cr);
  // A faint reflection over the upper 45% of the glass.
  SetColour(cr, Hex(0xffffff, 0.05));
  RoundedRect(cr, x + 1.2, y + 1.2, w - 2.4, (h - 2.4) * 0.45, 1.6);
  cairo_fill(cr);
}

} // namespace

// The caller picks the cap gradient and lamp colour. Frame 0 is released with a dark lamp, frame 1
// pressed with the lamp at full t.
FrameStrip DrawPushButton(Colour capTop, Colour capBottom, Colour light)
{
  FrameStrip strip(static_cast<int>(kButtonWidth), static_cast<int>(kButtonHeight), 2);
  for (int i = 0; i < 2; ++i)
  {
    Context frame = strip.Frame(i);
    cairo_t* cr = frame.get();
    const bool on = i == 1;
    // The recess spans y 2 to 36. The key spans y 4 to 33.4 (h 38 minus 8.6), leaving more room
    // below the key than above.
    Recess(cr, 2, 2, kButtonWidth - 4, kButtonHeight - 4, 4);
    Key(cr, 4, 4, kButtonWidth - 8, kButtonHeight - 8.6, 3, capTop, capBottom, on);
    // This matches the drop that Key applies, so the lamp and grip move with the pressed cap.
    const double drop = on ? 0.7 : 0;
    // Indicator lamp in the upper part of the key, a grip line in the lower.
    Lamp(cr, kButtonWidth / 2, 11 + drop, 2.4, light, on ? 1.0 : 0.0);
    SetColour(cr, Hex(0x000000, 0.35));
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, kButtonWidth / 2 - 5, 25 + drop);
    cairo_line_to(cr, kButtonWidth / 2 + 5, 25 + drop);
    cairo_stroke(cr);
    SetColour(cr, Hex(0xffffff, 0.12));
    cairo_move_to(cr, kButtonWidth / 2 - 5, 25.8 + drop);
    cairo_line_to(cr, kButtonWidth / 2 + 5, 25.8 + drop);
    cairo_stroke(cr);
  }
  return strip;
}

FrameStrip DrawLinkSwitch()
{
  FrameStrip strip(static_cast<int>(kLinkSize), static_cast<int>(kLinkSize), 2);
  for (int i = 0; i < 2; ++i)
  {
    Context frame = strip.Frame(i);
    cairo_t* cr = frame.get();
    const bool on = i == 1;
    Recess(cr, 1, 1, kLinkSize - 2, kLinkSize - 2, 3.5);
    Key(cr, 2.5, 2.5, kLinkSize - 5, kLinkSize - 5.4, 2.5, Hex(0x3e4146), Hex(0x222428), on);
    const double drop = on ? 0.7 : 0;
    const Colour ink = on ? palette::kAccent : Hex(0x8d9198);
    if (on)
    {
      // The glow centre (10, 10) is the middle of the 20-unit frame, written as numbers rather
      // than taken from kLinkSize.
      Pattern glow = Radial(10, 10 + drop, 0, 10, 10 + drop, 8);
      AddStop(glow.get(), 0, WithAlpha(palette::kAccent, 0.35));
      AddStop(glow.get(), 1, WithAlpha(palette::kAccent, 0));
      cairo_set_source(cr, glow.get());
      cairo_paint(cr);
    }
    // Two chain links at 45 degrees; apart while off, joined while on.
    cairo_save(cr);
    // After rotating by minus a quarter pi, the local x axis runs toward the upper right on
    // screen, so the links lie along that diagonal.
    cairo_translate(cr, 10, 10 + drop);
    cairo_rotate(cr, -std::numbers::pi / 4);
    // Each link is 6.6 long: joined, they span -6.2 to 0.4 and -0.4 to 6.2 and overlap by 0.8.
    // When off, each moves 1.4 outward, ending at -1.0 and starting at 1.0, a 2.0 gap.
    const double gap = on ? 0 : 1.4;
    SetColour(cr, ink);
    cairo_set_line_width(cr, 1.25);
    RoundedRect(cr, -6.2 - gap, -1.9, 6.6, 3.8, 1.9);
    cairo_stroke(cr);
    RoundedRect(cr, -0.4 + gap, -1.9, 6.6, 3.8, 1.9);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  return strip;
}

FrameStrip DrawPowerSwitch()
{
  // The switch size is a local constant, not taken from panel_layout.h.
  constexpr double w = 34, h = 32;
  FrameStrip strip(static_cast<int>(w), static_cast<int>(h), 2);
  for (int i = 0; i < 2; ++i)
  {
    Context frame = strip.Frame(i);
    cairo_t* cr = frame.get();
    const bool on = i == 1;
    const double cx = w / 2, cy = h / 2;
    // Chrome ring around a round key.
    SoftShadow(cr, cx, cy + 1.2, 15.5, 0.55);
    Pattern ring = Linear(0, cy - 13.5, 0, cy + 13.5);
    AddStop(ring.get(), 0, Hex(0xe6e8eb));
    AddStop(ring.get(), 0.5, Hex(0x80848b));
    AddStop(ring.get(), 1, Hex(0x2c2e32));
    cairo_set_source(cr, ring.get());
    Circle(cr, cx, cy, 13.5);
    cairo_fill(cr);
    // A black gap between the ring (radius 13.5) and the key (radius 10.8).
    SetColour(cr, Hex(0x060606));
    Circle(cr, cx, cy, 11.6);
    cairo_fill(cr);
    // Only the key and the symbol sink when on. The ring and the gap stay in place.
    const double drop = on ? 0.5 : 0;
    Pattern key = Linear(0, cy - 11, 0, cy + 11);
    AddStop(key.get(), 0, on ? Hex(0x34373c) : Hex(0x45484e));
    AddStop(key.get(), 1, Hex(0x141518));
    cairo_set_source(cr, key.get());
    Circle(cr, cx, cy + drop, 10.8);
    cairo_fill(cr);
    Pattern bevel = Linear(0, cy - 11, 0, cy + 11);
    AddStop(bevel.get(), 0, Hex(0xffffff, 0.3));
    AddStop(bevel.get(), 0.5, Hex(0xffffff, 0));
    AddStop(bevel.get(), 1, Hex(0x000000, 0.4));
    cairo_set_source(cr, bevel.get());
    cairo_set_line_width(cr, 0.7);
    Circle(cr, cx, cy + drop, 10.4);
    cairo_stroke(cr);

    // The power symbol, glowing green while on.
    const Colour ink = on ? palette::kLedGreen : Hex(0x7b7f86);
    if (on)
    {
      Pattern glow = Radial(cx, cy + drop, 0, cx, cy + drop, 10);
      AddStop(glow.get(), 0, WithAlpha(palette::kLedGreen, 0.35));
      AddStop(glow.get(), 1, WithAlpha(palette::kLedGreen, 0));
      cairo_set_source(cr, glow.get());
      Circle(cr, cx, cy + drop, 10.5);
      cairo_fill(cr);
    }
    SetColour(cr, ink);
    cairo_set_line_width(cr, 1.6);
    // The arc sweeps 2 pi minus 2 * kOpen. This leaves a 0.64 pi gap centred on the top, where the
    // stem goes.
    constexpr double kOpen = 0.32 * std::numbers::pi;
    // A new sub-path keeps cairo_arc from joining the arc to a leftover current point with a
    // straight segment.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy + drop + 0.6, 5.2, -std::numbers::pi / 2 + kOpen, 1.5 * std::numbers::pi - kOpen);
    cairo_stroke(cr);
    // The stem runs from 6 above centre to just above it, through the arc's gap. The arc's own
    // centre is 0.6 lower.
    cairo_move_to(cr, cx, cy + drop - 6);
    cairo_line_to(cr, cx, cy + drop - 0.2);
    cairo_stroke(cr);
  }
  return strip;
}

FrameStrip DrawAutomationModes(const Fonts& fonts)
{
  constexpr double s = 23;
  // The frame index is the mode: 0 OFF in grey, 1 WRITE in red, 2 READ in green.
  constexpr std::array<std::string_view, 3> kNames{"OFF", "WRITE", "READ"};
  const std::array<Colour, 3> kInks{Hex(0x8d9198), palette::kLedRed, palette::kLedGreen};
  FrameStrip strip(static_cast<int>(s), static_cast<int>(s), 3);
  for (int i = 0; i < 3; ++i)
  {
    Context frame = strip.Frame(i);
    cairo_t* cr = frame.get();
    Display(cr, 0.5, 0.5, s - 1, s - 1);
    const Colour ink = kInks[static_cast<std::size_t>(i)];
    // An automation lane: a line through three nodes.
    constexpr std::array<std::pair<double, double>, 4> kLane{{{4.5, 11}, {9, 6.5}, {14, 9.5}, {18.5, 5}}};
    // The OFF frame draws its lane at 60% alpha.
    SetColour(cr, WithAlpha(ink, i == 0 ? 0.6 : 1.0));
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, kLane[0].first, kLane[0].second);
    for (const auto& [x, y] : kLane) cairo_line_to(cr, x, y);
    cairo_stroke(cr);
    // Dots go only on the inner points, indices 1 and 2 of the four. The end points get none.
    for (std::size_t k = 1; k + 1 < kLane.size(); ++k)
    {
      Circle(cr, kLane[k].first, kLane[k].second, 1.3);
      cairo_fill(cr);
    }
    // The label is centred at x 11.5 and limited to a width of s - 5 = 18.
    DrawTextFitted(cr, fonts, {Typeface::SansBold, 5, ink, 0.2}, kNames[static_cast<std::size_t>(i)], s / 2,
                   19, Align::Centre, s - 5);
  }
  return strip;
}

FrameStrip DrawSideChainModes(const Fonts& fonts)
{
  constexpr double w = 47, h = 20;
  constexpr std::array<std::string_view, 3> kNames{"OFF", "FOLLOW", "FIX"};
  FrameStrip strip(static_cast<int>(w), static_cast<int>(h), 3);
  for (int i = 0; i < 3; ++i)
  {
    Context frame = strip.Frame(i);
    cairo_t* cr = frame.get();
    Display(cr, 0.5, 0.5, w - 1, h - 1);
    // Frame 0 (OFF) shows a dark lamp and dimmed name. FOLLOW and FIX both light the lamp.
    const bool active = i != 0;
    Lamp(cr, 6.5, h / 2, 1.7, palette::kAccent, active ? 1.0 : 0.0);
    DrawText(cr, fonts, {Typeface::SansBold, 4.6, palette::kLabelDim, 0.3}, "SC", 11, 8.2, Align::Left);
    // The name starts at x 11 with width limit w - 14 = 33, ending 3 units short of the frame's
    // right edge.
    DrawTextFitted(cr, fonts, {Typeface::SansBold, 6.6, active ? palette::kDisplayText : Hex(0x9a8a70), 0.2},
                   kNames[static_cast<std::size_t>(i)], 11, 15.6, Align::Left, w - 14);
  }
  return strip;
}

FrameStrip DrawFilterModes(const Fonts& fonts)
{
  constexpr double w = 62, h = 21;
  constexpr std::array<std::string_view, 10> kModes{"Off",     "LowCut", "HighCut", "LowCut-HighCut",
                                                    "Speech",  "Vocal",  "Bass",    "Unused1",
                                                    "Unused2", "Unused3"};
  // The frame count follows kModes, so frame i shows mode i, placeholder names included, for 10
  // frames.
  FrameStrip strip(static_cast<int>(w), static_cast<int>(h), static_cast<int>(kModes.size()));
  for (std::size_t i = 0; i < kModes.size(); ++i)
  {
    Context frame = strip.Frame(static_cast<int>(i));
    cairo_t* cr = frame.get();
    Display(cr, 0.5, 0.5, w - 1, h - 1);
    // Only the first mode uses the dimmed ink.
    const Colour ink = i == 0 ? Hex(0x9a8a70) : palette::kDisplayText;
    // The text is centred at (w - 10) / 2 + 1 = 27 with a limit of w - 16 = 46, which keeps it
    // left of the arrow.
    DrawTextFitted(cr, fonts, {Typeface::Roboto, 8.5, ink, 0.15}, kModes[i], (w - 10) / 2 + 1, 13.8,
                   Align::Centre, w - 16);
    // The menu arrow.
    SetColour(cr, WithAlpha(palette::kDisplayText, 0.75));
    // A downward-pointing triangle spanning x 52.5 to 57.5 near the right edge.
    cairo_move_to(cr, w - 9.5, 9);
    cairo_line_to(cr, w - 4.5, 9);
    cairo_line_to(cr, w - 7, 12.5);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  return strip;
}

FrameStrip DrawMeterModeSwitch(const Fonts& fonts)
{
  constexpr double w = 40, h = 17;
  FrameStrip strip(static_cast<int>(w), static_cast<int>(h), 2);
  for (int i = 0; i < 2; ++i)
  {
    Context frame = strip.Frame(i);
    cairo_t* cr = frame.get();
    Display(cr, 0.5, 0.5, w - 1, h - 1);
    // Two halves; the chosen one lit.
    for (int half = 0; half < 2; ++half)
    {
      // Frame 0 lights IN, frame 1 lights OUT.
      const bool lit = half == i;
      // The inner width w - 4 = 36 splits into two 18-unit halves. x0 is 2 or 20, and each label
      // is centred at x0 + 9.
      const double x0 = 2 + half * (w - 4) / 2;
      if (lit)
      {
        SetColour(cr, WithAlpha(palette::kAccent, 0.18));
        RoundedRect(cr, x0 + 0.5, 2.5, (w - 4) / 2 - 1, h - 5, 1.5);
        cairo_fill(cr);
      }
      DrawText(cr, fonts, {Typeface::SansBold, 6.5, lit ? palette::kDisplayText : Hex(0x6e6250), 0.3},
               half == 0 ? "IN" : "OUT", x0 + (w - 4) / 4, 11.3, Align::Centre);
    }
    // A faint divider at the centre, x 20.
    SetColour(cr, Hex(0xffffff, 0.12));
    cairo_set_line_width(cr, 0.5);
    cairo_move_to(cr, w / 2, 3.5);
    cairo_line_to(cr, w / 2, h - 3.5);
    cairo_stroke(cr);
  }
  return strip;
}

FrameStrip DrawPluginMenuIcon()
{
  constexpr double s = 24;
  FrameStrip strip(static_cast<int>(s), static_cast<int>(s), 2);
  for (int i = 0; i < 2; ++i)
  {
    Context frame = strip.Frame(i);
    cairo_t* cr = frame.get();
    const bool hover = i == 1;
    // The key is never drawn pressed. Hover changes only the colour of the bars.
    Key(cr, 3, 3, s - 6, s - 6.4, 3, Hex(0x3c3f44), Hex(0x202226), false);
    SetColour(cr, hover ? palette::kAccent : Hex(0xaeb2b8));
    cairo_set_line_width(cr, 1.4);
    for (int k = 0; k < 3; ++k)
    {
      // The three bars sit at y 8.3, 11.7 and 15.1.
      const double y = 8.3 + k * 3.4;
      cairo_move_to(cr, 8, y);
      cairo_line_to(cr, 16, y);
      cairo_stroke(cr);
    }
  }
  return strip;
}

FrameStrip DrawPresetStepIcon(bool next)
{
  constexpr double s = 24;
  FrameStrip strip(static_cast<int>(s), static_cast<int>(s), 2);
  for (int i = 0; i < 2; ++i)
  {
    Context frame = strip.Frame(i);
    cairo_t* cr = frame.get();
    const bool hover = i == 1;
    Key(cr, 3, 3, s - 6, s - 6.4, 3, Hex(0x3c3f44), Hex(0x202226), false);
    SetColour(cr, hover ? palette::kAccent : Hex(0xaeb2b8));
    // dir mirrors the triangle: next puts the tip at s / 2 + 3.2 = 15.2, pointing right, and
    // previous puts it at 8.8, pointing left.
    const double dir = next ? 1 : -1;
    cairo_move_to(cr, s / 2 - 2.6 * dir, 7.6);
    cairo_line_to(cr, s / 2 + 3.2 * dir, 11.7);
    cairo_line_to(cr, s / 2 - 2.6 * dir, 15.8);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  return strip;
}

FrameStrip DrawUpdateIcon()
{
  constexpr double w = 12, h = 24;
  FrameStrip strip(static_cast<int>(w), static_cast<int>(h), 2);
  for (int i = 0; i < 2; ++i)
  {
    Context frame = strip.Frame(i);
    cairo_t* cr = frame.get();
    const bool hover = i == 1;
    const Colour ink = hover ? palette::kAccent : Hex(0x8d9198);
    const double cx = w / 2, cy = h / 2;
    // The hover frame adds an accent glow fading to clear at radius 6, behind the arrow.
    if (hover)
    {
      Pattern glow = Radial(cx, cy, 0, cx, cy, 6);
      AddStop(glow.get(), 0, WithAlpha(palette::kAccent, 0.3));
      AddStop(glow.get(), 1, WithAlpha(palette::kAccent, 0));
      cairo_set_source(cr, glow.get());
      cairo_paint(cr);
    }
    // A download arrow onto a tray.
    SetColour(cr, ink);
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, cx, cy - 5);
    cairo_line_to(cr, cx, cy + 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 3, cy - 1);
    cairo_line_to(cr, cx, cy + 2.2);
    cairo_line_to(cr, cx + 3, cy - 1);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 4, cy + 3);
    cairo_line_to(cr, cx - 4, cy + 5);
    cairo_line_to(cr, cx + 4, cy + 5);
    cairo_line_to(cr, cx + 4, cy + 3);
    cairo_stroke(cr);
  }
  return strip;
}

FrameStrip DrawResizeGrip()
{
  constexpr double s = kResizerSize;
  FrameStrip strip(static_cast<int>(s), static_cast<int>(s), 2);
  for (int i = 0; i < 2; ++i)
  {
    Context frame = strip.Frame(i);
    cairo_t* cr = frame.get();
    const bool hover = i == 1;
    // Three diagonal ridges in the corner.
    cairo_set_line_width(cr, 0.9);
    for (int k = 0; k < 3; ++k)
    {
      // The ridges sit d = 4, 8 and 12 from the corner. Each dark line is shifted 0.6 right and
      // down of its coloured line, acting as its shadow.
      const double d = 4 + k * 4;
      SetColour(cr, Hex(0x000000, 0.6));
      cairo_move_to(cr, s - d + 0.6, s - 1.4);
      cairo_line_to(cr, s - 1.4, s - d + 0.6);
      cairo_stroke(cr);
      // Hover changes only the ridge colour. The shadow lines are the same in both frames.
      SetColour(cr, hover ? palette::kAccent : Hex(0x9ea2a8));
      cairo_move_to(cr, s - d, s - 2);
      cairo_line_to(cr, s - 2, s - d);
      cairo_stroke(cr);
    }
  }
  return strip;
}

} // namespace ferrolun2::art
