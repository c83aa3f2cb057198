// The VST2 build of the plug-in, driven by the project's VST2 host, with its editor on an off-screen
// context: the values a preset sets from the editor's preset bar (a factory preset, the next one,
// "Reset to default", a loaded preset file) reach the host one audioMasterAutomate per changed
// parameter, on the thread that opened the effect, and then audioMasterUpdateDisplay.
#include "plugin/ferrolun2.h"

#include "controls/ib_preset_menu_kv.h"
#include "framework/graphics/igraphics.h"
#include "framework/graphics/popup_menu_control.h"
#include "framework/os/shell_services.h"
#include "vst2/fill_empty_presets.h"
#include "vst2host/effect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace iplug::vst2;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRect;

// The entry the library exports, without its export.
AEffect* Entry(HostCallback hostCallback)
{
  iplug::InstanceInfo info;
  std::memcpy(&info.hostCallback, &hostCallback, sizeof hostCallback);
  Ferrolun2* plugin = CreatePluginInstance(info);
  if (!plugin) return nullptr;
  FillEmptyPresets(*plugin);
  return &plugin->GetAEffect();
}

/** A file dialog that has ended with a prepared path. */
class AnsweredDialog final : public iplug::IFileDialog
{
public:
  explicit AnsweredDialog(std::string path) : mPath(std::move(path)) {}
  bool Poll(iplug::IString& fileName, iplug::IString& folder) override
  {
    fileName.Set(mPath.c_str());
    folder.Set(fs::path(mPath).parent_path().c_str());
    return true;
  }

private:
  std::string mPath;
};

class AnsweringShell final : public iplug::IShellServices
{
public:
  iplug::EOpenResult OpenWebAddress(const char*) override { return iplug::EOpenResult::kNotOpened; }
  std::unique_ptr<iplug::IFileDialog> StartFileDialog(const char*, int, const char*) override
  {
    return std::make_unique<AnsweredDialog>(answer);
  }
  std::string answer;
};

class Vst2PresetValues : public ::testing::Test
{
public:
  void SetUp() override
  {
    std::string error;
    effect = vst2host::Effect::create(nullptr, &Entry, host, error);
    ASSERT_TRUE(effect) << error;
    effect->open();
    plugin = static_cast<Ferrolun2*>(static_cast<iplug::IPlugVST2*>(effect->raw()->object));
    g = plugin->OpenEditor();
    ASSERT_NE(g, nullptr);
    g->SetShellServices(&shell);
  }
  void TearDown() override
  {
    if (plugin) plugin->CloseEditor();
  }

  void Click(float x, float y)
  {
    const iplug::igraphics::IMouseModifiers left{true};
    g->OnMouseDown(x, y, left);
    g->OnMouseUp(x, y, left);
  }
  void Tick(double ms = 20.0)
  {
    now += ms;
    g->OnTimer(now);
  }
  iplug::igraphics::IPopupMenuControl& Popup() { return *g->GetPopupMenuControl(); }
  /** Opens the preset menu and picks the item with this text, in the first panel or, with a
      submenu, in that item's submenu. */
  void PickInPresetMenu(const std::string& text, int subItem = -1)
  {
    Click(300, 25);
    Tick(200);
    ASSERT_TRUE(Popup().IsOpen());
    const auto& bar = dynamic_cast<IBPresetMenuKV&>(*g->ControlByTag(Ferrolun2::kPresetMenuTag));
    int item = 0;
    while (item < bar.mMenu.NItems() && bar.mMenu.GetItem(item)->GetText() != text) ++item;
    ASSERT_LT(item, bar.mMenu.NItems()) << text;
    IRect r = Popup().ItemRect(0, item);
    if (subItem >= 0)
    {
      g->OnMouseOver(r.MW(), r.MH(), {});
      ASSERT_EQ(Popup().NPanels(), 2);
      r = Popup().ItemRect(1, subItem);
    }
    Click(r.MW(), r.MH());
    Tick(20);
    Tick(200);
  }

