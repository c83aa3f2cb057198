#include "artwork.h"
#include "meter_geometry.h"
#include "palette.h"
#include "panel_layout.h"

#include <cmath>
#include <utility>

namespace ferrolun2::art
{
namespace
{

constexpr int kLedFrames = 101;

} // namespace

FrameStrip DrawLed(Colour lit)
{
  FrameStrip strip(static_cast<int>(kLedSize), static_cast<int>(kLedSize), kLedFrames);
  const double c = kLedSize / 2;
  constexpr double kBezel = 7.2, kLens = 5.4;
  const Colour dark = Mix(Shade(lit, 0.22), Hex(0x101010), 0.35);
  for (int i = 0; i < kLedFrames; ++i)
  {
    Context frame = strip.Frame(i);
    cairo_t* cr = frame.get();
    // Brightness as the eye reads it: half the value already looks half lit.
    const double t = std::pow(static_cast<double>(i) / (kLedFrames - 1), 0.6);

    // Glow around the lamp, growing with the light.
    if (t > 0)
    {
      Pattern glow = Radial(c, c, kLens, c, c, c);
      AddStop(glow.get(), 0, WithAlpha(lit, 0.55 * t));
      AddStop(glow.get(), 0.5, WithAlpha(lit, 0.16 * t));
      AddStop(glow.get(), 1, WithAlpha(lit, 0));
      cairo_set_source(cr, glow.get());
      cairo_paint(cr);
    }

    // Chrome bezel.
    SoftShadow(cr, c, c + 0.8, kBezel + 1.6, 0.5);
    Pattern bezel = Linear(0, c - kBezel, 0, c + kBezel);
    AddStop(bezel.get(), 0, Hex(0xe2e4e7));
    AddStop(bezel.get(), 0.5, Hex(0x7c8087));
    AddStop(bezel.get(), 1, Hex(0x2b2d31));
    cairo_set_source(cr, bezel.get());
    Circle(cr, c, c, kBezel);
    cairo_fill(cr);
    SetColour(cr, Hex(0x0a0a0a));
    Circle(cr, c, c, kLens + 0.7);
    cairo_fill(cr);

    // Lens: from a dark tinted dome to a hot, nearly white centre.
    const Colour body = Mix(dark, lit, t);
    const Colour core = Mix(dark, Mix(lit, Hex(0xffffff), 0.55), t);
    Pattern lens = Radial(c, c + 0.6, 0, c, c, kLens);
    AddStop(lens.get(), 0, core);
    AddStop(lens.get(), 0.45, body);
    AddStop(lens.get(), 1, Shade(body, 0.55));
    cairo_set_source(cr, lens.get());
    Circle(cr, c, c, kLens);
    cairo_fill(cr);

    // Specular highlight on the lens.
    Pattern glint = Radial(c - 1.8, c - 2.2, 0, c - 1.8, c - 2.2, 2.8);
    AddStop(glint.get(), 0, Hex(0xffffff, 0.75));
    AddStop(glint.get(), 1, Hex(0xffffff, 0));
    cairo_set_source(cr, glint.get());
    Circle(cr, c, c, kLens);
    cairo_fill(cr);
  }
  return strip;
}

FrameStrip DrawNeedle(NeedleKind kind)
{
  FrameStrip strip(static_cast<int>(kNeedleWidth), static_cast<int>(kNeedleHeight), kNeedleFrames);
  for (int i = 0; i < kNeedleFrames; ++i)
  {
    Context frame = strip.Frame(i);
    cairo_t* cr = frame.get();
    const double a = NeedleAngle(FramePosition(i));
    const double s = std::sin(a), c = -std::cos(a);
    const auto at = [&](double r, double side)
    {
      // A point r along the needle, `side` across it.
      return std::pair{kPivotX + s * r - c * side, kPivotY + c * r + s * side};
    };

    double length = kNeedleLength, width = 0.9;
    Colour colour = Hex(0x141414);
    if (kind == NeedleKind::Hold)
    {
      length = kNeedleLength - 3;
      width = 0.8;
      colour = Hex(0xd0231c);
    }
    if (kind == NeedleKind::Noise)
    {
      length = kNeedleLength - 14;
      width = 1.0;
      colour = Hex(0x2a6fc0);
    }
    constexpr double kStart = 12; // hidden under the pivot cover below this

    // Soft shadow cast onto the face.
    cairo_set_line_width(cr, width + 1.4);
    SetColour(cr, Hex(0x000000, 0.16));
    {
      const auto [x0, y0] = at(kStart, 0);
      const auto [x1, y1] = at(length, 0);
      cairo_move_to(cr, x0 + 1.6, y0 + 2.4);
      cairo_line_to(cr, x1 + 1.6, y1 + 2.4);
      cairo_stroke(cr);
    }

    // The needle: tapered from its base to a fine tip.
    SetColour(cr, colour);
    {
      const auto [bx0, by0] = at(kStart, width);
      const auto [bx1, by1] = at(kStart, -width);
      const auto [tx0, ty0] = at(length, width * 0.35);
      const auto [tx1, ty1] = at(length, -width * 0.35);
      cairo_move_to(cr, bx0, by0);
      cairo_line_to(cr, tx0, ty0);
      cairo_line_to(cr, tx1, ty1);
      cairo_line_to(cr, bx1, by1);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    if (kind == NeedleKind::Noise)
    {
      // A small arrow head marks the noise level on the scale.
      const auto [px, py] = at(length + 4, 0);
      const auto [lx, ly] = at(length - 3, 2.6);
      const auto [rx, ry] = at(length - 3, -2.6);
      cairo_move_to(cr, px, py);
      cairo_line_to(cr, lx, ly);
      cairo_line_to(cr, rx, ry);
      cairo_close_path(cr);
      cairo_fill(cr);
    }

    // Pivot cap: the same in every frame.
    SoftShadow(cr, kPivotX, kPivotY + 1, 8.5, 0.5);
    Pattern hub = Linear(0, kPivotY - 6, 0, kPivotY + 6);
    AddStop(hub.get(), 0, Hex(0x5c6066));
    AddStop(hub.get(), 1, Hex(0x111214));
    cairo_set_source(cr, hub.get());
    Circle(cr, kPivotX, kPivotY, 6);
    cairo_fill(cr);
    Pattern shine = Radial(kPivotX - 1.5, kPivotY - 2, 0, kPivotX - 1.5, kPivotY - 2, 4);
    AddStop(shine.get(), 0, Hex(0xffffff, 0.35));
    AddStop(shine.get(), 1, Hex(0xffffff, 0));
    cairo_set_source(cr, shine.get());
    Circle(cr, kPivotX, kPivotY, 6);
    cairo_fill(cr);
  }
  return strip;
}

FrameStrip DrawGlass(bool mirrored, bool off)
{
  FrameStrip strip(static_cast<int>(kGlassWidth), static_cast<int>(kGlassHeight), 1);
  Context frame = strip.Frame(0);
  cairo_t* cr = frame.get();
  constexpr double kRim = 3, kRadius = 5;
  const double w = kGlassWidth, h = kGlassHeight;

  if (off)
  {
    // Without power the backlight is out.
    SetColour(cr, Hex(0x0b0a08, 0.62));
    RoundedRect(cr, kRim, kRim, w - 2 * kRim, h - 2 * kRim, kRadius - 1);
    cairo_fill(cr);
  }

  // Depth: the window's upper edge casts a shadow onto the face.
  Pattern depth = Linear(0, kRim, 0, kRim + 12);
  AddStop(depth.get(), 0, Hex(0x000000, 0.45));
  AddStop(depth.get(), 1, Hex(0x000000, 0));
  cairo_set_source(cr, depth.get());
  RoundedRect(cr, kRim, kRim, w - 2 * kRim, h - 2 * kRim, kRadius - 1);
  cairo_fill(cr);
  Pattern side = Linear(kRim, 0, w - kRim, 0);
  AddStop(side.get(), 0, Hex(0x000000, 0.3));
  AddStop(side.get(), 0.06, Hex(0x000000, 0));
  AddStop(side.get(), 0.94, Hex(0x000000, 0));
  AddStop(side.get(), 1, Hex(0x000000, 0.3));
  cairo_set_source(cr, side.get());
  RoundedRect(cr, kRim, kRim, w - 2 * kRim, h - 2 * kRim, kRadius - 1);
  cairo_fill(cr);

  // Reflection: a soft sheet over the upper part, cut by a gentle curve.
  cairo_save(cr);
  if (mirrored)
  {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  cairo_move_to(cr, kRim, kRim);
  cairo_line_to(cr, w * 0.78, kRim);
  cairo_curve_to(cr, w * 0.55, h * 0.22, w * 0.3, h * 0.42, kRim, h * 0.58);
  cairo_close_path(cr);
  Pattern sheet = Linear(kRim, kRim, w * 0.45, h * 0.5);
  AddStop(sheet.get(), 0, Hex(0xffffff, off ? 0.12 : 0.2));
  AddStop(sheet.get(), 0.7, Hex(0xffffff, 0.04));
  AddStop(sheet.get(), 1, Hex(0xffffff, 0.0));
  cairo_set_source(cr, sheet.get());
  cairo_fill(cr);
  // A thin streak of light along the lower edge of the glass.
  Pattern streak = Linear(w * 0.2, 0, w * 0.95, 0);
  AddStop(streak.get(), 0, Hex(0xffffff, 0));
  AddStop(streak.get(), 0.6, Hex(0xffffff, 0.10));
  AddStop(streak.get(), 1, Hex(0xffffff, 0));
  cairo_set_source(cr, streak.get());
  cairo_rectangle(cr, w * 0.2, h - kRim - 4, w * 0.75, 1.2);
  cairo_fill(cr);
  cairo_restore(cr);

  // Bezel rim: dark metal with a lit lower edge and a shaded upper edge.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  RoundedRect(cr, 0, 0, w, h, kRadius + 1);
  RoundedRect(cr, kRim, kRim, w - 2 * kRim, h - 2 * kRim, kRadius - 1);
  Pattern rim = Linear(0, 0, 0, h);
  AddStop(rim.get(), 0, Hex(0x111214));
  AddStop(rim.get(), 0.5, Hex(0x1d1f22));
  AddStop(rim.get(), 1, Hex(0x3a3d42));
  cairo_set_source(cr, rim.get());
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_line_width(cr, 0.6);
  SetColour(cr, Hex(0xffffff, 0.12));
  RoundedRect(cr, kRim - 0.3, kRim - 0.3, w - 2 * kRim + 0.6, h - 2 * kRim + 0.6, kRadius - 0.7);
  cairo_stroke(cr);
  return strip;
}

} // namespace ferrolun2::art
