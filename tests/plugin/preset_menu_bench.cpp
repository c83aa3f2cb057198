// The preset menu with many user presets: the time from the click on the preset bar to the first
// frame that shows the menu, once the list is known (ClickToShownMenu); and, while a first scan of
// the data folder runs, the longest time the UI thread spends in one call: the click, then each
// editor timer tick until the scan's list is taken over (FirstScan). The page cache is warm: the
// folder is read once before.
#include "plugin_fixture.h"

#include "framework/graphics/popup_menu_control.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace ferrolun2::test
{
namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/** A data folder of `count` presets as the plug-in saves them, named "Preset 00001" and so on. */
void FillDataFolder(Ferrolun2& plugin, int count)
{
  const fs::path folder = plugin.mDataFolder.Get();
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".kvp") fs::remove(entry.path());
  const fs::path model = folder / "model.kvp";
  plugin.SavePresetXML(plugin, model.string(), "@NAME@");
  std::ifstream in(model, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(model);
  const size_t at = text.find("@NAME@");
  for (int i = 0; i < count; ++i)
  {
    char name[32];
    std::snprintf(name, sizeof name, "Preset %05d", i + 1);
    std::ofstream(folder / (std::string(name) + ".kvp"), std::ios::binary)
        << text.substr(0, at) << name << text.substr(at + 6);
  }
  // Files are trusted unchanged only once they are older than the clock's steps.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
}

struct Editor
{
  Editor() : plugin(MakePlugin()), g(plugin->OpenEditor()) {}
  ~Editor() { plugin->CloseEditor(); }

  void Click()
  {
    g->OnMouseDown(300, 25, {true});
    g->OnMouseUp(300, 25, {true});
  }
  void Frame()
  {
    iplug::igraphics::IRectList rects;
    if (g->IsDirty(rects)) g->Draw(rects);
  }
  void Tick(double ms)
  {
    now += ms;
    g->OnTimer(now);
  }
  void Close()
  {
    g->GetPopupMenuControl()->Dismiss();
    Tick(200);
    Frame();
  }
  /** The first click starts the scan; the timer takes its list over. Then the list is known. */
  void KnowTheList()
  {
    Click();
    while (plugin->UserPresetsScanning())
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Tick(20);
    }
    Close();
  }

  PluginPtr plugin;
  iplug::igraphics::IGraphics* g;
  double now = 0.0;
};

void ClickToShownMenu(benchmark::State& state)
{
  Editor editor;
  FillDataFolder(*editor.plugin, int(state.range(0)));
  editor.KnowTheList();
  for (auto _ : state)
  {
    editor.Click();
    editor.Frame();
    state.PauseTiming();
    editor.Close();
    state.ResumeTiming();
  }
  state.counters["listed"] = double(editor.plugin->mPresetLists.mUserPresets->size());
}
BENCHMARK(ClickToShownMenu)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

/** The time from the mouse reaching "User" to the frame that shows its submenu. */
void UserSubmenu(benchmark::State& state)
{
  Editor editor;
  FillDataFolder(*editor.plugin, int(state.range(0)));
  editor.KnowTheList();
  iplug::igraphics::IPopupMenuControl& popup = *editor.g->GetPopupMenuControl();
  for (auto _ : state)
  {
    state.PauseTiming();
    editor.Click();
    editor.Tick(200);
    editor.Frame();
    const iplug::igraphics::IRect user = popup.ItemRect(0, 10); // "User"
    state.ResumeTiming();
    editor.g->OnMouseOver(user.MW(), user.MH(), {});
    editor.Frame();
    state.PauseTiming();
    if (popup.NPanels() != 2) state.SkipWithError("the User submenu did not open");
    editor.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(UserSubmenu)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void FirstScan(benchmark::State& state)
{
  {
    Editor filler;
    FillDataFolder(*filler.plugin, int(state.range(0)));
  }
  double longestStallMs = 0.0;
  double untilListedMs = 0.0;
  size_t listed = 0;
  for (auto _ : state)
  {
    Editor editor; // a new instance knows no list yet
    const auto timed = [&](auto&& call)
    {
      const auto start = Clock::now();
      call();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      longestStallMs = std::max(longestStallMs, ms);
    };
    const auto begin = Clock::now();
    timed(
        [&]
        {
          editor.Click();
          editor.Frame();
        });
    while (editor.plugin->UserPresetsScanning())
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      timed(
          [&]
          {
            editor.Tick(20);
            editor.Frame();
          });
    }
    untilListedMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    listed = editor.plugin->mPresetLists.mUserPresets->size();
    editor.Close();
  }
  state.counters["longest_ui_stall_ms"] = longestStallMs;
  state.counters["until_listed_ms"] = untilListedMs;
  state.counters["listed"] = double(listed);
}
BENCHMARK(FirstScan)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace ferrolun2::test

BENCHMARK_MAIN();
