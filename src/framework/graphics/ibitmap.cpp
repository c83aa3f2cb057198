/*
 * Owns a Cairo image surface and reads its pixel size once; handles share it and report sizes in
 * editor units.
 */
#include "framework/graphics/ibitmap.h"

#include <cairo.h>

#include <algorithm>

namespace iplug::igraphics
{

BitmapImage::BitmapImage(cairo_surface_t* surface)
    : mSurface(surface), mPixelWidth(cairo_image_surface_get_width(surface)),
      mPixelHeight(cairo_image_surface_get_height(surface))
{
}

BitmapImage::~BitmapImage()
{
  cairo_surface_destroy(mSurface);
}

IBitmapHandle::IBitmapHandle(std::shared_ptr<const BitmapImage> image, int nFrames, bool framesAreHorizontal,
                             std::string resourceName, int scale)
    : mImage(std::move(image)), mFrames(std::max(1, nFrames)), mFramesAreHorizontal(framesAreHorizontal),
      mResourceName(std::move(resourceName)), mScale(std::max(1, scale))
{
  if (mImage)
  {
    // Integer division: 201 pixels at scale 2 give 100. A null image leaves width and height at 0.
    mWidth = mImage->PixelWidth() / mScale;
    mHeight = mImage->PixelHeight() / mScale;
  }
}

} // namespace iplug::igraphics
