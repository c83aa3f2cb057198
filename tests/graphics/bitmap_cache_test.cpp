// Decoded bitmaps shared between graphics contexts: decoded once, by the first load, also when
// contexts on several threads load at once.
#include "graphics_test_support.h"

#include "framework/graphics/bitmap_cache.h"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>
#include <vector>

namespace
{

using namespace gfxtest;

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
