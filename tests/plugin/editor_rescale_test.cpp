// A rescale of the editor waits while its drawn menu is opening, open or closing.
#include "editor_fixture.h"

namespace ferrolun2::test
{
namespace
{

using State = iplug::igraphics::IPopupMenuControl::EState;
using EditorRescale = EditorFixture;

TEST_F(EditorRescale, WaitsWhileTheDrawnMenuShows)
{
  Click(210, 26); // opens the plug-in menu
  plugin->GetParam(kGUIScale)->Set(1.5);
  plugin->OnParamChange(kGUIScale, iplug::kSourceUI, -1);
  ASSERT_TRUE(plugin->mRescalePending);

  const auto waits = [&](State state, const char* what)
  {
    ASSERT_EQ(Popup().GetState(), state) << what;
    plugin->OnPeriodicUpdate();
    EXPECT_EQ(g->GetDrawScale(), 1.f) << what;
    EXPECT_TRUE(plugin->mRescalePending) << what;
  };
  waits(State::Expanding, "opening");
  Tick(20);
  Tick(200);
  waits(State::Expanded, "open");
  Popup().Dismiss();
  Tick(20);
  waits(State::Collapsing, "closing");

  Tick(200);
  ASSERT_TRUE(Popup().IsCollapsed());
  plugin->OnPeriodicUpdate();
  EXPECT_EQ(g->GetDrawScale(), 1.5f);
  EXPECT_FALSE(plugin->mRescalePending);
}

} // namespace
} // namespace ferrolun2::test
