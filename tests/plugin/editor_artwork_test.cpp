// The editor's artwork and fonts are shared by the whole process: later editors, of the same instance
// or of others, at any GUI scale, show the same decoded images and draw with the same font faces. The
// artwork goes back to the system once no editor was open for the release delay, and at once when the
// last instance goes; the next editor decodes it again.
#include "plugin_fixture.h"

#include "framework/graphics/bitmap_cache.h"
#include "framework/graphics/control_bases.h"
#include "framework/graphics/font_faces.h"
#include "resources/editor_resources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace ferrolun2::test
{
namespace
{

using namespace iplug::igraphics;
using namespace std::chrono_literals;

// The 29 bitmaps of the layout, stored at double resolution.
constexpr int kLayoutBitmaps = 29;

/** The images the editor's bitmap controls draw. */
std::set<const BitmapImage*> ImagesShown(IGraphics& g)
{
  std::set<const BitmapImage*> images;
  for (int i = 0; i < g.ControlCount(); ++i)
    if (const auto* bitmap = dynamic_cast<const IBitmapBase*>(g.ControlAt(i)))
      images.insert(bitmap->GetBitmap().Image());
  return images;
}

/** Pages of the range (whole pages inside it) that are in the process's memory now. */
int PresentPages(const unsigned char* data, std::size_t size)
{
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  const int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  int present = 0;
  for (std::uintptr_t p = (at + page - 1) / page * page; p + page <= at + size; p += page)
  {
    std::uint64_t entry = 0;
    if (pread(fd, &entry, sizeof entry, off_t(p / page * sizeof entry)) != sizeof entry)
    {
      present = -1;
      break;
    }
    present += int(entry >> 63);
  }
  close(fd);
  return present;
}

/** The library's artwork let go before each test, which sets the release delay it needs. */
class EditorArtwork : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Artwork().SetReleaseDelay(1h);
    Artwork().ReleaseUnheld();
  }
  void TearDown() override { Artwork().SetReleaseDelay(BitmapCache::kDefaultReleaseDelay); }
  static BitmapCache& Artwork() { return BitmapCache::Library(); }
};

TEST_F(EditorArtwork, ReopeningAndOtherInstancesDecodeAndMakeNothing)
{
  const int decodesBefore = Artwork().Decodes();
  PluginPtr first = MakePlugin();
  IGraphics* g = first->OpenEditor();
  ASSERT_NE(g, nullptr);
  const std::set<const BitmapImage*> shown = ImagesShown(*g);
  ASSERT_GT(shown.size(), 20u);
  EXPECT_EQ(shown.count(nullptr), 0u) << "a bitmap of the layout did not decode";
  const int decodes = Artwork().Decodes();
  EXPECT_EQ(decodes - decodesBefore, kLayoutBitmaps);
  // The three fonts: made once in the process, whatever opened editors before.
  EXPECT_EQ(FontFaces::Library().Made(), 3);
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
  EXPECT_EQ(Artwork().Decodes(), decodes);
  EXPECT_EQ(FontFaces::Library().Made(), 3) << "a later editor made font faces of its own";
  second->CloseEditor();
  first->CloseEditor();
}

TEST_F(EditorArtwork, GoesAtOnceWhenTheLastInstanceGoes)
{
  // A host closes the editor before it removes the plug-in, or removes it with its editor open.
  for (const bool closeFirst : {true, false})
  {
    SCOPED_TRACE(closeFirst ? "editors closed first" : "removed with the editor open");
    PluginPtr first = MakePlugin();
    PluginPtr second = MakePlugin();
    ASSERT_NE(first->OpenEditor(), nullptr);
    ASSERT_NE(second->OpenEditor(), nullptr);
    if (closeFirst)
    {
      first->CloseEditor();
      second->CloseEditor();
    }
    const std::size_t bytes = Artwork().Bytes();
    ASSERT_GT(bytes, std::size_t(50) << 20);
    second.reset();
    EXPECT_EQ(Artwork().Bytes(), bytes) << "went while an instance was left";
    first.reset();
    EXPECT_EQ(Artwork().Bytes(), 0u);
  }
}

TEST_F(EditorArtwork, GoesOnceNoEditorWasOpenForTheDelayAndComesBackWithTheNextEditor)
{
  Artwork().SetReleaseDelay(10ms);
  PluginPtr plugin = MakePlugin();
  ASSERT_NE(plugin->OpenEditor(), nullptr);
  plugin->CloseEditor();
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (Artwork().Bytes() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  EXPECT_EQ(Artwork().Bytes(), 0u);

  const int decodes = Artwork().Decodes();
  IGraphics* g = plugin->OpenEditor();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(ImagesShown(*g).count(nullptr), 0u);
  EXPECT_EQ(Artwork().Decodes() - decodes, kLayoutBitmaps);
  plugin->CloseEditor();
}

TEST_F(EditorArtwork, ThePNGDataCarriedInTheLibraryIsNotKeptInMemoryOnceDecoded)
{
  PluginPtr plugin = MakePlugin();
  ASSERT_NE(plugin->OpenEditor(), nullptr);
  int pngs = 0;
  int pages = 0;
  int present = 0;
  for (const iplug::EmbeddedResource& r : EditorResources())
  {
    if (!std::string_view(r.name).ends_with(".png")) continue;
    ++pngs;
    pages += int(r.size / std::size_t(sysconf(_SC_PAGESIZE)));
    const int n = PresentPages(r.data, r.size);
    ASSERT_GE(n, 0) << "the process's page map cannot be read";
    present += n;
  }
  EXPECT_EQ(pngs, kLayoutBitmaps);
  ASSERT_GT(pages, 1000);
  // A read next to the data (of a font) maps a few of its pages again.
  EXPECT_LT(present, pages / 20) << present << " of " << pages << " pages of PNG data in memory";
  plugin->CloseEditor();
}

} // namespace
} // namespace ferrolun2::test
