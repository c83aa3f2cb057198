// Font faces shared between graphics contexts: one face per font file for every context that asks the
// same store, made once also when contexts on several threads ask at once; a context without a
// shared store makes its own.
#include "graphics_test_support.h"

#include "framework/graphics/font_faces.h"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>
#include <vector>

namespace
{

using namespace gfxtest;

/** Two font files (the same font under two names) and one that is no font. */
TestResources Fonts()
{
  TestResources r;
  r.Add("sans.ttf", TestFontBytes());
  r.Add("other.ttf", TestFontBytes());
  r.Add("broken.ttf", std::vector<unsigned char>(4096, 0x5A));
  return r;
}

/** A graphics context with the table's fonts registered, from the shared store when one is given. */
struct Context
{
  Context(const TestResources& resources, FontFaces* shared)
  {
    delegate.CreateGraphicsFunction = [this] { return new IGraphics(delegate, 100, 100); };
    graphics = delegate.OpenEditor();
    graphics->SetResources(resources.Table(), nullptr, shared);
    registered = graphics->RegisterFont("Sans", "sans.ttf") && graphics->RegisterFont("Other", "other.ttf");
    brokenRegistered = graphics->RegisterFont("Broken", "broken.ttf");
  }
  /** The width of a text in the font: 0 when the context cannot measure with it. */
  float Width(const char* fontID) const
  {
    ITextStyle style;
    style.mFont = fontID;
    style.mSize = 20.f;
    return graphics->TextExtent(style, "Hamburgefonts").W();
  }
  TestDelegate delegate;
  IGraphics* graphics;
  bool registered = false;
  bool brokenRegistered = false;
};

TEST(FontFaces, ContextsSharingTheStoreUseOneFacePerFontFile)
{
  const TestResources resources = Fonts();
  FontFaces shared(FontFaces::Bytes::kInPlace);
  std::vector<float> widths;
  for (int i = 0; i < 3; ++i)
  {
    const Context context(resources, &shared);
    EXPECT_TRUE(context.registered);
    EXPECT_FALSE(context.brokenRegistered);
    widths.push_back(context.Width("Sans"));
    widths.push_back(context.Width("Other"));
  }
  EXPECT_EQ(shared.Made(), 2) << "contexts sharing the store made faces of their own";
  ASSERT_GT(widths.front(), 0.f);
  for (float w : widths) EXPECT_EQ(w, widths.front());

  // A context without the shared store reads its fonts from copies of its own.
  const Context own(resources, nullptr);
  EXPECT_TRUE(own.registered);
  EXPECT_EQ(own.Width("Sans"), widths.front());
  EXPECT_EQ(shared.Made(), 2);
}

TEST(FontFaces, ContextsOnSeveralThreadsAskingAtOnceShareOneFacePerFontFile)
{
  const TestResources resources = Fonts();
  FontFaces shared(FontFaces::Bytes::kInPlace);
  constexpr int kThreads = 6;
  std::vector<float> widths(kThreads);
  std::barrier start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back(
        [&, t]
        {
          start.arrive_and_wait();
          const Context context(resources, &shared);
          widths[size_t(t)] = context.Width(t % 2 ? "Sans" : "Other");
        });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(shared.Made(), 2);
  ASSERT_GT(widths.front(), 0.f);
  for (float w : widths) EXPECT_EQ(w, widths.front());
}

} // namespace
