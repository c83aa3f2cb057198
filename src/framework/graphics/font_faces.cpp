#include "framework/graphics/font_faces.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <cstdlib>
#include <memory>
#include <vector>

namespace iplug::igraphics
{

namespace
{

/** What a Cairo font face keeps alive: the FreeType face, a reference to its library, and the bytes
    it reads when they are a copy. */
struct FaceHolder
{
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<unsigned char> bytes;
};

const cairo_user_data_key_t kFaceHolderKey{};

// Cairo may keep a font face in its caches after the store dropped it: the FreeType face, and the
// library it belongs to, are released only when Cairo lets the font face go.
void ReleaseFaceHolder(void* data)
{
  std::unique_ptr<FaceHolder> holder(static_cast<FaceHolder*>(data));
  FT_Done_Face(holder->face);
  FT_Done_Library(holder->library);
}

/** FreeType's allocator, shared by every library we make; FT_Done_Library frees all but this. */
FT_Memory Allocator()
{
  static FT_MemoryRec_ memory{nullptr, [](FT_Memory, long size) { return std::malloc(std::size_t(size)); },
                              [](FT_Memory, void* block) { std::free(block); },
                              [](FT_Memory, long, long size, void* block)
                              { return std::realloc(block, std::size_t(size)); }};
  return &memory;
}

} // namespace

FontFaces::FontFaces(Bytes bytes) : mBytes(bytes)
{
  // Released when its last face is: Cairo may keep faces after the store.
  FT_Library library = nullptr;
  if (FT_New_Library(Allocator(), &library) != 0) return;
  FT_Add_Default_Modules(library);
  FT_Set_Default_Properties(library);
  mLibrary = library;
}

FontFaces::~FontFaces()
{
  for (auto& entry : mFaces) cairo_font_face_destroy(entry.second);
  if (mLibrary) FT_Done_Library(mLibrary);
}

FontFaces& FontFaces::Library()
{
  static FontFaces faces(Bytes::kInPlace);
  return faces;
}

cairo_font_face_t* FontFaces::Get(const EmbeddedResource& file)
{
  const std::lock_guard<std::mutex> lock(mMutex);
  const Key key{file.data, file.name ? file.name : ""};
  if (const auto found = mFaces.find(key); found != mFaces.end()) return found->second;
  if (!mLibrary || !file.data || file.size == 0) return nullptr;

  auto holder = std::make_unique<FaceHolder>();
  const unsigned char* bytes = file.data;
  if (mBytes == Bytes::kCopied)
  {
    holder->bytes.assign(file.data, file.data + file.size);
    bytes = holder->bytes.data();
  }
  if (FT_New_Memory_Face(mLibrary, bytes, static_cast<FT_Long>(file.size), 0, &holder->face) != 0)
    return nullptr;
  FT_Reference_Library(mLibrary);
  holder->library = mLibrary;

  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(holder->face, 0);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(face, &kFaceHolderKey, holder.get(), ReleaseFaceHolder) !=
          CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(face);
    ReleaseFaceHolder(holder.release());
    return nullptr;
  }
  holder.release();
  ++mMade;
  mFaces.emplace(key, face);
  return face;
}

int FontFaces::Made() const
{
  const std::lock_guard<std::mutex> lock(mMutex);
  return mMade;
}

} // namespace iplug::igraphics
