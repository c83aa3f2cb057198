// PNG decoding through stb_image, kept to this file: its functions are static here and only PNG is
// compiled in.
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

std::shared_ptr<const BitmapImage> DecodePNG(const unsigned char* data, std::size_t size)
{
  if (!data || size == 0 || size > std::size_t(INT_MAX)) return nullptr;
  int w = 0;
  int h = 0;
  int channels = 0;
  stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!rgba) return nullptr;

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(surface);
    stbi_image_free(rgba);
    return nullptr;
  }
  // Cairo wants native-endian 32-bit words with premultiplied alpha.
  cairo_surface_flush(surface);
  unsigned char* dst = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y)
  {
    const stbi_uc* src = rgba + std::size_t(y) * std::size_t(w) * 4;
    auto* row = reinterpret_cast<std::uint32_t*>(dst + std::size_t(y) * std::size_t(stride));
    for (int x = 0; x < w; ++x, src += 4)
    {
      const std::uint32_t a = src[3];
      const std::uint32_t r = (src[0] * a + 127) / 255;
      const std::uint32_t g = (src[1] * a + 127) / 255;
      const std::uint32_t b = (src[2] * a + 127) / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(surface);
  stbi_image_free(rgba);
  return std::make_shared<const BitmapImage>(surface);
}

} // namespace iplug::igraphics
