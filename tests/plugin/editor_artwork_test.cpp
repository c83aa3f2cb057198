// The editor's artwork is decoded once per process: later editors, of the same instance or of others,
// at any GUI scale, show the same decoded images.
#include "plugin_fixture.h"

#include "framework/graphics/bitmap_cache.h"
#include "framework/graphics/control_bases.h"

#include <gtest/gtest.h>

#include <set>

namespace ferrolun2::test
{
namespace
{

using namespace iplug::igraphics;

/** The images the editor's bitmap controls draw. */
std::set<const BitmapImage*> ImagesShown(IGraphics& g)
{
  std::set<const BitmapImage*> images;
  for (int i = 0; i < g.ControlCount(); ++i)
    if (const auto* bitmap = dynamic_cast<const IBitmapBase*>(g.ControlAt(i)))
      images.insert(bitmap->GetBitmap().Image());
  return images;
}

TEST(EditorArtwork, ReopeningAndOtherInstancesDecodeNothing)
{
  PluginPtr first = MakePlugin();
  IGraphics* g = first->OpenEditor();
  ASSERT_NE(g, nullptr);
  const std::set<const BitmapImage*> shown = ImagesShown(*g);
  ASSERT_GT(shown.size(), 20u);
  EXPECT_EQ(shown.count(nullptr), 0u) << "a bitmap of the layout did not decode";
  const int decodes = BitmapCache::Library().Decodes();
  // The 29 bitmaps of the layout, stored at double resolution.
  EXPECT_EQ(decodes, 29);
  first->CloseEditor();

  first->OpenEditor();
  EXPECT_EQ(ImagesShown(*first->GetUI()), shown);
  PluginPtr second = MakePlugin();
  second->GetParam(kGUIScale)->Set(2.0);
  second->OnParamChange(kGUIScale, iplug::kSourceUI, -1);
  IGraphics* other = second->OpenEditor();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetDrawScale(), 2.f);
  EXPECT_EQ(ImagesShown(*other), shown);
  EXPECT_EQ(BitmapCache::Library().Decodes(), decodes);
  second->CloseEditor();
  first->CloseEditor();
}

} // namespace
} // namespace ferrolun2::test
