/*
 * Carries out the drawing primitives, text layout and the redraw cycle, all on cairo. A frame runs
 * as follows: OnTimer limits work to the frame rate and animates the controls. IsDirty then
 * gathers the dirty regions in editor units, and Draw turns each region into whole device pixels.
 * DrawRegion clears those pixels and repaints every control that meets them, scaled by the total
 * scale. mCairo exists only inside Draw, so a primitive called at any other time returns at once.
 * Text measurement uses the separate mMeasure context and therefore works outside Draw.
 */
#include "framework/graphics/igraphics.h"

#include "framework/core/text_encoding.h"
#include "framework/graphics/control_bases.h"
#include "framework/graphics/message_box_control.h"
#include "framework/graphics/popup_menu_control.h"
#include "framework/graphics/text_entry_control.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace iplug::igraphics
{

namespace
{

void SetSource(cairo_t* cr, const IColor& c, const IBlendSpec* blend)
{
  // The blend weight, clamped to [0, 1], scales only the colour's alpha; an opaque colour at
  // weight 0.5 becomes half transparent, and no blend leaves it unchanged.
  const double weight = blend ? std::clamp(double(blend->mWeight), 0.0, 1.0) : 1.0;
  cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0 * weight);
}

void RoundRectPath(cairo_t* cr, const IRect& r, float radius)
{
  // The radius is clamped to half the shorter side so the arcs never cross; a 40 x 20 rect asked
  // for radius 15 gets 10, which gives round ends, and a negative radius gives square corners.
  const double rad = std::clamp(double(radius), 0.0, std::min(r.W(), r.H()) / 2.0);
  const double l = r.L, t = r.T, rr = r.R, b = r.B;
  cairo_new_sub_path(cr);
  // Cairo's angles grow clockwise on this y-down surface, so the corners are traced top-right,
  // bottom-right, bottom-left, then top-left.
  cairo_arc(cr, rr - rad, t + rad, rad, -M_PI / 2.0, 0.0);
  cairo_arc(cr, rr - rad, b - rad, rad, 0.0, M_PI / 2.0);
  cairo_arc(cr, l + rad, b - rad, rad, M_PI / 2.0, M_PI);
  cairo_arc(cr, l + rad, t + rad, rad, M_PI, 3.0 * M_PI / 2.0);
  cairo_close_path(cr);
}

void ApplyTextOptions(cairo_t* cr)
{
  // No hinting: text measures the same in editor units at every scale.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  // cairo_set_font_options copies the options, which is why the object can be destroyed straight
  // after.
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

std::vector<std::string_view> SplitLines(std::string_view text)
{
  // There is always at least one line: "" gives one empty line, and "a\nb\n" gives "a", "b" and
  // "", so a trailing newline adds a line of height.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;)
  {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
    {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// Cairo takes nothing else: a text that is not valid UTF-8, or a size, angle or place that is not
// finite, puts the context into an error state in which it draws nothing more.
bool IsFinite(const ITextStyle& style)
{
  return std::isfinite(style.mSize) && std::isfinite(style.mAngle);
}
bool IsFinite(const IRect& r)
{
  return std::isfinite(r.L) && std::isfinite(r.T) && std::isfinite(r.R) && std::isfinite(r.B);
}

double Advance(cairo_t* cr, std::string_view line)
{
  // A string_view need not be null-terminated, but cairo wants a C string. x_advance is the pen
  // movement, which includes spacing, not the ink width.
  const std::string copy(line);
  cairo_text_extents_t te;
  cairo_text_extents(cr, copy.c_str(), &te);
  return te.x_advance;
}

} // namespace

// Shapes and bitmaps ----------------------------------------------------------------------------

void IGraphics::DrawBitmapFrame(const IBitmapHandle& bitmap, const IRect& dest, int srcX, int srcY,
                                const IBlendSpec* blend)
{
  // The source surface and any weighted blend are checked before anything is built; a weight of
  // zero or less paints nothing.
  if (!mCairo || !bitmap.IsValid() || dest.Degenerate()) return;
  const double weight = blend ? std::clamp(double(blend->mWeight), 0.0, 1.0) : 1.0;
  if (weight <= 0.0) return;

  const BitmapImage& image = *bitmap.Image();
  // s is image pixels per editor unit. With s = 2, srcX 30 and a dest 20 wide, the frame starts at
  // image pixel 60 and is min(40, imageWidth - 60) pixels wide.
  const double s = bitmap.Scale();
  const double x0 = std::max(0.0, srcX * s);
  const double y0 = std::max(0.0, srcY * s);
  const double w = std::min(dest.W() * s, image.PixelWidth() - x0);
  const double h = std::min(dest.H() * s, image.PixelHeight() - y0);
  if (w <= 0.0 || h <= 0.0) return;

  // A sub-surface per frame, padded at its edges, so that filtering never reads the next frame.
  cairo_surface_t* frame = cairo_surface_create_for_rectangle(image.Surface(), x0, y0, w, h);
  cairo_save(mCairo);
  cairo_translate(mCairo, dest.L, dest.T);
  // Scaling by 1/s maps image pixels back to editor units; the total scale already set on the
  // context then maps them to device pixels.
  cairo_scale(mCairo, 1.0 / s, 1.0 / s);
  // A pattern of our own: cairo_get_source on a context that has failed returns one that nobody frees.
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(frame);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  // A ratio below 0.75 means the image is shrunk by more than a quarter, and GOOD averages more
  // source pixels. A scale-2 bitmap at total scale 1 gives 0.5 (GOOD); at total scale 2 it gives 1
  // (BILINEAR).
  cairo_pattern_set_filter(pattern, GetTotalScale() / s < 0.75 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
  cairo_set_source(mCairo, pattern);
  // The context keeps its own reference to the pattern, so ours can be dropped now.
  cairo_pattern_destroy(pattern);
  cairo_rectangle(mCairo, 0.0, 0.0, w, h);
  // The clip stops the padded edge pixels from spreading past the frame's own size.
  cairo_clip(mCairo);
  if (weight >= 1.0)
    cairo_paint(mCairo);
  else
    cairo_paint_with_alpha(mCairo, weight);
  cairo_restore(mCairo);
  cairo_surface_destroy(frame);
}

void IGraphics::DrawBitmap(const IBitmapHandle& bitmap, const IRect& dest, int frame, const IBlendSpec* blend)
{
  if (!bitmap.IsValid()) return;
  // Frames are 1-based and clamped to the range. Four horizontal frames 200 wide, asked for frame
  // 3, give k = 2 and srcX = 100; frame 9 draws the last one.
  const int k = std::clamp(frame, 1, bitmap.N()) - 1;
  const int srcX = bitmap.FramesAreHorizontal() ? k * bitmap.W() / bitmap.N() : 0;
  const int srcY = bitmap.FramesAreHorizontal() ? 0 : k * bitmap.H() / bitmap.N();
  DrawBitmapFrame(bitmap, dest, srcX, srcY, blend);
}

void IGraphics::FillRectangle(const IColor& color, const IRect& r, const IBlendSpec* blend)
{
  if (!mCairo || r.Degenerate()) return;
  SetSource(mCairo, color, blend);
  cairo_rectangle(mCairo, r.L, r.T, r.W(), r.H());
  cairo_fill(mCairo);
}

void IGraphics::DrawRectangle(const IColor& color, const IRect& r, const IBlendSpec* blend, float thickness)
{
  if (!mCairo || r.Degenerate()) return;
  // A stroke is centred on its path, so an inset of half the thickness keeps it inside r: r from 0
  // to 10 with thickness 2 strokes a path from 1 to 9 and covers 0 to 10.
  const double half = thickness / 2.0;
  SetSource(mCairo, color, blend);
  cairo_set_line_width(mCairo, thickness);
  cairo_rectangle(mCairo, r.L + half, r.T + half, r.W() - thickness, r.H() - thickness);
  cairo_stroke(mCairo);
}

void IGraphics::FillRoundRect(const IColor& color, const IRect& r, float radius, const IBlendSpec* blend)
{
  if (!mCairo || r.Degenerate()) return;
  SetSource(mCairo, color, blend);
  RoundRectPath(mCairo, r, radius);
  cairo_fill(mCairo);
}

void IGraphics::DrawRoundRect(const IColor& color, const IRect& r, float radius, const IBlendSpec* blend,
                              float thickness)
{
  if (!mCairo || r.Degenerate()) return;
  const float half = thickness / 2.f;
  SetSource(mCairo, color, blend);
  cairo_set_line_width(mCairo, thickness);
  // The inset here, r padded by -half, serves the same purpose as in DrawRectangle.
  RoundRectPath(mCairo, r.Padded(-half), radius);
  cairo_stroke(mCairo);
}

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlendSpec* blend,
                         float thickness)
{
  if (!mCairo) return;
  SetSource(mCairo, color, blend);
  cairo_set_line_width(mCairo, thickness);
  cairo_move_to(mCairo, x1, y1);
  cairo_line_to(mCairo, x2, y2);
  cairo_stroke(mCairo);
}

void IGraphics::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                             const IBlendSpec* blend)
{
  if (!mCairo) return;
  SetSource(mCairo, color, blend);
  cairo_move_to(mCairo, x1, y1);
  cairo_line_to(mCairo, x2, y2);
  cairo_line_to(mCairo, x3, y3);
  cairo_close_path(mCairo);
  cairo_fill(mCairo);
}

// Text ------------------------------------------------------------------------------------------

void IGraphics::RenderText(const ITextStyle& style, const char* text, const IRect& r, const IBlendSpec* blend)
{
  // Empty or null text draws nothing, and so do non-finite values, which would break the context
  // for the rest of the frame.
  if (!mCairo || !text || !*text || !IsFinite(style) || !IsFinite(r)) return;
  cairo_font_face_t* face = mFonts.Find(style.mFont);
  if (!face) return;
  // drawable must outlive lines, which are views into it.
  const std::string drawable = SanitizeUtf8(text);
  cairo_save(mCairo);
  cairo_set_font_face(mCairo, face);
  cairo_set_font_size(mCairo, style.mSize);
  cairo_font_extents_t fe;
  cairo_font_extents(mCairo, &fe);

  const std::vector<std::string_view> lines = SplitLines(drawable);
  // The first line takes ascent plus descent and each further line adds the line height. With
  // ascent 10, descent 3, height 16 and three lines the block is 45 high, so Middle puts top at MH
  // - 22.5.
  const double blockHeight = fe.ascent + fe.descent + double(lines.size() - 1) * fe.height;
  double top = r.T;
  if (style.mVAlign == EVAlign::Middle) top = r.MH() - blockHeight / 2.0;
  if (style.mVAlign == EVAlign::Bottom) top = r.B - blockHeight;
  // The rotation is about the rect's centre; mAngle is in degrees.
  if (style.mAngle != 0.f)
  {
    cairo_translate(mCairo, r.MW(), r.MH());
    cairo_rotate(mCairo, style.mAngle * M_PI / 180.0);
    cairo_translate(mCairo, -r.MW(), -r.MH());
  }
  SetSource(mCairo, style.mFGColor, blend);
  for (std::size_t i = 0; i < lines.size(); ++i)
  {
    const std::string line(lines[i]);
    const double advance = Advance(mCairo, line);
    double x = r.L;
    if (style.mAlign == EAlign::Center) x = r.MW() - advance / 2.0;
    if (style.mAlign == EAlign::Far) x = r.R - advance;
    // Each baseline sits one ascent below the line's top, and lines are one font height apart.
    cairo_move_to(mCairo, x, top + fe.ascent + double(i) * fe.height);
    cairo_show_text(mCairo, line.c_str());
  }
  // The restore undoes the font, rotation and source set above, so the next control starts from
  // the state DrawRegion gave it.
  cairo_restore(mCairo);
}

IRect IGraphics::TextExtent(const ITextStyle& style, const char* text)
{
  cairo_font_face_t* face = mFonts.Find(style.mFont);
  if (!face || !text || !IsFinite(style)) return {};
  // The same text options as drawing, so measured widths match what RenderText draws.
  ApplyTextOptions(mMeasure);
  cairo_set_font_face(mMeasure, face);
  cairo_set_font_size(mMeasure, style.mSize);
  cairo_font_extents_t fe;
  cairo_font_extents(mMeasure, &fe);
  const std::string drawable = SanitizeUtf8(text);
  const std::vector<std::string_view> lines = SplitLines(drawable);
  double width = 0.0;
  for (std::string_view line : lines) width = std::max(width, Advance(mMeasure, line));
  // This is the same block height formula as RenderText, so the extent matches the laid-out text.
  const double height = fe.ascent + fe.descent + double(lines.size() - 1) * fe.height;
  return {0.f, 0.f, float(width), float(height)};
}

float IGraphics::TextAdvance(const ITextStyle& style, const char* text, int count)
{
  cairo_font_face_t* face = mFonts.Find(style.mFont);
  if (!face || !text || count <= 0 || !IsFinite(style)) return 0.f;
  ApplyTextOptions(mMeasure);
  cairo_set_font_face(mMeasure, face);
  cairo_set_font_size(mMeasure, style.mSize);
  const std::string_view all(text);
  // count is in bytes and is clamped to the text's length.
  return float(Advance(mMeasure, SanitizeUtf8(all.substr(0, std::min(all.size(), std::size_t(count))))));
}

// Redraw ----------------------------------------------------------------------------------------

void IGraphics::MarkRectDirty(const IRect& r)
{
  // Only the part inside the editor is kept.
  AddDirtyRect(mPendingDirty, r.Intersection(GetBounds()));
}

void IGraphics::SetAllControlsDirty()
{
  MarkRectDirty(GetBounds());
}

bool IGraphics::IsDirty(IRectList& rects)
{
  // This call consumes the dirty state: pending rects and the controls' flags are cleared, so an
  // immediate second call returns false.
  rects.clear();
  for (const IRect& r : mPendingDirty) AddDirtyRect(rects, r);
  mPendingDirty.clear();
  auto collect = [&](IControl* c)
  {
    if (c && c->IsDirty())
    {
      AddDirtyRect(rects, c->GetRect().Intersection(GetBounds()));
      c->ClearDirty();
    }
  };
  for (const auto& c : mControls) collect(c.get());
  // The overlay controls are checked as well, so one that hides itself after marking dirty still
  // gets its old area repainted.
  collect(mCornerResizer.get());
  collect(mTextEntry.get());
  collect(mPopupMenu.get());
  collect(mTooltip.get());
  collect(mMessageBox.get());
  return !rects.empty();
}

void IGraphics::DrawRegion(const IPixelRect& px)
{
  const double s = GetTotalScale();
  const auto clip = [&]
  {
    cairo_save(mCairo);
    // The clip is set in device pixels before any scaling.
    cairo_rectangle(mCairo, px.x, px.y, px.w, px.h);
    cairo_clip(mCairo);
  };
  clip();
  // SOURCE replaces the pixels, alpha included, with opaque black, so the region is rebuilt from
  // scratch instead of blended over the old frame.
  cairo_set_operator(mCairo, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(mCairo, 0.0, 0.0, 0.0);
  cairo_paint(mCairo);
  cairo_set_operator(mCairo, CAIRO_OPERATOR_OVER);
  cairo_scale(mCairo, s, s);

  // The pixel region in editor units; at s = 2, px.x 10 and width 6 give 5 to 8.
  const IRect region{float(px.x / s), float(px.y / s), float((px.x + px.w) / s), float((px.y + px.h) / s)};
  auto draw = [&](IControl* c)
  {
    if (!c || c->IsHidden() || !c->GetRect().Intersects(region)) return;
    // The per-control save and restore keep one control's transform, clip or source from reaching
    // the next.
    cairo_save(mCairo);
    c->Draw(*this);
    cairo_restore(mCairo);
    // A context in an error state draws nothing more: the controls after this one draw on a fresh one.
    if (cairo_status(mCairo) != CAIRO_STATUS_SUCCESS)
    {
      cairo_destroy(mCairo);
      // A fresh context has lost the text options, clip and scale, so all three are set again. The
      // save inside clip() balances the final restore below.
      mCairo = cairo_create(mSurface);
      ApplyTextOptions(mCairo);
      clip();
      cairo_scale(mCairo, s, s);
    }
  };
  // Paint order is list order (later controls on top), then the overlays, with the message box
  // topmost.
  for (const auto& c : mControls) draw(c.get());
  draw(mCornerResizer.get());
  if (mTextEntry && mTextEntry->IsActive()) draw(mTextEntry.get());
  if (mPopupMenu && !mPopupMenu->IsCollapsed()) draw(mPopupMenu.get());
  if (mTooltip->IsShown()) draw(mTooltip.get());
  if (mMessageBox->IsShown()) draw(mMessageBox.get());
  cairo_restore(mCairo);
}

void IGraphics::Draw(const IRectList& rects)
{
  mPainted.clear();
  if (!mSurface) return;
  // mCairo lives only for this call, which is what makes the primitives no-ops outside it.
  mCairo = cairo_create(mSurface);
  ApplyTextOptions(mCairo);
  const double s = GetTotalScale();
  const int pw = PixelWidth();
  const int ph = PixelHeight();
  for (const IRect& r : rects)
  {
    // Whole pixels that cover the region.
    const int x0 = std::clamp(int(std::floor(r.L * s)), 0, pw);
    const int y0 = std::clamp(int(std::floor(r.T * s)), 0, ph);
    const int x1 = std::clamp(int(std::ceil(r.R * s)), 0, pw);
    const int y1 = std::clamp(int(std::ceil(r.B * s)), 0, ph);
    if (x1 <= x0 || y1 <= y0) continue;
    const IPixelRect px{x0, y0, x1 - x0, y1 - y0};
    DrawRegion(px);
    mPainted.push_back(px);
  }
  cairo_destroy(mCairo);
  mCairo = nullptr;
  // The flush makes the drawing visible to code that reads the surface's pixels directly.
  cairo_surface_flush(mSurface);
}

bool IGraphics::OnTimer(double nowMs)
{
  // The dialog is polled on every tick, even when no frame is due.
  PollFileDialog();
  const double period = 1000.0 / mFPS;
  // A millisecond of slack: a window timer at the frame rate does not skip every other frame.
  if (nowMs - mLastFrameMs + 1.0 < period)
  {
    mPainted.clear();
    return false;
  }
  mLastFrameMs = nowMs;
  // Animation runs before the dirty regions are gathered, so what it changes is drawn in this same
  // frame.
  ForAllControls([nowMs](IControl& c) { c.OnAnimate(nowMs); });
  if (mPopupMenu) mPopupMenu->OnAnimate(nowMs);
  UpdateTooltip(nowMs);
  IRectList rects;
  if (!IsDirty(rects))
  {
    mPainted.clear();
    return false;
  }
  Draw(rects);
  return true;
}

} // namespace iplug::igraphics
