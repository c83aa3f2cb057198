#pragma once

#include <cairo.h>

#include <memory>
#include <string>

namespace ferrolun2::art
{

struct CairoDeleter
{
  void operator()(cairo_t* c) const { cairo_destroy(c); }
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Context = std::unique_ptr<cairo_t, CairoDeleter>;
using Surface = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using Pattern = std::unique_ptr<cairo_pattern_t, CairoDeleter>;

/** Bitmaps are stored at double resolution: one editor unit is two pixels. */
inline constexpr int kPixelsPerUnit = 2;

struct Colour
{
  double r = 0, g = 0, b = 0, a = 1;
};

/** 0xRRGGBB */
constexpr Colour Hex(unsigned rgb, double alpha = 1.0)
{
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}
Colour Mix(Colour a, Colour b, double t);
Colour WithAlpha(Colour c, double alpha);
/** Multiplies the brightness, keeping the alpha. */
Colour Shade(Colour c, double factor);

void SetColour(cairo_t* cr, Colour c);
void AddStop(cairo_pattern_t* p, double offset, Colour c);
Pattern Linear(double x0, double y0, double x1, double y1);
Pattern Radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Circle(cairo_t* cr, double cx, double cy, double r);

/** A soft round shadow: black fading from `alpha` at the centre to nothing at radius r. */
void SoftShadow(cairo_t* cr, double cx, double cy, double r, double alpha);

/** The frames of one bitmap, stacked vertically, drawn in editor units at double resolution. */
class FrameStrip
{
public:
  FrameStrip(int frameWidth, int frameHeight, int frames, bool opaque = false);

  /** Origin at the top-left corner of frame `index` (0-based), editor units, clipped to the frame. */
  Context Frame(int index) const;
  /** Writes the whole strip; false when the file cannot be written. */
  bool WritePng(const std::string& path) const;

  int FrameWidth() const { return mFrameWidth; }
  int FrameHeight() const { return mFrameHeight; }
  int Frames() const { return mFrames; }
  cairo_surface_t* Raw() const { return mSurface.get(); }

private:
  int mFrameWidth;
  int mFrameHeight;
  int mFrames;
  Surface mSurface;
};

} // namespace ferrolun2::art
