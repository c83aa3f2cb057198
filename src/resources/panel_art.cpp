/*
 * Paints the editor panel's single opaque background bitmap. DrawBackground fills a vertical
 * gradient, BrushGrain then rewrites the raw pixels with seeded noise, and a fresh context layers
 * sheen, edges, text, wells, fader scales, the meter housing and faces, knob ticks and screws over
 * it. Every helper draws through the caller's context in panel units, at positions taken from the
 * layout constants. The meter faces use NeedleAngle and the pivot from meter_geometry.h, the same
 * geometry as the needle frames, so the painted scales line up with the needles.
 */
#include "artwork.h"
#include "meter_geometry.h"
#include "palette.h"
#include "panel_layout.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>

namespace ferrolun2::art
{
namespace
{

// Shared text styles; FaderScale copies kScaleStyle and swaps its colour for the mark labels.
constexpr TextStyle kLabelStyle{Typeface::SansBold, 6.6, palette::kLabel, 0.9};
constexpr TextStyle kCaptionStyle{Typeface::SansBold, 5.4, palette::kAccent, 1.1};
constexpr TextStyle kSmallStyle{Typeface::SansBold, 5.0, palette::kLabelDim, 0.6};
constexpr TextStyle kScaleStyle{Typeface::Roboto, 6.0, palette::kLabelDim, 0.1};

// Fine horizontal grain of brushed, anodised aluminium, written straight into the pixels.
void BrushGrain(cairo_surface_t* surface)
{
  // The flush puts cairo's pending drawing (the base gradient) into memory before the bytes are
  // read, and the mark_dirty at the end tells cairo that the pixels changed behind its back.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // A fixed seed makes the grain pattern identical on every run.
  std::uint32_t state = 0x9E3779B9u; // fixed seed: the same panel on every build
  // A xorshift step; dividing by the largest 32-bit value and subtracting 0.5 gives noise between
  // about -0.5 and 0.5.
  const auto noise = [&state]
  {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 4294967295.0 - 0.5;
  };
  for (int y = 0; y < height; ++y)
  {
    // Rows are stride bytes apart, which can be more than width times four, so each row pointer is
    // computed from the stride.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    // A per-row offset of up to about ±2.5 levels draws the horizontal brushing lines.
    const double rowShade = noise() * 5.0;
    double streak = 0;
    for (int x = 0; x < width; ++x)
    {
      // The streak keeps 98.5% of its value at each pixel and adds fresh noise, so it drifts
      // slowly along the row, making longer light and dark runs. The last term in delta adds
      // per-pixel speckle of up to ±1.
      streak = streak * 0.985 + noise() * 0.6;
      const double delta = rowShade + streak * 1.6 + noise() * 2.0;
      std::uint32_t pixel = row[x];
      // The top byte, unused in the opaque RGB24 format, is kept as it was, and the loop moves the
      // blue, green and red bytes (shifts 0, 8, 16) by the same delta.
      std::uint32_t out = pixel & 0xFF000000u;
      for (int shift = 0; shift <= 16; shift += 8)
      {
        const double channel = static_cast<double>((pixel >> shift) & 0xFFu) + delta;
        // Clamps to 0..255 and rounds to nearest: a channel of 52 with delta 3.4 gives 55.4, then
        // 55.9, stored as 55; a channel of 40 with delta -60 stores 0.
        const auto value = static_cast<std::uint32_t>(channel < 0 ? 0 : channel > 255 ? 255 : channel + 0.5);
        out |= value << shift;
      }
      row[x] = out;
    }
  }
  cairo_surface_mark_dirty(surface);
}

void Well(cairo_t* cr, double x, double y, double w, double h, double r)
{
  // A shallow recess: darker floor, shadow along the top, light along the bottom edge.
  SetColour(cr, palette::kEdgeLight);
  // The light shape reaches 0.5 beyond the well at the top and sides but 0.8 below it, so the lit
  // rim shows mostly along the lower edge.
  RoundedRect(cr, x - 0.5, y - 0.5, w + 1, h + 1.3, r + 0.5);
  cairo_fill(cr);
  Pattern floor = Linear(0, y, 0, y + h);
  AddStop(floor.get(), 0, Hex(0x1a1c1f, 0.9));
  AddStop(floor.get(), 1, Hex(0x222428, 0.85));
  cairo_set_source(cr, floor.get());
  RoundedRect(cr, x, y, w, h, r);
  cairo_fill(cr);
  // The shadow gradient reaches zero alpha 5 units down and cairo's default pad extend holds that
  // zero, so only the top strip darkens.
  Pattern lip = Linear(0, y, 0, y + 5);
  AddStop(lip.get(), 0, Hex(0x000000, 0.5));
  AddStop(lip.get(), 1, Hex(0x000000, 0));
  cairo_set_source(cr, lip.get());
  RoundedRect(cr, x, y, w, h, r);
  cairo_fill(cr);
}

void Screw(cairo_t* cr, double cx, double cy, double slotAngle)
{
  // The shadow sits down and to the right of the head, matching light from the upper left.
  SoftShadow(cr, cx + 0.3, cy + 0.9, 6.2, 0.6);
  Pattern head = Linear(cx - 4.5, cy - 4.5, cx + 4.5, cy + 4.5);
  AddStop(head.get(), 0, Hex(0xd9dce0));
  AddStop(head.get(), 0.5, Hex(0x8d9197));
  AddStop(head.get(), 1, Hex(0x3d4045));
  cairo_set_source(cr, head.get());
  Circle(cr, cx, cy, 4.5);
  cairo_fill(cr);
  SetColour(cr, Hex(0x000000, 0.5));
  cairo_set_line_width(cr, 0.4);
  Circle(cr, cx, cy, 4.5);
  cairo_stroke(cr);
  // Cross-head recess.
  cairo_save(cr);
  // Translating to the centre and rotating by slotAngle lets the recess be drawn about the origin;
  // the save and restore undo this and the butt cap.
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, slotAngle);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (int k = 0; k < 2; ++k)
  {
    SetColour(cr, Hex(0x1a1b1d));
    cairo_set_line_width(cr, 1.1);
    cairo_move_to(cr, -3, 0);
    cairo_line_to(cr, 3, 0);
    cairo_stroke(cr);
    SetColour(cr, Hex(0xffffff, 0.35));
    cairo_set_line_width(cr, 0.3);
    cairo_move_to(cr, -3, 0.7);
    cairo_line_to(cr, 3, 0.7);
    cairo_stroke(cr);
    cairo_rotate(cr, std::numbers::pi / 2);
  }
  cairo_restore(cr);
}

// Scale marks around a knob: eleven ticks over its travel, the ends a little longer.
void KnobTicks(cairo_t* cr, Spot knob)
{
  // Ticks are measured from the knob's centre.
  const double cx = knob.x + kKnobSize / 2, cy = knob.y + kKnobSize / 2;
  cairo_set_line_width(cr, 0.8);
  for (int i = 0; i <= 10; ++i)
  {
    // i from 0 to 10 steps 27 degrees from -135 to +135. With c = -cos, angle 0 points straight up
    // and positive angles go clockwise.
    const double a = (-135 + 27.0 * i) * std::numbers::pi / 180;
    const double s = std::sin(a), c = -std::cos(a);
    const bool end = i == 0 || i == 10;
    // Ticks start at radius 26.5, outside the knob, and the end ticks reach 30.5 instead of 29.
    const double r0 = 26.5, r1 = end ? 30.5 : 29;
    SetColour(cr, end ? palette::kLabel : palette::kLabelDim);
    cairo_move_to(cr, cx + s * r0, cy + c * r0);
    cairo_line_to(cr, cx + s * r1, cy + c * r1);
    cairo_stroke(cr);
  }
}

void KnobLabel(cairo_t* cr, const Fonts& fonts, Spot knob, std::string_view text, double baseline)
{
  DrawText(cr, fonts, kLabelStyle, text, knob.x + kKnobSize / 2, baseline, Align::Centre);
}

// The scale beside a fader: ticks at normalised positions, numbers on the outer side.
struct FaderMark
{
  double position;
  const char* text;
};

void FaderScale(cairo_t* cr, const Fonts& fonts, Spot fader, const FaderMark* marks, std::size_t count,
                bool numbersLeft)
{
  // travelTop is the cap centre at the top of its travel, and travel is how far that centre can
  // move.
  const double centre = fader.x + kFaderWidth / 2;
  const double travelTop = fader.y + kFaderCapHeight / 2;
  const double travel = kFaderTrackHeight - kFaderCapHeight;
  for (std::size_t i = 0; i < count; ++i)
  {
    // Position 1 is the top of the travel and 0 the bottom: position 0.5 lands at travelTop +
    // travel / 2.
    const double y = travelTop + travel * (1 - marks[i].position);
    // A mark with empty text is a minor tick, shorter and dimmer.
    const bool major = marks[i].text[0] != '\0';
    SetColour(cr, major ? palette::kLabel : palette::kLabelDim);
    cairo_set_line_width(cr, major ? 0.8 : 0.6);
    const double len = major ? 10 : 6;
    // Ticks are drawn on both sides of the centre, leaving a 14-unit gap around the fader slot.
    cairo_move_to(cr, centre - 7 - len, y);
    cairo_line_to(cr, centre - 7, y);
    cairo_move_to(cr, centre + 7, y);
    cairo_line_to(cr, centre + 7 + len, y);
    cairo_stroke(cr);
    if (major)
    {
      TextStyle style = kScaleStyle;
      style.colour = palette::kLabel;
      // Labels sit 19.5 from the centre, right-aligned on the left or left-aligned on the right,
      // so they stay clear of the ticks; y + 2.2 moves the baseline down to centre the digits on
      // the tick.
      if (numbersLeft)
        DrawText(cr, fonts, style, marks[i].text, centre - 19.5, y + 2.2, Align::Right);
      else
        DrawText(cr, fonts, style, marks[i].text, centre + 19.5, y + 2.2, Align::Left);
    }
  }
}

// One raised metal housing holding both meter windows.
void MeterHousing(cairo_t* cr)
{
  constexpr double kFrame = 6;
  // The housing spans from the left edge of the left glass to the right edge of the right glass,
  // with a 6-unit frame on every side.
  const double x = kLeftGlass.x - kFrame, y = kLeftGlass.y - kFrame;
  const double w = kRightGlass.x + kGlassWidth + kFrame - x, h = kGlassHeight + 2 * kFrame;
  // Five translucent layers are drawn from widest to narrowest, so the alpha builds up near the
  // housing and fades outward.
  for (int i = 5; i >= 1; --i)
  {
    SetColour(cr, Hex(0x000000, 0.08));
    RoundedRect(cr, x - i * 0.7, y + 1.5 - i * 0.3, w + i * 1.4, h + i * 1.1, 10 + i * 0.6);
    cairo_fill(cr);
  }
  Pattern frame = Linear(0, y, 0, y + h);
  AddStop(frame.get(), 0, Hex(0x55595f));
  AddStop(frame.get(), 0.07, Hex(0x3a3d42));
  AddStop(frame.get(), 0.93, Hex(0x25272b));
  AddStop(frame.get(), 1, Hex(0x151619));
  cairo_set_source(cr, frame.get());
  RoundedRect(cr, x, y, w, h, 10);
  cairo_fill(cr);
  SetColour(cr, Hex(0xffffff, 0.2));
  cairo_set_line_width(cr, 0.6);
  RoundedRect(cr, x + 0.4, y + 0.4, w - 0.8, h - 0.8, 9.6);
  cairo_stroke(cr);
  // A seam between the two windows.
  const double seam = (kLeftGlass.x + kGlassWidth + kRightGlass.x) / 2;
  SetColour(cr, Hex(0x000000, 0.45));
  cairo_move_to(cr, seam - 0.3, y + 3);
  cairo_line_to(cr, seam - 0.3, y + h - 3);
  cairo_stroke(cr);
  SetColour(cr, Hex(0xffffff, 0.08));
  cairo_move_to(cr, seam + 0.4, y + 3);
  cairo_line_to(cr, seam + 0.4, y + h - 3);
  cairo_stroke(cr);
}

// A point on the meter face: `r` from the pivot at the needle angle of `position`.
std::pair<double, double> FacePoint(Spot face, double position, double r)
{
  const double a = NeedleAngle(position);
  // Y subtracts the cosine because cairo's y grows downward, so position 0.5 (angle 0) lies
  // straight above the pivot at distance r.
  return {face.x + kPivotX + std::sin(a) * r, face.y + kPivotY - std::cos(a) * r};
}

void FaceTick(cairo_t* cr, Spot face, double position, double r0, double r1)
{
  const auto [x0, y0] = FacePoint(face, position, r0);
  const auto [x1, y1] = FacePoint(face, position, r1);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

void FaceLabel(cairo_t* cr, const Fonts& fonts, Spot face, double position, std::string_view text,
               const TextStyle& style)
{
  // Labels sit 11.5 beyond the scale arc, past the longest ticks at +5.5, and y + size * 0.36
  // lowers the baseline so the text is roughly centred on that point.
  const auto [x, y] = FacePoint(face, position, kScaleRadius + 11.5);
  DrawText(cr, fonts, style, text, x, y + style.size * 0.36, Align::Centre);
}

void FaceArc(cairo_t* cr, Spot face, double from, double to, double r)
{
  cairo_new_sub_path(cr);
  // cairo_arc angles start from the positive x axis, while NeedleAngle starts from vertical, so a
  // quarter turn is subtracted: position 0.5 becomes -pi/2, straight up. The arc runs from `from`
  // to `to` in increasing angle, left to right across the face.
  cairo_arc(cr, face.x + kPivotX, face.y + kPivotY, r, NeedleAngle(from) - std::numbers::pi / 2,
            NeedleAngle(to) - std::numbers::pi / 2);
  cairo_stroke(cr);
}

// Backlit ivory face with the dark pivot band, shared by both meters.
void FaceGround(cairo_t* cr, Spot face)
{
  // The clip stays set after this returns, and LevelFace and GainFace wrap the call in
  // cairo_save/cairo_restore to remove it.
  RoundedRect(cr, face.x, face.y, kNeedleWidth, kNeedleHeight, 4);
  cairo_clip(cr);
  Pattern light = Radial(face.x + kPivotX, face.y + 30, 10, face.x + kPivotX, face.y + 50, 130);
  AddStop(light.get(), 0, palette::kFaceLight);
  AddStop(light.get(), 0.6, Mix(palette::kFaceLight, palette::kFaceDark, 0.6));
  AddStop(light.get(), 1, Shade(palette::kFaceDark, 0.82));
  cairo_set_source(cr, light.get());
  cairo_paint(cr);

  // Pivot band: a dark cover across the bottom with a curved top edge.
  const double top = face.y + kFaceBandTop;
  cairo_move_to(cr, face.x, top + 3);
  // The band's top edge starts 3 below kFaceBandTop at both sides and bows upward toward the
  // middle, with its control points 2 above it.
  cairo_curve_to(cr, face.x + kNeedleWidth * 0.3, top - 2, face.x + kNeedleWidth * 0.7, top - 2,
                 face.x + kNeedleWidth, top + 3);
  cairo_line_to(cr, face.x + kNeedleWidth, face.y + kNeedleHeight);
  cairo_line_to(cr, face.x, face.y + kNeedleHeight);
  cairo_close_path(cr);
  Pattern band = Linear(0, top, 0, face.y + kNeedleHeight);
  AddStop(band.get(), 0, Hex(0x2a2b2e));
  AddStop(band.get(), 1, Hex(0x121315));
  cairo_set_source(cr, band.get());
  // fill_preserve keeps the path so the same outline can then be stroked as a dark edge.
  cairo_fill_preserve(cr);
  SetColour(cr, Hex(0x000000, 0.5));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

void LevelFace(cairo_t* cr, const Fonts& fonts, Spot face)
{
  cairo_save(cr);
  FaceGround(cr, face);
  const TextStyle ink{Typeface::SansBold, 6.8, palette::kFaceInk, 0};
  TextStyle red = ink;
  red.colour = palette::kFaceRed;

  // Red zone above 0.
  const double zeroPos = kVuScale[9].position;
  SetColour(cr, palette::kFaceRed);
  cairo_set_line_width(cr, 3.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  FaceArc(cr, face, zeroPos, 1, kScaleRadius + 1.6);
  SetColour(cr, palette::kFaceInk);
  cairo_set_line_width(cr, 0.8);
  FaceArc(cr, face, 0, zeroPos, kScaleRadius);
  SetColour(cr, palette::kFaceRed);
  FaceArc(cr, face, zeroPos, 1, kScaleRadius);

  for (const ScalePoint& p : kVuScale)
  {
    const bool hot = p.db > 0;
    SetColour(cr, hot ? palette::kFaceRed : palette::kFaceInk);
    cairo_set_line_width(cr, 0.9);
    FaceTick(cr, face, p.position, kScaleRadius - 1, kScaleRadius + 5.5);
    // The -6 and -4 labels are skipped but still get their ticks.
    const bool crowded = p.db == -6 || p.db == -4;
    if (crowded) continue;
    std::string text = std::to_string(static_cast<int>(p.db));
    if (p.db > 0) text = "+" + text;
    // Positive values get a leading "+", and 0 dB is labelled in red with the hot values.
    FaceLabel(cr, fonts, face, p.position, text, hot || p.db == 0 ? red : ink);
  }
  // Minor marks between the labelled points.
  cairo_set_line_width(cr, 0.5);
  SetColour(cr, palette::kFaceInk);
  // A minor tick goes halfway between each pair of neighbouring scale points: between -20
  // (position 0) and -10 (0.11) it falls at 0.055. It is red from the 0 dB point upward.
  for (std::size_t i = 0; i + 1 < kVuScale.size(); ++i)
  {
    const double mid = (kVuScale[i].position + kVuScale[i + 1].position) / 2;
    SetColour(cr, kVuScale[i].db >= 0 ? palette::kFaceRed : palette::kFaceInk);
    FaceTick(cr, face, mid, kScaleRadius - 1, kScaleRadius + 2.5);
  }

  DrawText(cr, fonts, {Typeface::SansBold, 13, WithAlpha(palette::kFaceInk, 0.85), 1.5}, "VU",
           face.x + kPivotX, face.y + 62, Align::Centre);
  DrawText(cr, fonts, {Typeface::SansBold, 4.6, WithAlpha(palette::kFaceInk, 0.6), 0.8}, "dB REL. TARGET",
           face.x + kPivotX, face.y + 72, Align::Centre);
  DrawText(cr, fonts, {Typeface::Roboto, 4.6, WithAlpha(palette::kFaceInk, 0.55), 0.6}, "Korvel", face.x + 10,
           face.y + 82, Align::Left);
  // The caption is drawn after the restore, outside the face's clip.
  cairo_restore(cr);

  // Captions in the pivot band.
  DrawText(cr, fonts, kSmallStyle, "TARGET", kTargetReadout.x + kReadoutWidth + 3,
           kTargetReadout.y + kReadoutHeight / 2 + 1.8, Align::Left);
}

void GainFace(cairo_t* cr, const Fonts& fonts, Spot face)
{
  cairo_save(cr);
  FaceGround(cr, face);
  const TextStyle ink{Typeface::SansBold, 7.5, palette::kFaceInk, 0};

  // Cut half in a cool tint, boost half in a warm one.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_width(cr, 3.2);
  SetColour(cr, Hex(0x2a6fc0, 0.75));
  // The two coloured arcs stop at 0.495 and start at 0.505, leaving a small gap at the centre
  // mark.
  FaceArc(cr, face, 0, 0.495, kScaleRadius + 1.6);
  SetColour(cr, Hex(0xc42a22, 0.75));
  FaceArc(cr, face, 0.505, 1, kScaleRadius + 1.6);
  SetColour(cr, palette::kFaceInk);
  cairo_set_line_width(cr, 0.8);
  FaceArc(cr, face, 0, 1, kScaleRadius);
  // 21 ticks at steps of 0.05; every fifth, at 0, 0.25, 0.5, 0.75 and 1, is major and longer.
  for (int i = 0; i <= 20; ++i)
  {
    const double p = i / 20.0;
    const bool major = i % 5 == 0;
    cairo_set_line_width(cr, major ? 0.9 : 0.5);
    FaceTick(cr, face, p, kScaleRadius - 1, kScaleRadius + (major ? 5.5 : 2.5));
  }
  FaceLabel(cr, fonts, face, 0, "\u2212", ink);
  FaceLabel(cr, fonts, face, 0.5, "0", ink);
  FaceLabel(cr, fonts, face, 1, "+", ink);
  const TextStyle words{Typeface::SansBold, 4.6, WithAlpha(palette::kFaceInk, 0.6), 0.8};
  {
    // The words sit 12 inside the scale arc, near each end of the sweep.
    const auto [x, y] = FacePoint(face, 0.14, kScaleRadius - 12);
    DrawText(cr, fonts, words, "CUT", x, y, Align::Centre);
  }
  {
    const auto [x, y] = FacePoint(face, 0.86, kScaleRadius - 12);
    DrawText(cr, fonts, words, "BOOST", x, y, Align::Centre);
  }
  DrawText(cr, fonts, {Typeface::SansBold, 10, WithAlpha(palette::kFaceInk, 0.85), 1.5}, "GAIN",
           face.x + kPivotX, face.y + 60, Align::Centre);
  DrawText(cr, fonts, {Typeface::SansBold, 4.6, WithAlpha(palette::kFaceInk, 0.6), 0.8}, "RIDE RANGE",
           face.x + kPivotX, face.y + 70, Align::Centre);
  cairo_restore(cr);

  // MIN is placed to the right of its read-out and MAX to the left of its own.
  DrawText(cr, fonts, kSmallStyle, "MIN", kMinGainReadout.x + kReadoutWidth + 3,
           kMinGainReadout.y + kReadoutHeight / 2 + 1.8, Align::Left);
  DrawText(cr, fonts, kSmallStyle, "MAX", kMaxGainReadout.x - 3, kMaxGainReadout.y + kReadoutHeight / 2 + 1.8,
           Align::Right);
}

void Brand(cairo_t* cr, const Fonts& fonts)
{
  DrawText(cr, fonts, {Typeface::SansBold, 17, Hex(0xeceef1), 0.2}, "Ferrolun2", 24, 28, Align::Left);
  DrawText(cr, fonts, {Typeface::SansBold, 4.8, palette::kAccent, 1.25}, "AUTOMATIC GAIN RIDER", 25, 35.5,
           Align::Left);
  DrawText(cr, fonts, {Typeface::Roboto, 15, palette::kAccent, 2.5}, "Korvel", kPanelWidth - 24, 28,
           Align::Right);
  DrawText(cr, fonts, {Typeface::SansBold, 4.8, palette::kLabelDim, 1.25}, "STUDIO DYNAMICS",
           kPanelWidth - 24, 35.5, Align::Right);
}

void TopBar(cairo_t* cr)
{
  Well(cr, 182, 10, 300, 32, 5);
  // The preset name window.
  const double x = kPresetNameLeftTop.x - 3, y = kPresetNameLeftTop.y + 1;
  const double w = kPresetNameRightBottom.x - kPresetNameLeftTop.x + 6;
  const double h = kPresetNameRightBottom.y - kPresetNameLeftTop.y - 1;
  SetColour(cr, Hex(0xffffff, 0.07));
  RoundedRect(cr, x, y + 0.6, w, h, 3);
  cairo_fill(cr);
  Pattern lcd = Linear(0, y, 0, y + h);
  AddStop(lcd.get(), 0, Hex(0x0a0b0c));
  AddStop(lcd.get(), 1, Hex(0x151618));
  cairo_set_source(cr, lcd.get());
  RoundedRect(cr, x, y, w, h, 3);
  cairo_fill(cr);
}

} // namespace

FrameStrip DrawBackground(const Fonts& fonts)
{
  // The last argument makes the strip opaque (RGB24), the format BrushGrain's byte handling works
  // on.
  FrameStrip strip(static_cast<int>(kPanelWidth), static_cast<int>(kPanelHeight), 1, true);
  {
    Context frame = strip.Frame(0);
    cairo_t* cr = frame.get();
    Pattern base = Linear(0, 0, 0, kPanelHeight);
    AddStop(base.get(), 0, palette::kPanelTop);
    AddStop(base.get(), 1, palette::kPanelBottom);
    cairo_set_source(cr, base.get());
    cairo_paint(cr);
  }
  // Grain is applied to the bare gradient only; everything painted after it covers the grain.
  BrushGrain(strip.Raw());

  // A new context for the same frame, with the same scale and clip.
  Context frame = strip.Frame(0);
  cairo_t* cr = frame.get();

  // Light falls from above: a soft sheen at the top, darker corners.
  Pattern sheen = Radial(kPanelWidth / 2, -120, 50, kPanelWidth / 2, 40, 520);
  AddStop(sheen.get(), 0, Hex(0xffffff, 0.07));
  AddStop(sheen.get(), 0.6, Hex(0xffffff, 0));
  AddStop(sheen.get(), 1, Hex(0x000000, 0.28));
  cairo_set_source(cr, sheen.get());
  cairo_paint(cr);

  // Panel edges.
  cairo_set_line_width(cr, 1);
  SetColour(cr, Hex(0xffffff, 0.12));
  RoundedRect(cr, 1.5, 1.5, kPanelWidth - 3, kPanelHeight - 3, 6);
  cairo_stroke(cr);
  SetColour(cr, Hex(0x000000, 0.7));
  RoundedRect(cr, 0.5, 0.5, kPanelWidth - 1, kPanelHeight - 1, 6);
  cairo_stroke(cr);

  Brand(cr, fonts);
  TopBar(cr);

  // Section wells.
  Well(cr, 116, 226, 216, 112, 6);
  Well(cr, 336, 226, 172, 112, 6);
  Well(cr, 116, 343, 216, 127, 6);
  Well(cr, 336, 343, 172, 127, 6);
  DrawText(cr, fonts, kCaptionStyle, "RIDE TIMING", 124, 237, Align::Left);
  DrawText(cr, fonts, kCaptionStyle, "GAIN RANGE", 344, 237, Align::Left);
  DrawText(cr, fonts, kCaptionStyle, "KEY FILTER", 124, 351, Align::Left);
  DrawText(cr, fonts, kCaptionStyle, "NOISE FLOOR", 344, 351, Align::Left);

  // Faders: long wells with their scales.
  for (Spot fader : {kTargetFader, kOutputFader})
  {
    // Each fader well is inset 4 on both sides and extends 6 above and below the track.
    Well(cr, fader.x + 4, fader.y - 6, kFaderWidth - 8, kFaderTrackHeight + 12, 6);
  }
  // Target level: -72..0 dB, the upper two thirds for the last 24 dB.
  constexpr FaderMark kTargetMarks[] = {{1, "0"},        {0.9167, ""},  {0.8333, "-6"},  {0.75, ""},
                                        {0.6667, "-12"}, {0.5833, ""},  {0.5, "-18"},    {0.4167, ""},
                                        {0.3333, "-24"}, {0.25, "-30"}, {0.1667, "-36"}, {0.1111, "-48"},
                                        {0.0556, "-60"}, {0, "-72"}};
  // The output scale is linear, 6 dB per eighth of the travel from -24 to +24.
  constexpr FaderMark kOutputMarks[] = {{1, "+24"},    {0.875, "+18"}, {0.75, "+12"},
                                        {0.625, "+6"}, {0.5, "0"},     {0.375, "-6"},
                                        {0.25, "-12"}, {0.125, "-18"}, {0, "-24"}};
  // In the target marks, 0 to -24 dB fills positions 1 to 0.3333 at 6 dB per twelfth. Below that,
  // -30 and -36 take 6 dB per twelfth, and -48, -60 and -72 take 12 dB per eighteenth.
  FaderScale(cr, fonts, kTargetFader, kTargetMarks, std::size(kTargetMarks), true);
  FaderScale(cr, fonts, kOutputFader, kOutputMarks, std::size(kOutputMarks), false);
  DrawText(cr, fonts, kLabelStyle, "TARGET", kTargetFader.x + kFaderWidth / 2, 484, Align::Centre);
  DrawText(cr, fonts, kLabelStyle, "OUTPUT", kOutputFader.x + kFaderWidth / 2, 484, Align::Centre);
  DrawText(cr, fonts, kSmallStyle, "dB", kTargetFader.x + kFaderWidth / 2, kTargetFader.y + 3, Align::Centre);
  DrawText(cr, fonts, kSmallStyle, "dB", kOutputFader.x + kFaderWidth / 2, kOutputFader.y + 3, Align::Centre);

  // Meters.
  MeterHousing(cr);
  // The level face goes in the left window and the gain face in the right one, each at the offset
  // of its needle frames.
  LevelFace(cr, fonts, kLeftNeedles);
  GainFace(cr, fonts, kRightNeedles);

  // Indicator labels under the lights and the power switch.
  DrawText(cr, fonts, kSmallStyle, "CLIP", kClipLed.x + kLedSize / 2, 213, Align::Centre);
  DrawText(cr, fonts, kSmallStyle, "IDLE", kIdleLed.x + kLedSize / 2, 213, Align::Centre);
  DrawText(cr, fonts, kSmallStyle, "RIDE", kRideLed.x + kLedSize / 2, 213, Align::Centre);
  DrawText(cr, fonts, kSmallStyle, "POWER", kPowerSwitch.x + 17, 219, Align::Centre);

  // Knobs: tick rings and names.
  for (Spot knob : {kAttackKnob, kReleaseKnob, kMinGainKnob, kMaxGainKnob, kLowCutKnob, kHighCutKnob,
                    kNoiseKnob, kIdleKnob})
    KnobTicks(cr, knob);
  KnobLabel(cr, fonts, kAttackKnob, "ATTACK", 331);
  KnobLabel(cr, fonts, kReleaseKnob, "RELEASE", 331);
  KnobLabel(cr, fonts, kMinGainKnob, "MIN", 331);
  KnobLabel(cr, fonts, kMaxGainKnob, "MAX", 331);
  KnobLabel(cr, fonts, kLowCutKnob, "LOW CUT", 457);
  KnobLabel(cr, fonts, kHighCutKnob, "HIGH CUT", 457);
  KnobLabel(cr, fonts, kNoiseKnob, "NOISE", 457);
  KnobLabel(cr, fonts, kIdleKnob, "IDLE", 457);
  DrawText(cr, fonts, kSmallStyle, "LINK", kLinkAttackRelease.x + kLinkSize / 2, kLinkAttackRelease.y + 27,
           Align::Centre);
  DrawText(cr, fonts, kSmallStyle, "LINK", kLinkMinMax.x + kLinkSize / 2, kLinkMinMax.y + 27, Align::Centre);
  DrawText(cr, fonts, kSmallStyle, "AUTO REL", kAutoReleaseButton.x + kButtonWidth / 2,
           kAutoReleaseButton.y + kButtonHeight + 7, Align::Centre);
  DrawText(cr, fonts, kSmallStyle, "FOCUS", kFocusButton.x + kButtonWidth / 2, kFocusButton.y - 3,
           Align::Centre);
  DrawText(cr, fonts, kSmallStyle, "PRE-DELAY", kPreDelayButton.x + kButtonWidth / 2,
           kPreDelayButton.y + kButtonHeight + 7, Align::Centre);

  // Corner screws.
  Screw(cr, 11, 11, 0.3);
  // Each screw gets its own slot angle, so the four crosses don't line up; the bottom pair sits 28
  // above the panel's lower edge.
  Screw(cr, kPanelWidth - 11, 11, 1.1);
  Screw(cr, 11, kPanelHeight - 28, 0.7);
  Screw(cr, kPanelWidth - 11, kPanelHeight - 28, 0.2);
  return strip;
}

} // namespace ferrolun2::art
