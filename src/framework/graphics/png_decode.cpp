// PNG decoding through stb_image, kept to this file: its functions are static here and only PNG is
// compiled in. Its large buffers ask the kernel for huge pages: an editor's artwork decodes to tens of
// megabytes, and touching them page by page costs more than the decoding itself.
#include <cstddef>
#include <cstdlib>
#include <sys/mman.h>

namespace
{

constexpr std::size_t kHugePage = std::size_t(2) << 20;

void* DecodeAlloc(std::size_t size)
{
  if (size < kHugePage) return std::malloc(size);
  // Whole huge pages: the last one only partly used costs less than its tail in small pages would.
  const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
  void* p = nullptr;
  if (posix_memalign(&p, kHugePage, rounded) != 0) return nullptr;
  madvise(p, rounded, MADV_HUGEPAGE);
  return p;
}

} // namespace

#define STBI_MALLOC(size) DecodeAlloc(size)
#define STBI_REALLOC(p, size) std::realloc(p, size)
#define STBI_FREE(p) std::free(p)
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#include "framework/graphics/ibitmap.h"

#include <cairo.h>

#include <climits>
#include <cstdint>

namespace iplug::igraphics
{

namespace
{

const cairo_user_data_key_t kPixelsKey{};

void FreePixels(void* pixels)
{
  stbi_image_free(pixels);
}

/** Straight RGBA bytes into the native-endian premultiplied ARGB words Cairo draws, in place. */
void PremultiplyInPlace(stbi_uc* pixels, std::size_t count)
{
  auto* words = reinterpret_cast<std::uint32_t*>(pixels);
  for (std::size_t i = 0; i < count; ++i)
  {
    const stbi_uc* src = pixels + i * 4;
    const std::uint32_t a = src[3];
    const std::uint32_t r = (src[0] * a + 127) / 255;
    const std::uint32_t g = (src[1] * a + 127) / 255;
    const std::uint32_t b = (src[2] * a + 127) / 255;
    words[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
}

} // namespace

std::shared_ptr<const BitmapImage> DecodePNG(const unsigned char* data, std::size_t size)
{
  if (!data || size == 0 || size > std::size_t(INT_MAX)) return nullptr;
  int w = 0;
  int h = 0;
  int channels = 0;
  stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!rgba) return nullptr;
  // Rows of 4-byte pixels are as wide as Cairo wants its ARGB32 rows: the surface draws from the
  // decoder's buffer and frees it when it goes.
  if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) != w * 4)
  {
    stbi_image_free(rgba);
    return nullptr;
  }
  PremultiplyInPlace(rgba, std::size_t(w) * std::size_t(h));
  cairo_surface_t* surface = cairo_image_surface_create_for_data(rgba, CAIRO_FORMAT_ARGB32, w, h, w * 4);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &kPixelsKey, rgba, FreePixels) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(surface);
    stbi_image_free(rgba);
    return nullptr;
  }
  return std::make_shared<const BitmapImage>(surface);
}

} // namespace iplug::igraphics
