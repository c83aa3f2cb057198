// Decoded bitmaps shared between graphics contexts: decoded once, by the first load, also when
// contexts on several threads load at once; kept while a context holds the cache, given back to the
// system once none has for the release delay.
#include "graphics_test_support.h"

#include "framework/graphics/bitmap_cache.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using namespace gfxtest;
using namespace std::chrono_literals;

/** Three bitmaps and a font, like an editor's resources. */
TestResources Artwork()
{
  TestResources r;
  r.Add("knob@2x.png", MakeFramesPNG(10, 10, {IColor(255, 200, 0, 0), IColor(255, 0, 200, 0)}));
  r.Add("led.png", MakeFramesPNG(4, 4, {IColor(128, 0, 0, 255)}));
  r.Add("panel.png", MakeFramesPNG(30, 20, {IColor(255, 10, 20, 30)}));
  r.Add("font.ttf", TestFontBytes());
  return r;
}

/** A graphics context that loads from the table, sharing the cache when one is given. */
struct Context
{
  Context(const TestResources& resources, BitmapCache* shared)
  {
    delegate.CreateGraphicsFunction = [this] { return new IGraphics(delegate, 100, 100); };
    graphics = delegate.OpenEditor();
    graphics->SetResources(resources.Table(), shared);
  }
  TestDelegate delegate;
  IGraphics* graphics;
};

/** Polls the condition until it holds; false when it did not within a generous deadline. */
template <typename Condition>
bool WaitFor(Condition condition)
{
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!condition())
  {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

/** Whether the page holding the address is mapped in the process. */
bool Mapped(const void* address)
{
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  unsigned char resident = 0;
  void* start = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) / page * page);
  return mincore(start, page, &resident) == 0 || errno != ENOMEM;
}

TEST(BitmapCache, ContextsSharingTheCacheShowTheImagesOneDecodingMade)
{
  const TestResources resources = Artwork();
  BitmapCache cache;
  Context first(resources, &cache);
  const IBitmapHandle knob = first.graphics->LoadBitmapResource("knob.png", 2);
  ASSERT_TRUE(knob.IsValid());
  EXPECT_EQ(knob.W(), 10);
  EXPECT_EQ(knob.FrameHeight(), 10);
  // The first load decoded every bitmap of the table, not the font.
  EXPECT_EQ(cache.Decodes(), 3);
  EXPECT_EQ(cache.Bytes(), std::size_t(20 * 40 + 8 * 8 + 60 * 40) * 4);

  Context second(resources, &cache);
  for (const char* name : {"knob.png", "led.png", "panel.png"})
    EXPECT_EQ(second.graphics->LoadBitmapResource(name).Image(),
              first.graphics->LoadBitmapResource(name).Image())
        << name;
  EXPECT_EQ(cache.Decodes(), 3) << "a later context decoded again";

  // A context without the shared cache decodes for itself.
  Context own(resources, nullptr);
  EXPECT_NE(own.graphics->LoadBitmapResource("knob.png").Image(), knob.Image());
  EXPECT_EQ(cache.Decodes(), 3);
}

TEST(BitmapCache, MissingAndBrokenBitmapsAreRememberedAsInvalid)
{
  TestResources resources = Artwork();
  std::vector<unsigned char> broken = MakeFramesPNG(4, 4, {IColor(255, 1, 2, 3)});
  broken.resize(broken.size() / 2);
  resources.Add("broken.png", broken);
  BitmapCache cache;
  Context context(resources, &cache);
  EXPECT_FALSE(context.graphics->LoadBitmapResource("broken.png").IsValid());
  EXPECT_FALSE(context.graphics->LoadBitmapResource("absent.png").IsValid());
  const int decodes = cache.Decodes();
  EXPECT_FALSE(context.graphics->LoadBitmapResource("broken.png").IsValid());
  EXPECT_EQ(cache.Decodes(), decodes);
}

TEST(BitmapCache, ContextsOnSeveralThreadsLoadingAtOnceShareOneDecoding)
{
  const TestResources resources = Artwork();
  BitmapCache cache;
  constexpr int kThreads = 6;
  std::vector<const BitmapImage*> seen(kThreads);
  std::barrier start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back(
        [&, t]
        {
          Context context(resources, &cache);
          start.arrive_and_wait();
          seen[size_t(t)] = context.graphics->LoadBitmapResource(t % 2 ? "panel.png" : "knob.png").Image();
          seen[size_t(t)] = context.graphics->LoadBitmapResource("knob.png").Image();
        });
  for (std::thread& t : threads) t.join();
  for (const BitmapImage* image : seen) EXPECT_EQ(image, seen.front());
  EXPECT_EQ(cache.Decodes(), 3);
}

} // namespace

