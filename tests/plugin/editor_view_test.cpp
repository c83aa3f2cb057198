// The VST3 editor view as a host meets it before (or without) a window: probe views cost nothing,
// the size and platform answers, and refused attachments leave no editor behind.
#include "plugin_fixture.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <gtest/gtest.h>

namespace ferrolun2::test
{
namespace
{

using namespace Steinberg;

struct ViewDeleter
{
  // A VST3 view is reference counted, so the unique_ptr releases it instead of deleting it.
  void operator()(IPlugView* v) const { v->release(); }
};
using ViewPtr = std::unique_ptr<IPlugView, ViewDeleter>;

ViewPtr CreateView(Ferrolun2& plugin)
{
  return ViewPtr(plugin.createView(Vst::ViewType::kEditor));
}

TEST(EditorView, ProbeViewsOpenNoEditor)
{
  PluginPtr plugin = MakePlugin();
  // Three views are created and destroyed without attaching, and none of them opens the editor.
  for (int i = 0; i < 3; ++i)
  {
    ViewPtr view = CreateView(*plugin);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(plugin->EditorIsOpen());
  }
  EXPECT_FALSE(plugin->EditorIsOpen());
  EXPECT_EQ(plugin->createView("no such view"), nullptr);
}

TEST(EditorView, OnlyTheX11EmbedWindowIsSupported)
{
  PluginPtr plugin = MakePlugin();
  ViewPtr view = CreateView(*plugin);
  // Only the X11 embed window type is accepted. Another platform type, a null type, or a null
  // parent window is refused, and a refused attachment leaves no editor open.
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
  EXPECT_NE(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultTrue);
  EXPECT_NE(view->isPlatformTypeSupported(nullptr), kResultTrue);
  EXPECT_NE(view->attached(reinterpret_cast<void*>(0x1234), kPlatformTypeHWND), kResultTrue);
  EXPECT_NE(view->attached(nullptr, kPlatformTypeX11EmbedWindowID), kResultTrue);
  EXPECT_FALSE(plugin->EditorIsOpen()) << "a refused attachment leaves no editor";
}

TEST(EditorView, TheSizeIsTheEditorsAtItsScaleAndTheHostCannotChangeIt)
{
  PluginPtr plugin = MakePlugin();
  ViewPtr view = CreateView(*plugin);
  ViewRect size;
  ASSERT_EQ(view->getSize(&size), kResultOk);
  // The view reports a fixed 626×504 size, says it cannot resize, and clamps a requested 1000×300
  // back to 626×504. A null rect gives kInvalidArgument.
  EXPECT_EQ(size.getWidth(), 626);
  EXPECT_EQ(size.getHeight(), 504);
  EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);
  EXPECT_EQ(view->canResize(), kResultFalse);
  ViewRect wish(0, 0, 1000, 300);
  view->checkSizeConstraint(&wish);
  EXPECT_EQ(wish.getWidth(), 626);
  EXPECT_EQ(wish.getHeight(), 504);

  // The content scale of the host multiplies the size.
  IPlugViewContentScaleSupport* scale = nullptr;
  ASSERT_EQ(view->queryInterface(IPlugViewContentScaleSupport::iid, reinterpret_cast<void**>(&scale)),
            kResultOk);
  // After a content scale of 2, getSize reports 626×2 by 504×2, which is 1252×1008. The queried
  // interface is released to balance queryInterface's reference.
  scale->setContentScaleFactor(2.f);
  scale->release();
  ASSERT_EQ(view->getSize(&size), kResultOk);
  EXPECT_EQ(size.getWidth(), 1252);
  EXPECT_EQ(size.getHeight(), 1008);
}

} // namespace
} // namespace ferrolun2::test