  /** A preset file that sets the release and the noise level, saved by another instance. */
  std::string SavedPreset()
  {
    const std::string path = (fs::path(std::getenv("XDG_DATA_HOME")) / "Other.kvp").string();
    vst2host::Host otherHost;
    std::string error;
    auto other = vst2host::Effect::create(nullptr, &Entry, otherHost, error);
    EXPECT_TRUE(other) << error;
    other->open();
    auto& otherPlugin = *static_cast<Ferrolun2*>(static_cast<iplug::IPlugVST2*>(other->raw()->object));
    otherPlugin.GetParam(kRelease_ms)->Set(777.0);
    otherPlugin.GetParam(kNoiseLevel_db)->Set(-50.0);
    EXPECT_TRUE(otherPlugin.SavePresetXML(otherPlugin, path, "Other"));
    return path;
  }

  std::vector<float> Values() const
  {
    std::vector<float> values;
    for (int32_t i = 0; i < effect->parameterCount(); ++i) values.push_back(effect->getParameter(i));
    return values;
  }

  vst2host::Host host{"Ardour"};
  std::unique_ptr<vst2host::Effect> effect;
  Ferrolun2* plugin = nullptr;
  IGraphics* g = nullptr;
  AnsweringShell shell;
  double now = 0.0;
};

/** A change made in the editor's preset bar. */
struct BarAction
{
  const char* name;
  void (*act)(Vst2PresetValues& test);
};

void PrintTo(const BarAction& a, std::ostream* os)
{
  *os << a.name;
}

class Vst2PresetBar : public Vst2PresetValues, public ::testing::WithParamInterface<BarAction>
{
};

// The host first moves some parameters (values it then knows). Whatever the action changes, the host
// hears of it; what it leaves, the host does not hear of, but for a parameter that the editor's links
// moved during the recall and back, which its own edit tells with the value it ends at.
TEST_P(Vst2PresetBar, TellsTheHostEachParameterItChanged)
{
  effect->setParameter(kAttack_ms, 0.9f);
  effect->setParameter(kIdleGain_db, 0.2f);
  effect->setParameter(kOutputGain_db, 0.7f);
  effect->dispatch(effEditIdle);
  host.clearCalls();
  const std::vector<float> before = Values();

  GetParam().act(*this);
  EXPECT_TRUE(host.calls().empty()) << "told before a dispatcher call of the host's UI thread";
  effect->dispatch(effEditIdle);

  const std::vector<float> after = Values();
  std::map<int32_t, float> changed;
  for (size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i]) changed[int32_t(i)] = after[i];
  ASSERT_GE(changed.size(), 3u);
  ASSERT_LT(changed.size(), after.size())
      << "every parameter changed: nothing shows that only those are told";

  std::map<int32_t, float> told;
  const auto calls = host.calls();
  ASSERT_FALSE(calls.empty());
  for (size_t i = 0; i < calls.size(); ++i)
  {
    const vst2host::HostCall& call = calls[i];
    EXPECT_EQ(call.thread, effect->openedOn());
    if (call.opcode == audioMasterAutomate)
    {
      EXPECT_TRUE(told.emplace(call.index, call.opt).second) << "told twice: " << call.index;
      EXPECT_EQ(call.opt, after[size_t(call.index)]) << call.index;
    }
    else
    {
      EXPECT_EQ(i + 1, calls.size()) << "call " << i << " is " << call.opcode;
    }
  }
  EXPECT_EQ(calls.back().opcode, audioMasterUpdateDisplay);
  for (const auto& [index, value] : changed) EXPECT_TRUE(told.count(index)) << "not told: " << index;
  for (const auto& [index, value] : told)
  {
    const bool linked =
        index == kAttack_ms || index == kRelease_ms || index == kMinGain_db || index == kMaxGain_db;
    EXPECT_TRUE(changed.count(index) || linked) << "told, though it did not change: " << index;
  }
}

INSTANTIATE_TEST_SUITE_P(Actions, Vst2PresetBar,
                         ::testing::Values(BarAction{"AFactoryPreset", [](Vst2PresetValues& fixture)
                                                     { fixture.PickInPresetMenu("Factory", 5); }},
                                           BarAction{"TheNextFactoryPreset", [](Vst2PresetValues& fixture)
                                                     { fixture.Click(440, 26); }},
                                           BarAction{"ResetToDefault", [](Vst2PresetValues& fixture)
                                                     { fixture.PickInPresetMenu("Reset to default"); }},
                                           BarAction{"ALoadedPresetFile",
                                                     [](Vst2PresetValues& fixture)
                                                     {
                                                       fixture.shell.answer = fixture.SavedPreset();
                                                       fixture.PickInPresetMenu("Load preset ...");
                                                       fixture.Tick(20);
                                                     }}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
