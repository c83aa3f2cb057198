#pragma once

#include "framework/graphics/delayed_call.h"
#include "framework/graphics/embedded_resource.h"
#include "framework/graphics/ibitmap.h"

#include <chrono>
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
 *
 * The images stay while a context holds the cache (an open editor); once none has held it for the
 * release delay they go, and the next load decodes again. A bitmap that failed to decode is tried
 * again once a context holds the cache anew.
 */
class BitmapCache
{
public:
  /** Keeps the cache's images while it lives; movable, one per context. */
  class Holder
  {
  public:
    Holder() = default;
    explicit Holder(BitmapCache& cache);
    ~Holder() { Reset(); }
    Holder(Holder&& other) noexcept : mCache(std::exchange(other.mCache, nullptr)) {}
    Holder& operator=(Holder&& other) noexcept;
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    void Reset();

  private:
    BitmapCache* mCache = nullptr;
  };

  /** Where the tables' bytes are. In the library's file, mapped read-only: the pages of a PNG's
      bytes are given back once it is decoded, and read from the file again by its next decoding. */
  enum class Source
  {
    kMemory,
    kLibraryFile
  };

  static constexpr std::chrono::milliseconds kDefaultReleaseDelay{20000};

  explicit BitmapCache(Source source = Source::kMemory);
  ~BitmapCache();
  BitmapCache(const BitmapCache&) = delete;
  BitmapCache& operator=(const BitmapCache&) = delete;

  /** The image of the resource of the table (null when its bytes are no PNG). */
  std::shared_ptr<const BitmapImage> Get(ResourceTable table, const EmbeddedResource& resource);
  /** Bytes of decoded pixels held now. */
  std::size_t Bytes() const;
  /** Resources decoded since the cache was made. */
  int Decodes() const;

  /** How long the images stay once the last holder has gone; for a release that comes later. */
  void SetReleaseDelay(std::chrono::milliseconds delay);
  /** Lets the images go now unless a holder keeps them. */
  void ReleaseUnheld();

  /** The cache of the tables built into this library: their bytes live as long as it does. It lives
      as long as the process. */
  static BitmapCache& Library();

private:
  using Key = std::pair<const unsigned char*, std::string>;
  static Key KeyOf(const EmbeddedResource& resource) { return {resource.data, resource.name}; }
  void DecodeMissing(ResourceTable table);
  void AddHolder();
  void RemoveHolder();
  /** The delayed release: the images go when no holder came back meanwhile. */
  void ReleaseWhenDue();
  void DropImages();

  const Source mSource;
  mutable std::mutex mMutex;
  std::map<Key, std::shared_ptr<const BitmapImage>> mImages;
  int mDecodes = 0;
  int mHolders = 0;
  std::chrono::milliseconds mReleaseDelay = kDefaultReleaseDelay;
  DelayedCall::Clock::time_point mReleaseDue{};
  // Last: it ends (and with it a release in progress) before the images and the lock go.
  DelayedCall mRelease;
};

} // namespace iplug::igraphics
