#pragma once

#include "canvas.h"

#include <memory>
#include <string>
#include <string_view>

namespace ferrolun2::art
{

/** The three typefaces the editor embeds; the artwork's lettering uses the same files. */
enum class Typeface
{
  Roboto,
  Sans,
  SansBold
};

/** FreeType faces of the embedded font files, handed to Cairo. */
class Fonts
{
public:
  /** Null when a file cannot be opened as a font. */
  static std::unique_ptr<Fonts> Load(const std::string& roboto, const std::string& sans,
                                     const std::string& sansBold);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  cairo_font_face_t* Face(Typeface typeface) const;

private:
  Fonts() = default;
  bool Add(int slot, const std::string& path);

  void* mLibrary = nullptr; // FT_Library
  cairo_font_face_t* mFaces[3] = {};
};

enum class Align
{
  Left,
  Centre,
  Right
};

struct TextStyle
{
  Typeface typeface = Typeface::SansBold;
  double size = 8;
  Colour colour = Hex(0xFFFFFF);
  double tracking = 0; // extra space after every character, in editor units
};

/** Advance width of the text in editor units. */
double TextWidth(cairo_t* cr, const Fonts& fonts, const TextStyle& style, std::string_view text);

/** Draws UTF-8 text on a baseline; x is the left edge, centre or right edge as `align` says. */
void DrawText(cairo_t* cr, const Fonts& fonts, const TextStyle& style, std::string_view text, double x,
              double baseline, Align align);

/** The same with the size shrunk until the text fits into `maxWidth`. */
void DrawTextFitted(cairo_t* cr, const Fonts& fonts, TextStyle style, std::string_view text, double x,
                    double baseline, Align align, double maxWidth);

} // namespace ferrolun2::art
