#include "framework/graphics/font_registry.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <cstdlib>
#include <memory>

namespace iplug::igraphics
{

namespace
{

/** What a Cairo font face keeps alive: the FreeType face, its bytes and a reference to the library. */
struct FaceHolder
{
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<unsigned char> bytes;
};

const cairo_user_data_key_t kFaceHolderKey{};

// Cairo may keep a font face in its caches after we dropped it: the FreeType face, and the library
// it belongs to, are released only when Cairo lets the font face go.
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

FontRegistry::FontRegistry()
{
  // A library per context, released when its last face is: Cairo may keep faces after the context.
  FT_Library library = nullptr;
  if (FT_New_Library(Allocator(), &library) != 0) return;
  FT_Add_Default_Modules(library);
  FT_Set_Default_Properties(library);
  mLibrary = library;
}

FontRegistry::~FontRegistry()
{
  for (auto& entry : mFaces) cairo_font_face_destroy(entry.second);
  if (mLibrary) FT_Done_Library(mLibrary);
}

bool FontRegistry::Register(const std::string& fontID, const unsigned char* data, std::size_t size)
{
  if (Has(fontID)) return true;
  if (!mLibrary || !data || size == 0) return false;

  auto holder = std::make_unique<FaceHolder>();
  holder->bytes.assign(data, data + size);
  if (FT_New_Memory_Face(mLibrary, holder->bytes.data(), static_cast<FT_Long>(holder->bytes.size()), 0,
                         &holder->face) != 0)
    return false;
  FT_Reference_Library(mLibrary);
  holder->library = mLibrary;

  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(holder->face, 0);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(face, &kFaceHolderKey, holder.get(), ReleaseFaceHolder) !=
          CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(face);
    ReleaseFaceHolder(holder.release());
    return false;
  }
  holder.release();
  mFaces.emplace_back(fontID, face);
  return true;
}

cairo_font_face_t* FontRegistry::Find(const std::string& fontID) const
{
  for (const auto& entry : mFaces)
    if (entry.first == fontID) return entry.second;
  return mFaces.empty() ? nullptr : mFaces.front().second;
}

bool FontRegistry::Has(const std::string& fontID) const
{
  for (const auto& entry : mFaces)
    if (entry.first == fontID) return true;
  return false;
}

} // namespace iplug::igraphics
