/*
 * Decodes an embedded image resource with stb_image into 8-bit RGBA and treats it as a vertical
 * strip of equally tall frames. Load finds the resource, decodes it and hands the buffer to a
 * unique_ptr whose deleter calls stbi_image_free, so a DecodedBitmap owns its pixels and can only
 * be moved. The accessors then index that buffer by frame, column and row.
 */
#pragma once

#include "resources/editor_resources.h"

#include <stb_image.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

// An embedded bitmap decoded to RGBA as the editor decodes it, seen as a vertical strip of frames.
class DecodedBitmap
{
public:
  struct Pixel
  {
    int r, g, b, a;
    // Brightness of the pixel laid over black.
    double Light() const { return (0.299 * r + 0.587 * g + 0.114 * b) * a / 255.0; }
  };

  static std::optional<DecodedBitmap> Load(std::string_view name, int frames)
  {
    const iplug::EmbeddedResource* r = iplug::FindResource(ferrolun2::EditorResources(), name);
    // A missing resource or a frame count below one gives no bitmap, so FrameHeight never divides
    // by zero.
    if (!r || frames < 1) return std::nullopt;
    DecodedBitmap b;
    // Asking for 4 channels makes every pixel 4 bytes, whatever the file holds. mChannelsInFile
    // still reports the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(r->data, static_cast<int>(r->size), &b.mWidth, &b.mHeight,
                                            &b.mChannelsInFile, 4);
    if (!pixels) return std::nullopt;
    b.mPixels.reset(pixels);
    b.mFrames = frames;
    return b;
  }

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int ChannelsInFile() const { return mChannelsInFile; }
  int Frames() const { return mFrames; }
  // This is integer division, so rows left over when Height is not a multiple of Frames belong to
  // no frame.
  int FrameHeight() const { return mHeight / mFrames; }

  Pixel At(int frame, int x, int y) const
  {
    // There is no bounds check: frame, x and y must lie inside the strip. The row index is widened
    // to size_t before it is multiplied by the width.
    const stbi_uc* p = mPixels.get() + 4 * (static_cast<std::size_t>(frame * FrameHeight() + y) * mWidth + x);
    return {p[0], p[1], p[2], p[3]};
  }

  const stbi_uc* FrameBytes(int frame) const
  {
    return mPixels.get() + 4 * static_cast<std::size_t>(frame) * FrameHeight() * mWidth;
  }
  std::size_t FrameSize() const { return 4 * static_cast<std::size_t>(FrameHeight()) * mWidth; }

private:
  struct Free
  {
    void operator()(stbi_uc* p) const { stbi_image_free(p); }
  };
  std::unique_ptr<stbi_uc, Free> mPixels;
  int mWidth = 0, mHeight = 0, mChannelsInFile = 0, mFrames = 1;
};
