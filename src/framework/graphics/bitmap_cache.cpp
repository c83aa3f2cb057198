#include "framework/graphics/bitmap_cache.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <pthread.h>
#include <span>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace iplug::igraphics
{

namespace
{

// Threads that decode together, the calling one included; the decoding is bound by memory more than
// by the processor, so more would gain little on a machine that also runs a host.
constexpr unsigned kMaxDecodeThreads = 4;

bool IsPNG(const EmbeddedResource& r)
{
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return r.data && r.size >= 24 && std::memcmp(r.data, kSignature, sizeof kSignature) == 0;
}

/** Width times height from the image header: the larger images are handed out first. */
std::size_t PixelCount(const EmbeddedResource& r)
{
  const auto be32 = [&](std::size_t at)
  {
    return std::size_t(r.data[at]) << 24 | std::size_t(r.data[at + 1]) << 16 |
           std::size_t(r.data[at + 2]) << 8 | r.data[at + 3];
  };
  return be32(16) * be32(20);
}

/**
 * Gives back the pages that hold nothing but the resources' bytes, mapped read-only from the
 * library's file: their next use reads them from the file again. The range is kept out of huge
 * mappings first: one laid over it would map all of its pages again.
 */
void DropFilePages(std::span<const EmbeddedResource* const> resources)
{
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  if (resources.empty() || page == 0) return;
  const auto startOf = [](const EmbeddedResource* r) { return reinterpret_cast<std::uintptr_t>(r->data); };
  const auto endOf = [&](const EmbeddedResource* r) { return startOf(r) + r->size; };
  std::uintptr_t first = startOf(resources.front());
  std::uintptr_t last = endOf(resources.front());
  for (const EmbeddedResource* r : resources)
  {
    first = std::min(first, startOf(r));
    last = std::max(last, endOf(r));
  }
  first = first / page * page;
  last = (last + page - 1) / page * page;
  madvise(reinterpret_cast<void*>(first), last - first, MADV_NOHUGEPAGE);
  for (const EmbeddedResource* r : resources)
  {
    const std::uintptr_t begin = (startOf(r) + page - 1) / page * page;
    const std::uintptr_t end = endOf(r) / page * page;
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
  }
}

} // namespace

BitmapCache::Holder::Holder(BitmapCache& cache) : mCache(&cache)
{
  mCache->AddHolder();
}

BitmapCache::Holder& BitmapCache::Holder::operator=(Holder&& other) noexcept
{
  if (this != &other)
  {
    Reset();
    mCache = std::exchange(other.mCache, nullptr);
  }
  return *this;
}

void BitmapCache::Holder::Reset()
{
  if (mCache) std::exchange(mCache, nullptr)->RemoveHolder();
}

BitmapCache::BitmapCache(Source source) : mSource(source), mRelease([this] { ReleaseWhenDue(); }) {}

BitmapCache::~BitmapCache() = default;

BitmapCache& BitmapCache::Library()
{
  // Never destroyed: a host may remove the last instance, which lets the artwork go, while the
  // process's static objects are being destroyed at its exit.
  static BitmapCache& cache = *new BitmapCache(Source::kLibraryFile);
  return cache;
}

std::shared_ptr<const BitmapImage> BitmapCache::Get(ResourceTable table, const EmbeddedResource& resource)
{
  const std::lock_guard<std::mutex> lock(mMutex);
  auto found = mImages.find(KeyOf(resource));
  if (found != mImages.end()) return found->second;
  DecodeMissing(table);
  found = mImages.find(KeyOf(resource));
  if (found != mImages.end()) return found->second;
  // Not a PNG of the table: decoded alone.
  ++mDecodes;
  std::shared_ptr<const BitmapImage> image = DecodePNG(resource.data, resource.size);
  if (mSource == Source::kLibraryFile)
  {
    const EmbeddedResource* const decoded[] = {&resource};
    DropFilePages(decoded);
  }
  return mImages.emplace(KeyOf(resource), std::move(image)).first->second;
}

void BitmapCache::DecodeMissing(ResourceTable table)
{
  std::vector<const EmbeddedResource*> jobs;
  for (const EmbeddedResource& r : table)
    if (IsPNG(r) && !mImages.contains(KeyOf(r))) jobs.push_back(&r);
  std::stable_sort(jobs.begin(), jobs.end(),
                   [](const EmbeddedResource* a, const EmbeddedResource* b)
                   { return PixelCount(*a) > PixelCount(*b); });

  struct Work
  {
    const std::vector<const EmbeddedResource*>& jobs;
    std::vector<std::shared_ptr<const BitmapImage>> images;
    std::atomic<std::size_t> next{0};

    void Run()
    {
      for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < jobs.size();)
        images[i] = DecodePNG(jobs[i]->data, jobs[i]->size);
    }
    static void* RunOn(void* work)
    {
      static_cast<Work*>(work)->Run();
      return nullptr;
    }
  } work{jobs, std::vector<std::shared_ptr<const BitmapImage>>(jobs.size())};

  // A thread that cannot be started leaves its share to the others.
  const unsigned wanted =
      std::min({std::max(1u, std::thread::hardware_concurrency()), kMaxDecodeThreads, unsigned(jobs.size())});
  std::vector<pthread_t> helpers;
  for (unsigned t = 1; t < wanted; ++t)
    if (pthread_t id; pthread_create(&id, nullptr, &Work::RunOn, &work) == 0) helpers.push_back(id);
  work.Run();
  for (const pthread_t id : helpers) pthread_join(id, nullptr);
  // The PNGs' bytes are not read again until the next decoding. Given back once all are decoded: a
  // read of one maps the pages around it again.
  if (mSource == Source::kLibraryFile) DropFilePages(jobs);
  std::vector<std::shared_ptr<const BitmapImage>>& images = work.images;

  for (std::size_t i = 0; i < jobs.size(); ++i) mImages.emplace(KeyOf(*jobs[i]), std::move(images[i]));
  mDecodes += static_cast<int>(jobs.size());
}

