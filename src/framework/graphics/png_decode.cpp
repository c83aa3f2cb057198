// PNG decoding through stb_image, kept to this file: its functions are static here and only PNG is
// compiled in. Its large blocks are mappings of their own, unmapped when freed: an editor's artwork
// decodes to tens of megabytes, which must go back to the system when the artwork goes (freed heap
// blocks would stay with the process). The largest ask the kernel for huge pages: touching them page
// by page costs more than the decoding itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace
{

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Smaller blocks come from the heap: a mapping costs a system call and a page at least.
constexpr std::size_t kMapAtLeast = std::size_t(64) << 10;

/** Before every block: what freeing it takes. Keeps the block 16-byte aligned, as malloc's are. */
struct alignas(16) BlockHeader
{
  std::size_t size;   // bytes the decoder asked for
  std::size_t mapped; // length of the mapping that holds header and block; 0: from the heap
};

void* BlockOf(BlockHeader* header)
{
  return header + 1;
}

BlockHeader* HeaderOf(void* block)
{
  return static_cast<BlockHeader*>(block) - 1;
}

/** A mapping of whole pages; of whole huge pages on a huge-page boundary when that large. */
BlockHeader* MapBlock(std::size_t size)
{
  const std::size_t needed = size + sizeof(BlockHeader);
  const std::size_t page = kHugePage <= needed ? kHugePage : std::size_t(4096);
  const std::size_t length = (needed + page - 1) / page * page;
  // The huge-page boundary: map a huge page more than needed and give back what lies outside.
  const std::size_t slack = page == kHugePage ? kHugePage : 0;
  void* raw = mmap(nullptr, length + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  auto* start = static_cast<unsigned char*>(raw);
  if (slack)
  {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(raw);
    auto* aligned = start + ((kHugePage - at % kHugePage) % kHugePage);
    if (aligned > start) munmap(start, std::size_t(aligned - start));
    if (const std::size_t tail = std::size_t(start + length + slack - (aligned + length)); tail)
      munmap(aligned + length, tail);
    start = aligned;
    madvise(start, length, MADV_HUGEPAGE);
  }
  auto* header = reinterpret_cast<BlockHeader*>(start);
  *header = {size, length};
  return header;
}

void* DecodeAlloc(std::size_t size)
{
  if (size > SIZE_MAX / 2) return nullptr;
  BlockHeader* header = nullptr;
  if (size + sizeof(BlockHeader) >= kMapAtLeast)
  {
    header = MapBlock(size);
  }
  else if ((header = static_cast<BlockHeader*>(std::malloc(size + sizeof(BlockHeader)))))
  {
    *header = {size, 0};
  }
  return header ? BlockOf(header) : nullptr;
}

void DecodeFree(void* block)
{
  if (!block) return;
  BlockHeader* header = HeaderOf(block);
  if (header->mapped)
    munmap(header, header->mapped);
  else
    std::free(header);
}

void* DecodeRealloc(void* block, std::size_t size)
{
  if (!block) return DecodeAlloc(size);
  BlockHeader* header = HeaderOf(block);
  if (header->mapped && size + sizeof(BlockHeader) <= header->mapped)
  {
    header->size = size;
    return block;
  }
  void* moved = DecodeAlloc(size);
  if (!moved) return nullptr;
  std::memcpy(moved, block, header->size < size ? header->size : size);
  DecodeFree(block);
  return moved;
}

} // namespace

#define STBI_MALLOC(size) DecodeAlloc(size)
#define STBI_REALLOC(p, size) DecodeRealloc(p, size)
#define STBI_FREE(p) DecodeFree(p)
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