namespace
{

TEST(BitmapCache, ImagesStayWhileAContextHoldsTheCacheOrComesBackInTime)
{
  const TestResources resources = Artwork();
  BitmapCache cache;
  cache.SetReleaseDelay(1h);
  auto first = std::make_unique<Context>(resources, &cache);
  ASSERT_TRUE(first->graphics->LoadBitmapResource("knob.png").IsValid());
  const std::size_t bytes = cache.Bytes();
  cache.ReleaseUnheld();
  EXPECT_EQ(cache.Bytes(), bytes) << "let go while a context held them";

  first.reset();
  EXPECT_EQ(cache.Bytes(), bytes) << "let go before the release delay";
  {
    Context again(resources, &cache);
    EXPECT_TRUE(again.graphics->LoadBitmapResource("panel.png").IsValid());
    EXPECT_EQ(cache.Decodes(), 3) << "a context that came back within the delay decoded again";
  }

  cache.ReleaseUnheld();
  EXPECT_EQ(cache.Bytes(), 0u);
  Context later(resources, &cache);
  EXPECT_TRUE(later.graphics->LoadBitmapResource("knob.png").IsValid());
  EXPECT_EQ(cache.Decodes(), 6);
}

TEST(BitmapCache, ImagesGoOnceNoContextHeldTheCacheForTheReleaseDelay)
{
  const TestResources resources = Artwork();
  BitmapCache cache;
  cache.SetReleaseDelay(200ms);
  IBitmapHandle kept;
  // The second context comes and goes halfway through the delay the first one's close set going:
  // the release then comes a delay after the second.
  for (int i = 0; i < 2; ++i)
  {
    if (i > 0) std::this_thread::sleep_for(100ms);
    Context context(resources, &cache);
    kept = context.graphics->LoadBitmapResource("knob.png", 2);
    ASSERT_GT(cache.Bytes(), 0u);
  }
  EXPECT_TRUE(WaitFor([&] { return cache.Bytes() == 0; }));
  // A handle kept elsewhere still shows its image.
  ASSERT_TRUE(kept.IsValid());
  EXPECT_EQ(cairo_surface_status(kept.Image()->Surface()), CAIRO_STATUS_SUCCESS);
}

TEST(BitmapCache, AContextThatCameBackBeforeTheReleaseKeepsTheImagesPastIt)
{
  const TestResources resources = Artwork();
  BitmapCache cache;
  cache.SetReleaseDelay(100ms);
  {
    // Its close sets the release going.
    Context gone(resources, &cache);
    ASSERT_TRUE(gone.graphics->LoadBitmapResource("knob.png").IsValid());
  }
  Context back(resources, &cache);
  const IBitmapHandle shown = back.graphics->LoadBitmapResource("knob.png");
  // Well past the time the release was set for.
  std::this_thread::sleep_for(300ms);
  EXPECT_GT(cache.Bytes(), 0u) << "the images went while a context held the cache";
  EXPECT_EQ(back.graphics->LoadBitmapResource("knob.png").Image(), shown.Image());
}

TEST(BitmapCache, AFailedDecodingIsTriedAgainWhenAContextHoldsTheCacheAnew)
{
  TestResources resources = Artwork();
  resources.Add("flaky.png", MakeFramesPNG(8, 8, {IColor(255, 9, 99, 199)}));
  std::vector<unsigned char>& flaky = resources.Bytes(resources.Table().size() - 1);
  // A width of 0 in the image header: the decoder refuses it, as it would without memory.
  const std::vector<unsigned char> good = flaky;
  std::fill(flaky.begin() + 16, flaky.begin() + 20, 0);

  BitmapCache cache;
  cache.SetReleaseDelay(1h);
  Context first(resources, &cache);
  EXPECT_FALSE(first.graphics->LoadBitmapResource("flaky.png").IsValid());
  flaky = good;
  EXPECT_FALSE(first.graphics->LoadBitmapResource("flaky.png").IsValid())
      << "decoded again while the same context holds the cache";
  const int decodes = cache.Decodes();

  Context second(resources, &cache);
  const IBitmapHandle decoded = second.graphics->LoadBitmapResource("flaky.png");
  ASSERT_TRUE(decoded.IsValid());
  EXPECT_EQ(decoded.W(), 8);
  EXPECT_EQ(cache.Decodes(), decodes + 1) << "only the bitmap that had failed is decoded again";
}

TEST(BitmapCache, PixelsOfImagesThatWentAreGivenBackToTheSystem)
{
  struct Case
  {
    const char* what;
    int w;
    int h;
  };
  // Sizes in editor units of images stored at double resolution.
  for (const Case& c : {Case{"a hundred kilobytes", 100, 100}, Case{"megabytes, in huge pages", 600, 500}})
  {
    TestResources resources;
    resources.Add("image.png", MakeFramesPNG(c.w, c.h, {IColor(255, 30, 60, 90)}));
    BitmapCache cache;
    const unsigned char* pixels = nullptr;
    {
      Context context(resources, &cache);
      const IBitmapHandle image = context.graphics->LoadBitmapResource("image.png");
      ASSERT_TRUE(image.IsValid()) << c.what;
      pixels = cairo_image_surface_get_data(image.Image()->Surface());
      ASSERT_TRUE(Mapped(pixels)) << c.what;
    }
    cache.ReleaseUnheld();
    EXPECT_FALSE(Mapped(pixels)) << c.what << ": the pixels stayed with the process";
  }
}

TEST(BitmapCache, ContextsComingAndGoingWhileImagesGoKeepWhatTheyLoaded)
{
  const TestResources resources = Artwork();
  BitmapCache cache;
  cache.SetReleaseDelay(0ms);
  constexpr int kThreads = 4;
  constexpr int kOpens = 100;
  std::atomic<int> changed{0};
  std::barrier start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back(
        [&]
        {
          start.arrive_and_wait();
          for (int i = 0; i < kOpens; ++i)
          {
            Context context(resources, &cache);
            const IBitmapHandle first = context.graphics->LoadBitmapResource("knob.png", 2);
            std::this_thread::yield();
            const IBitmapHandle again = context.graphics->LoadBitmapResource("knob.png", 2);
            if (!first.IsValid() || again.Image() != first.Image()) ++changed;
          }
        });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(changed.load(), 0) << "images went while a context held the cache";
  EXPECT_TRUE(WaitFor([&] { return cache.Bytes() == 0; }));
}

} // namespace