std::size_t BitmapCache::Bytes() const
{
  const std::lock_guard<std::mutex> lock(mMutex);
  std::size_t bytes = 0;
  for (const auto& [key, image] : mImages)
    if (image)
      bytes +=
          std::size_t(cairo_image_surface_get_stride(image->Surface())) * std::size_t(image->PixelHeight());
  return bytes;
}

int BitmapCache::Decodes() const
{
  const std::lock_guard<std::mutex> lock(mMutex);
  return mDecodes;
}

void BitmapCache::SetReleaseDelay(std::chrono::milliseconds delay)
{
  const std::lock_guard<std::mutex> lock(mMutex);
  mReleaseDelay = delay;
}

void BitmapCache::ReleaseUnheld()
{
  const std::lock_guard<std::mutex> lock(mMutex);
  if (mHolders > 0) return;
  mRelease.Disarm();
  DropImages();
}

void BitmapCache::AddHolder()
{
  const std::lock_guard<std::mutex> lock(mMutex);
  ++mHolders;
  // What failed to decode (memory may have been short) is decoded again by the next load.
  std::erase_if(mImages, [](const auto& entry) { return entry.second == nullptr; });
}

void BitmapCache::RemoveHolder()
{
  const std::lock_guard<std::mutex> lock(mMutex);
  if (--mHolders > 0) return;
  mReleaseDue = DelayedCall::Clock::now() + mReleaseDelay;
  if (!mRelease.Arm(mReleaseDelay)) DropImages();
}

void BitmapCache::ReleaseWhenDue()
{
  const std::lock_guard<std::mutex> lock(mMutex);
  // A holder that came and went meanwhile has armed the release again, for later.
  if (mHolders == 0 && DelayedCall::Clock::now() >= mReleaseDue) DropImages();
}

void BitmapCache::DropImages()
{
  // Freed under the lock: a context that loads meanwhile waits and decodes anew, rather than holding
  // both sets at once.
  mImages.clear();
}

} // namespace iplug::igraphics
