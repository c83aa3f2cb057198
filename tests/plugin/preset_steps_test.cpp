// The preset bar's buttons after a user preset was picked from its menu.
#include "editor_fixture.h"

#include "controls/ib_preset_menu_kv.h"

#include <algorithm>
#include <filesystem>

namespace ferrolun2::test
{
namespace
{

namespace fs = std::filesystem;
using PresetSteps = EditorFixture;

// A user preset sets the buttons' index back to 0: "next" goes to factory preset 1, whatever factory
// preset was recalled before, and "previous" only redraws.
TEST_F(PresetSteps, AfterAUserPresetNextRecallsFactoryPresetOne)
{
  auto& bar = *dynamic_cast<IBPresetMenuKV*>(g->ControlByTag(Ferrolun2::kPresetMenuTag));
  const auto release = [&] { return plugin->GetParam(kRelease_ms)->Value(); };
  const auto open = [&]
  {
    Click(300, 25);
    Tick(200);
    ASSERT_TRUE(Popup().IsOpen());
  };
  plugin->GetParam(kRelease_ms)->Set(321.0);
  plugin->OnParamChange(kRelease_ms, iplug::kSourceUI, -1);
  const fs::path file = fs::path(plugin->mDataFolder.Get()) / "Mine.kvp";
  ASSERT_TRUE(plugin->SavePresetXML(*plugin, file.string(), "Mine"));

  open();
  PickInSubmenu(8, 5); // factory preset 5
  ASSERT_EQ(bar.mPresetIndex, 5);
  open();
  const auto& users = *plugin->mPresetLists.mUserPresets;
  const auto mine = std::find_if(users.begin(), users.end(), [](const auto& p) { return p.mName == "Mine"; });
  ASSERT_NE(mine, users.end());
  PickInSubmenu(10, int(mine - users.begin()));
  EXPECT_EQ(bar.CurrentPresetName(), "Mine");
  EXPECT_EQ(release(), 321.0);

  Click(416, 26); // previous
  EXPECT_EQ(bar.CurrentPresetName(), "Mine") << "nothing recalled";
  EXPECT_EQ(release(), 321.0);
  Click(440, 26); // next
  EXPECT_EQ(bar.CurrentPresetName(), "Vocal Ride Slow");
  EXPECT_EQ(release(), 2500.0);
  fs::remove(file);
}

} // namespace
} // namespace ferrolun2::test
