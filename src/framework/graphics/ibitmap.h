#pragma once

#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics
{

/** A decoded image in the drawing back end's format; shared by every handle that shows it. */
class BitmapImage
{
public:
  /** Takes over one reference to the surface. */
  explicit BitmapImage(cairo_surface_t* surface);
  ~BitmapImage();
  BitmapImage(const BitmapImage&) = delete;
  BitmapImage& operator=(const BitmapImage&) = delete;

  cairo_surface_t* Surface() const { return mSurface; }
  int PixelWidth() const { return mPixelWidth; }
  int PixelHeight() const { return mPixelHeight; }

private:
  cairo_surface_t* mSurface;
  int mPixelWidth;
  int mPixelHeight;
};

/**
 * A bitmap as controls hold it: the image, its frame count and direction, and the resource it came
 * from. Sizes are in editor units: the image's pixels divided by its scale (2: resources are stored
 * at double resolution).
 */
class IBitmapHandle
{
public:
  IBitmapHandle() = default;
  IBitmapHandle(std::shared_ptr<const BitmapImage> image, int nFrames, bool framesAreHorizontal,
                std::string resourceName, int scale);

  bool IsValid() const { return mImage != nullptr; }
  int W() const { return mWidth; }
  int H() const { return mHeight; }
  int N() const { return mFrames; }
  bool FramesAreHorizontal() const { return mFramesAreHorizontal; }
  const std::string& ResourceName() const { return mResourceName; }
  int Scale() const { return mScale; }
  int FrameWidth() const { return mFramesAreHorizontal ? mWidth / mFrames : mWidth; }
  int FrameHeight() const { return mFramesAreHorizontal ? mHeight : mHeight / mFrames; }
  const BitmapImage* Image() const { return mImage.get(); }

private:
  std::shared_ptr<const BitmapImage> mImage;
  int mWidth = 0;
  int mHeight = 0;
  int mFrames = 1;
  bool mFramesAreHorizontal = false;
  std::string mResourceName;
  int mScale = 2;
};

/** Decodes a PNG file held in memory into an image; null when the bytes are no PNG it can read. */
std::shared_ptr<const BitmapImage> DecodePNG(const unsigned char* data, std::size_t size);

} // namespace iplug::igraphics
