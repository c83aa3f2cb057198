#pragma once

#include "framework/graphics/embedded_resource.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <utility>

typedef struct _cairo_font_face cairo_font_face_t;
struct FT_LibraryRec_;

namespace iplug::igraphics
{

/**
 * Cairo font faces read through FreeType from TrueType files held in memory: one face per file, made
 * at its first request and shared by every graphics context that asks this store. Safe to use from
 * several threads. FreeType is called here only to make faces, under the store's lock; Cairo uses a
 * face's FreeType face only under a lock of its own, so contexts on several threads may draw with
 * the same face.
 */
class FontFaces
{
public:
  /** Whether a face reads the file's bytes where they are (they outlive every face) or a copy. */
  enum class Bytes
  {
    kCopied,
    kInPlace
  };

  explicit FontFaces(Bytes bytes);
  ~FontFaces();
  FontFaces(const FontFaces&) = delete;
  FontFaces& operator=(const FontFaces&) = delete;

  /** The face of the font file; null when FreeType cannot read it (asked again next time). The store
      keeps it: a caller that keeps it past the store takes a reference of its own. */
  cairo_font_face_t* Get(const EmbeddedResource& file);
  /** Faces made since the store was made. */
  int Made() const;

  /** The faces of the fonts built into this library, read in place: the library stays loaded. */
  static FontFaces& Library();

private:
  using Key = std::pair<const unsigned char*, std::string>;

  const Bytes mBytes;
  mutable std::mutex mMutex;
  FT_LibraryRec_* mLibrary = nullptr;
  std::map<Key, cairo_font_face_t*> mFaces;
  int mMade = 0;
};

} // namespace iplug::igraphics
