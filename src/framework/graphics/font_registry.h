#pragma once

#include <string>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;

namespace iplug::igraphics
{

/** The font faces of a graphics context, by font identifier; it holds a reference to each. */
class FontRegistry
{
public:
  FontRegistry() = default;
  ~FontRegistry();
  FontRegistry(const FontRegistry&) = delete;
  FontRegistry& operator=(const FontRegistry&) = delete;

  /** Registers the face under the identifier; false for no face. An identifier that is already
      registered keeps its first face. */
  bool Register(const std::string& fontID, cairo_font_face_t* face);
  /** The face of that identifier; else the first registered face (text stays visible with a
      font that is missing); null when none is registered. */
  cairo_font_face_t* Find(const std::string& fontID) const;
  bool Has(const std::string& fontID) const;

private:
  std::vector<std::pair<std::string, cairo_font_face_t*>> mFaces;
};

} // namespace iplug::igraphics
