/*
 * Colour arithmetic on the Colour struct, cairo setters, pattern and path builders, and
 * FrameStrip, which owns one image surface holding equally sized frames stacked top to bottom.
 * Callers draw through a context from Frame, then save the whole strip with WritePng.
 */
#include "canvas.h"

#include <algorithm>
#include <numbers>

namespace ferrolun2::art
{

Colour Mix(Colour a, Colour b, double t)
{
  // Blends each channel linearly, alpha included, and t is not clamped: a red of 0.2 mixed toward
  // 0.6 at t = 0.25 gives 0.3.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour WithAlpha(Colour c, double alpha)
{
  c.a = alpha;
  return c;
}

Colour Shade(Colour c, double factor)
{
  return {std::clamp(c.r * factor, 0.0, 1.0), std::clamp(c.g * factor, 0.0, 1.0),
          std::clamp(c.b * factor, 0.0, 1.0), c.a};
}

void SetColour(cairo_t* cr, Colour c)
{
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void AddStop(cairo_pattern_t* p, double offset, Colour c)
{
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

Pattern Linear(double x0, double y0, double x1, double y1)
{
  return Pattern(cairo_pattern_create_linear(x0, y0, x1, y1));
}

Pattern Radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1)
{
  return Pattern(cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1));
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
  // Clamping the radius to half the shorter side keeps the corner arcs from overlapping: w 20, h
  // 10, r 8 becomes r 5, so the short ends turn into semicircles.
  r = std::min({r, w / 2, h / 2});
  constexpr double kQuarter = std::numbers::pi / 2;
  // A new sub-path stops the first arc from being joined by a line to whatever point the path was
  // at before.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kQuarter, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kQuarter);
  cairo_arc(cr, x + r, y + h - r, r, kQuarter, 2 * kQuarter);
  cairo_arc(cr, x + r, y + r, r, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r)
{
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
}

void SoftShadow(cairo_t* cr, double cx, double cy, double r, double alpha)
{
  Pattern p = Radial(cx, cy, 0, cx, cy, r);
  AddStop(p.get(), 0, Hex(0, alpha));
  AddStop(p.get(), 0.55, Hex(0, alpha * 0.75));
  AddStop(p.get(), 1, Hex(0, 0));
  cairo_set_source(cr, p.get());
  Circle(cr, cx, cy, r);
  cairo_fill(cr);
}

FrameStrip::FrameStrip(int frameWidth, int frameHeight, int frames, bool opaque)
    : mFrameWidth(frameWidth), mFrameHeight(frameHeight), mFrames(frames),
      mSurface(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                          frameWidth * kPixelsPerUnit, frameHeight * kPixelsPerUnit * frames))
{
}

Context FrameStrip::Frame(int index) const
{
  Context cr(cairo_create(mSurface.get()));
  cairo_scale(cr.get(), kPixelsPerUnit, kPixelsPerUnit);
  // Because the scale comes first, the offset is in editor units: frame 3 of a 24-unit-high strip
  // starts 72 units (144 pixels) down. The clip keeps drawing out of neighbouring frames.
  cairo_translate(cr.get(), 0, static_cast<double>(index) * mFrameHeight);
  cairo_rectangle(cr.get(), 0, 0, mFrameWidth, mFrameHeight);
  cairo_clip(cr.get());
  cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
  return cr;
}

bool FrameStrip::WritePng(const std::string& path) const
{
  // Flushing writes pending drawing into the surface, and a surface already in an error state
  // returns false without writing a file.
  cairo_surface_flush(mSurface.get());
  return cairo_surface_status(mSurface.get()) == CAIRO_STATUS_SUCCESS &&
         cairo_surface_write_to_png(mSurface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace ferrolun2::art
