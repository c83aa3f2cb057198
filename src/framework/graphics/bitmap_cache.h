#pragma once

#include "framework/graphics/embedded_resource.h"
#include "framework/graphics/ibitmap.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace iplug::igraphics
{

/**
 * Decoded bitmaps of resource tables, each decoded once and shared by every graphics context that
 * loads from the cache. The first load that misses decodes every PNG of its table that is not decoded
 * yet, spread over a few threads (an editor shows all of its artwork at once); later loads decode
 * nothing. Safe to use from several threads; a load waits for a decoding in progress.
 */
class BitmapCache
{
public:
  BitmapCache() = default;
  BitmapCache(const BitmapCache&) = delete;
  BitmapCache& operator=(const BitmapCache&) = delete;

  /** The image of the resource of the table (null when its bytes are no PNG). */
  std::shared_ptr<const BitmapImage> Get(ResourceTable table, const EmbeddedResource& resource);
  /** Bytes of decoded pixels held now. */
  std::size_t Bytes() const;
  /** Resources decoded since the cache was made. */
  int Decodes() const;

  /** The cache of the tables built into this library: their bytes live as long as it does. */
  static BitmapCache& Library();

private:
  using Key = std::pair<const unsigned char*, std::string>;
  static Key KeyOf(const EmbeddedResource& resource) { return {resource.data, resource.name}; }
  void DecodeMissing(ResourceTable table);

  mutable std::mutex mMutex;
  std::map<Key, std::shared_ptr<const BitmapImage>> mImages;
  int mDecodes = 0;
};

} // namespace iplug::igraphics
