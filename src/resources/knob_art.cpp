#include "artwork.h"
#include "palette.h"
#include "panel_layout.h"

#include <cmath>
#include <numbers>

namespace ferrolun2::art
{
namespace
{

constexpr int kKnobFrames = 101;
constexpr double kKnobSweepDegrees = 135;

constexpr double kSkirtRadius = 23.5;
constexpr double kCapRadius = 18.5;

void DrawSkirt(cairo_t* cr, double cx, double cy, double angle)
{
  // Dark metal skirt, lit from above.
  Pattern body = Linear(0, cy - kSkirtRadius, 0, cy + kSkirtRadius);
  AddStop(body.get(), 0, Hex(0x3a3d42));
  AddStop(body.get(), 0.5, Hex(0x1b1c1f));
  AddStop(body.get(), 1, Hex(0x0b0b0c));
  cairo_set_source(cr, body.get());
  Circle(cr, cx, cy, kSkirtRadius);
  cairo_fill(cr);

  // Knurled rim turning with the knob.
  constexpr int kRidges = 60;
  cairo_set_line_width(cr, 0.55);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (int i = 0; i < kRidges; ++i)
  {
    const double a = angle + 2 * std::numbers::pi * i / kRidges;
    const double s = std::sin(a), c = -std::cos(a);
    // Ridges facing the light read brighter.
    const double lit = 0.5 + 0.5 * -c;
    SetColour(cr, i % 2 ? Hex(0x000000, 0.45) : Hex(0xffffff, 0.05 + 0.16 * lit));
    cairo_move_to(cr, cx + s * (kCapRadius + 1.6), cy + c * (kCapRadius + 1.6));
    cairo_line_to(cr, cx + s * (kSkirtRadius - 0.3), cy + c * (kSkirtRadius - 0.3));
    cairo_stroke(cr);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

  // Rim: a bright edge on top, a dark one below.
  Pattern rim = Linear(0, cy - kSkirtRadius, 0, cy + kSkirtRadius);
  AddStop(rim.get(), 0, Hex(0xffffff, 0.35));
  AddStop(rim.get(), 0.45, Hex(0xffffff, 0.02));
  AddStop(rim.get(), 1, Hex(0x000000, 0.6));
  cairo_set_source(cr, rim.get());
  cairo_set_line_width(cr, 0.8);
  Circle(cr, cx, cy, kSkirtRadius - 0.4);
  cairo_stroke(cr);
}

void DrawCap(cairo_t* cr, const KnobLook& look, double cx, double cy)
{
  // Shadow of the cap on the skirt.
  SoftShadow(cr, cx, cy + 1.5, kCapRadius + 2.5, 0.6);

  Pattern cap = Linear(cx - kCapRadius * 0.5, cy - kCapRadius, cx + kCapRadius * 0.5, cy + kCapRadius);
  AddStop(cap.get(), 0, look.capTop);
  AddStop(cap.get(), 1, look.capBottom);
  cairo_set_source(cr, cap.get());
  Circle(cr, cx, cy, kCapRadius);
  cairo_fill(cr);

  // Subtle dome highlight up left, and a soft darkening at the far edge.
  Pattern dome = Radial(cx - 6, cy - 8, 0, cx - 3, cy - 4, kCapRadius + 3);
  AddStop(dome.get(), 0, Hex(0xffffff, 0.22));
  AddStop(dome.get(), 0.45, Hex(0xffffff, 0.05));
  AddStop(dome.get(), 1, Hex(0x000000, 0.18));
  cairo_set_source(cr, dome.get());
  Circle(cr, cx, cy, kCapRadius);
  cairo_fill(cr);

  // Machined face: faint concentric rings.
  cairo_set_line_width(cr, 0.25);
  for (double r = 3; r < kCapRadius - 2; r += 1.1)
  {
    SetColour(cr, Hex(0xffffff, 0.035));
    Circle(cr, cx, cy, r);
    cairo_stroke(cr);
  }

  // Bevel: light on the upper edge, dark on the lower.
  Pattern bevel = Linear(0, cy - kCapRadius, 0, cy + kCapRadius);
  AddStop(bevel.get(), 0, Hex(0xffffff, 0.45));
  AddStop(bevel.get(), 0.5, Hex(0xffffff, 0.0));
  AddStop(bevel.get(), 1, Hex(0x000000, 0.45));
  cairo_set_source(cr, bevel.get());
  cairo_set_line_width(cr, 0.9);
  Circle(cr, cx, cy, kCapRadius - 0.45);
  cairo_stroke(cr);
}

void DrawPointer(cairo_t* cr, const KnobLook& look, double cx, double cy, double angle)
{
  const double s = std::sin(angle), c = -std::cos(angle);
  constexpr double kInner = 7.5, kOuter = kSkirtRadius - 1.2;
  // Engraved groove shadow first, then the filled line.
  SetColour(cr, Hex(0x000000, 0.45));
  cairo_set_line_width(cr, 3.2);
  cairo_move_to(cr, cx + s * kInner, cy + c * kInner + 0.5);
  cairo_line_to(cr, cx + s * kOuter, cy + c * kOuter + 0.5);
  cairo_stroke(cr);
  SetColour(cr, look.pointer);
  cairo_set_line_width(cr, 2.1);
  cairo_move_to(cr, cx + s * kInner, cy + c * kInner);
  cairo_line_to(cr, cx + s * kOuter, cy + c * kOuter);
  cairo_stroke(cr);
}

} // namespace

FrameStrip DrawKnob(const KnobLook& look)
{
  FrameStrip strip(static_cast<int>(kKnobSize), static_cast<int>(kKnobSize), kKnobFrames);
  const double cx = kKnobSize / 2, cy = kKnobSize / 2;
  for (int i = 0; i < kKnobFrames; ++i)
  {
    Context frame = strip.Frame(i);
    cairo_t* cr = frame.get();
    const double angle =
        (-kKnobSweepDegrees + 2 * kKnobSweepDegrees * i / (kKnobFrames - 1)) * std::numbers::pi / 180;
    SoftShadow(cr, cx, cy + 2.5, kSkirtRadius + 4.5, 0.55);
    DrawSkirt(cr, cx, cy, angle);
    DrawCap(cr, look, cx, cy);
    DrawPointer(cr, look, cx, cy, angle);
  }
  return strip;
}

FrameStrip DrawFaderCap()
{
  FrameStrip strip(static_cast<int>(kFaderWidth), static_cast<int>(kFaderCapHeight), 1);
  Context frame = strip.Frame(0);
  cairo_t* cr = frame.get();
  constexpr double w = 34, h = 62;
  const double x = (kFaderWidth - w) / 2, y = (kFaderCapHeight - h) / 2;

  // Drop shadow below the cap.
  for (int i = 6; i >= 1; --i)
  {
    SetColour(cr, Hex(0x000000, 0.07));
    RoundedRect(cr, x - i * 0.6, y + 2.5 - i * 0.4, w + i * 1.2, h + i * 1.1, 4 + i * 0.6);
    cairo_fill(cr);
  }

  // Body: a dark cap with concave ends (lit at the top of each end, dark towards the middle).
  Pattern body = Linear(0, y, 0, y + h);
  AddStop(body.get(), 0.0, Hex(0x5a5e64));
  AddStop(body.get(), 0.06, Hex(0x3d4045));
  AddStop(body.get(), 0.40, Hex(0x16171a));
  AddStop(body.get(), 0.41, Hex(0x44474c));
  AddStop(body.get(), 0.59, Hex(0x202225));
  AddStop(body.get(), 0.60, Hex(0x4a4d52));
  AddStop(body.get(), 0.94, Hex(0x1a1b1e));
  AddStop(body.get(), 1.0, Hex(0x0e0f10));
  cairo_set_source(cr, body.get());
  RoundedRect(cr, x, y, w, h, 3.5);
  cairo_fill(cr);

  // Side shading gives the cap its rounded width.
  Pattern sides = Linear(x, 0, x + w, 0);
  AddStop(sides.get(), 0, Hex(0x000000, 0.35));
  AddStop(sides.get(), 0.2, Hex(0xffffff, 0.04));
  AddStop(sides.get(), 0.5, Hex(0xffffff, 0.08));
  AddStop(sides.get(), 0.8, Hex(0xffffff, 0.02));
  AddStop(sides.get(), 1, Hex(0x000000, 0.4));
  cairo_set_source(cr, sides.get());
  RoundedRect(cr, x, y, w, h, 3.5);
  cairo_fill(cr);

  // Grip grooves on both ends.
  cairo_set_line_width(cr, 0.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (int i = 0; i < 6; ++i)
  {
    for (double base : {y + 6.0, y + h - 6.0 - 5 * 3.0})
    {
      const double gy = base + i * 3.0;
      SetColour(cr, Hex(0x000000, 0.55));
      cairo_move_to(cr, x + 3, gy);
      cairo_line_to(cr, x + w - 3, gy);
      cairo_stroke(cr);
      SetColour(cr, Hex(0xffffff, 0.10));
      cairo_move_to(cr, x + 3, gy + 0.7);
      cairo_line_to(cr, x + w - 3, gy + 0.7);
      cairo_stroke(cr);
    }
  }

  // The indicator line across the middle.
  SetColour(cr, Hex(0x000000, 0.6));
  cairo_rectangle(cr, x + 1, y + h / 2 - 1.1, w - 2, 2.6);
  cairo_fill(cr);
  SetColour(cr, Hex(0xf4f1e8));
  cairo_rectangle(cr, x + 1, y + h / 2 - 0.9, w - 2, 1.8);
  cairo_fill(cr);

  // Outline and a top highlight.
  SetColour(cr, Hex(0x000000, 0.8));
  cairo_set_line_width(cr, 0.6);
  RoundedRect(cr, x + 0.3, y + 0.3, w - 0.6, h - 0.6, 3.3);
  cairo_stroke(cr);
  SetColour(cr, Hex(0xffffff, 0.3));
  cairo_move_to(cr, x + 3, y + 0.9);
  cairo_line_to(cr, x + w - 3, y + 0.9);
  cairo_stroke(cr);
  return strip;
}

FrameStrip DrawFaderTrack()
{
  FrameStrip strip(static_cast<int>(kFaderWidth), static_cast<int>(kFaderTrackHeight), 1);
  Context frame = strip.Frame(0);
  cairo_t* cr = frame.get();
  // The slot runs the whole travel of the cap's centre, plus a little.
  constexpr double w = 6;
  const double x = (kFaderWidth - w) / 2;
  const double top = kFaderCapHeight / 2 - 8, bottom = kFaderTrackHeight - kFaderCapHeight / 2 + 8;

  // Light lip around the slot, then the slot itself with an inner shadow.
  SetColour(cr, Hex(0xffffff, 0.10));
  RoundedRect(cr, x - 1, top - 1, w + 2, bottom - top + 2.4, 4);
  cairo_fill(cr);
  SetColour(cr, Hex(0x050505));
  RoundedRect(cr, x, top, w, bottom - top, 3);
  cairo_fill(cr);
  Pattern inner = Linear(x, 0, x + w, 0);
  AddStop(inner.get(), 0, Hex(0x000000, 0.9));
  AddStop(inner.get(), 0.5, Hex(0x2a2c30, 0.6));
  AddStop(inner.get(), 1, Hex(0x000000, 0.9));
  cairo_set_source(cr, inner.get());
  RoundedRect(cr, x + 0.8, top + 1.5, w - 1.6, bottom - top - 3, 2.2);
  cairo_fill(cr);
  // The rail glints at the centre.
  SetColour(cr, Hex(0x8a8f96, 0.35));
  cairo_set_line_width(cr, 0.5);
  cairo_move_to(cr, kFaderWidth / 2, top + 4);
  cairo_line_to(cr, kFaderWidth / 2, bottom - 4);
  cairo_stroke(cr);
  return strip;
}

} // namespace ferrolun2::art
