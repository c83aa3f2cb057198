/*
 * Loads three font files through FreeType into Cairo font faces kept in fixed slots, then measures
 * and draws text with them. Layout is the shared step: it puts the face, size and unhinted
 * grey-antialiased options on the context, converts UTF-8 to positioned glyphs, spreads them by
 * the tracking and works out the width. TextWidth and DrawText wrap Layout in
 * cairo_save/cairo_restore so those font settings never outlast the call. DrawTextFitted measures
 * first, then draws at a reduced size. Fonts owns the FreeType library and the faces, and its
 * destructor releases the faces before the library.
 */
#include "text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace ferrolun2::art
{
namespace
{

// Only the address of this key matters to Cairo: it names the user-data slot that ties each
// FreeType face to its Cairo face.
const cairo_user_data_key_t kFaceKey{};

// Destroy callback Cairo runs with the stored FreeType face once it drops the Cairo face's user
// data.
void DoneFace(void* face)
{
  FT_Done_Face(static_cast<FT_Face>(face));
}

// Glyph positions start from the origin. The width runs to the end of the last glyph's advance.
struct Glyphs
{
  std::vector<cairo_glyph_t> glyphs;
  double width = 0;
};

// Glyphs laid out from x = 0 on the baseline, with the style's tracking added after each character.
Glyphs Layout(cairo_t* cr, const Fonts& fonts, const TextStyle& style, std::string_view text)
{
  // Hinting and metric rounding are off so advances are not snapped to whole units. The width then
  // scales with the size, which DrawTextFitted's ratio relies on.
  cairo_set_font_face(cr, fonts.Face(style.typeface));
  cairo_set_font_size(cr, style.size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);

  Glyphs out;
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  const cairo_status_t status = cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), 0, 0, text.data(),
                                                                 static_cast<int>(text.size()), &glyphs,
                                                                 &count, nullptr, nullptr, nullptr);
  // On a failed conversion the result has no glyphs and a width of 0.
  if (status != CAIRO_STATUS_SUCCESS) return out;
  out.glyphs.assign(glyphs, glyphs + count);
  cairo_glyph_free(glyphs);
  // Empty text stops here with width 0, before back() would read an empty vector.
  if (count == 0) return out;

  // Tracking goes by glyph index, not by byte. With 3 glyphs and tracking 0.5 the offsets are 0,
  // 0.5 and 1.0, and no tracking follows the last glyph.
  for (int i = 0; i < count; ++i) out.glyphs[i].x += style.tracking * i;
  cairo_text_extents_t last;
  cairo_glyph_extents(cr, &out.glyphs.back(), 1, &last);
  out.width = out.glyphs.back().x + last.x_advance;
  return out;
}

} // namespace

// Slots 0, 1 and 2 follow the order of the Typeface enumerators. On any failure the returned null
// lets the unique_ptr destroy the partly filled object, which releases whatever was already added.
std::unique_ptr<Fonts> Fonts::Load(const std::string& roboto, const std::string& sans,
                                   const std::string& sansBold)
{
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<Fonts> fonts(new Fonts());
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  // Stored before any Add so the destructor frees the library even when a face fails to load.
  fonts->mLibrary = library;
  if (!fonts->Add(0, roboto) || !fonts->Add(1, sans) || !fonts->Add(2, sansBold)) return nullptr;
  return fonts;
}

bool Fonts::Add(int slot, const std::string& path)
{
  FT_Face face = nullptr;
  if (FT_New_Face(static_cast<FT_Library>(mLibrary), path.c_str(), 0, &face) != 0) return false;
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  // Cairo may keep the face in its caches: the FreeType face goes when Cairo lets go of it.
  if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS)
  {
    // The destroy callback was never attached, so both faces are released here by hand. The slot
    // stays null.
    cairo_font_face_destroy(cairoFace);
    FT_Done_Face(face);
    return false;
  }
  mFaces[slot] = cairoFace;
  return true;
}

Fonts::~Fonts()
{
  for (cairo_font_face_t* face : mFaces)
    if (face) cairo_font_face_destroy(face);
  // Empties Cairo's font caches, which releases the FreeType faces before their library goes.
  cairo_debug_reset_static_data();
  if (mLibrary) FT_Done_FreeType(static_cast<FT_Library>(mLibrary));
}

// Any Fonts that Load returns has all three slots filled, so the result is never null.
cairo_font_face_t* Fonts::Face(Typeface typeface) const
{
  return mFaces[static_cast<int>(typeface)];
}

double TextWidth(cairo_t* cr, const Fonts& fonts, const TextStyle& style, std::string_view text)
{
  cairo_save(cr);
  const double width = Layout(cr, fonts, style, text).width;
  cairo_restore(cr);
  return width;
}

void DrawText(cairo_t* cr, const Fonts& fonts, const TextStyle& style, std::string_view text, double x,
              double baseline, Align align)
{
  cairo_save(cr);
  Glyphs g = Layout(cr, fonts, style, text);
  double left = x;
  // With a width of 40 and x = 100, Centre starts at 80 and Right at 60. Left keeps 100.
  if (align == Align::Centre) left = x - g.width / 2;
  if (align == Align::Right) left = x - g.width;
  for (cairo_glyph_t& glyph : g.glyphs)
  {
    glyph.x += left;
    glyph.y += baseline;
  }
  // Set inside the save, so the caller's source colour comes back with cairo_restore.
  SetColour(cr, style.colour);
  cairo_show_glyphs(cr, g.glyphs.data(), static_cast<int>(g.glyphs.size()));
  cairo_restore(cr);
}

void DrawTextFitted(cairo_t* cr, const Fonts& fonts, TextStyle style, std::string_view text, double x,
                    double baseline, Align align, double maxWidth)
{
  const double width = TextWidth(cr, fonts, style, text);
  // The style is a copy, so the caller's size is untouched. Text only shrinks, never grows: a
  // width of 120 into 100 at size 8 gives 8 × 100 / 120 ≈ 6.67. The width > 0 check keeps the
  // division away from zero.
  if (width > maxWidth && width > 0) style.size *= maxWidth / width;
  DrawText(cr, fonts, style, text, x, baseline, align);
}

} // namespace ferrolun2::art
