#pragma once

#include <cstddef>
#include <string>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;
struct FT_LibraryRec_;

namespace iplug::igraphics
{

/** TrueType fonts registered under a font identifier, as Cairo font faces read through FreeType. */
class FontRegistry
{
public:
  FontRegistry();
  ~FontRegistry();
  FontRegistry(const FontRegistry&) = delete;
  FontRegistry& operator=(const FontRegistry&) = delete;

  /** Reads the font file's bytes (copied); false when FreeType cannot read them. An identifier
      that is already registered keeps its first font. */
  bool Register(const std::string& fontID, const unsigned char* data, std::size_t size);
  /** The face of that identifier; else the first registered face (text stays visible with a
      font that is missing); null when none is registered. */
  cairo_font_face_t* Find(const std::string& fontID) const;
  bool Has(const std::string& fontID) const;

private:
  FT_LibraryRec_* mLibrary = nullptr;
  std::vector<std::pair<std::string, cairo_font_face_t*>> mFaces;
};

} // namespace iplug::igraphics
