// Time from the host's createView to the editor's first frame on the screen, through the built VST3
// bundle in a window of the project's host under X (run it under tests/support/with_xvfb.sh). The
// host serves the view's run loop as Linux hosts do and looks at the screen until the panel shows.
//   FirstOpenInProcess  the first open of the process: one sample per run (artwork not decoded yet);
//                       held_MB is what the process keeps of it once the editor is closed again
//   ReopenSameInstance  a later open of the same plug-in instance
//   OpenNewInstance     the first open of another instance in the same process, while one stays
//   OpenCloseCycles     100 opens and closes of one instance after its first: growth_MB is what the
//                       process grew by over them
//   ArtworkRelease      what the process holds (MB): with the editor open, just after closing it, once
//                       the artwork was let go (released_after_s after the close), and just after the
//                       last instance went (the artwork decoded again before)
//   OpenAfterLastInstanceWent  an open that decodes the artwork again: no instance was left before
#include "host_window/x11_host_window.h"
#include "vst3host/host_context.h"
#include "vst3host/instance.h"
#include "vst3host/module.h"
#include "vst3host/plug_frame.h"

#include "pluginterfaces/gui/iplugview.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{

using namespace Steinberg;

// The editor's size at scale 1, and the points that must show the panel (none of them is black in
// the artwork; the host window around the editor is).
constexpr int kWidth = 626;
constexpr int kHeight = 504;
constexpr int kProbes[][2] = {
    {0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}, {313, 480}};

class EditorHost
{
public:
  EditorHost()
  {
    std::string error;
    module_ = vst3host::Module::load(FERROLUN2_VST3_BUNDLE_PATH, error);
    if (!module_) throw std::runtime_error(error);
    window_.map();
  }

  std::unique_ptr<vst3host::Instance> newInstance()
  {
    std::string error;
    auto instance = module_->createInstance(0, host_, error);
    if (!instance) throw std::runtime_error(error);
    return instance;
  }

  /** createView to the panel on the screen; false when it did not show within the deadline. */
  bool open(vst3host::Instance& instance)
  {
    view_ = owned(instance.controller()->createView(Vst::ViewType::kEditor));
    if (!view_ || view_->setFrame(&frame_) != kResultOk) return false;
    ViewRect size;
    view_->getSize(&size);
    if (view_->attached(reinterpret_cast<void*>(window_.id()), kPlatformTypeX11EmbedWindowID) != kResultOk)
      return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!panelShown())
    {
      if (std::chrono::steady_clock::now() > deadline) return false;
      for (const Linux::FileDescriptor fd : host_.eventDescriptors()) host_.dispatchEvent(fd);
      host_.pumpTimers();
    }
    return true;
  }

  void close()
  {
    if (!view_) return;
    view_->removed();
    view_->setFrame(nullptr);
    view_ = nullptr;
    // The screen goes back to black, so that the next open is seen anew.
    while (panelShown()) window_.drainEvents();
  }

private:
  bool panelShown() const
  {
    for (const auto& p : kProbes)
      if (window_.pixel(p[0], p[1]) == 0) return false;
    return true;
  }

  vst3host::HostContext host_{"Ferrolun2 Host", vst3host::RunLoop::On};
  std::optional<vst3host::Module> module_;
  host_window::X11HostWindow window_{kWidth, kHeight, "Ferrolun2 editor benchmark"};
  vst3host::PlugFrame frame_{host_, nullptr};
  IPtr<IPlugView> view_;
};

/** The process's resident memory in megabytes. */
double ResidentMB()
{
  long pages = 0;
  long resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r"))
  {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

EditorHost& Host()
{
  static EditorHost host;
  return host;
}

void Open(benchmark::State& state, vst3host::Instance& instance)
{
  if (!Host().open(instance)) state.SkipWithError("the editor did not show");
}

void FirstOpenInProcess(benchmark::State& state)
{
  auto instance = Host().newInstance();
  const double before = ResidentMB();
  for (auto _ : state)
  {
    Open(state, *instance);
    state.PauseTiming();
    Host().close();
    state.ResumeTiming();
  }
  state.counters["held_MB"] = ResidentMB() - before;
}
// Registered first and run once: nothing in the process has opened an editor before it.
BENCHMARK(FirstOpenInProcess)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReopenSameInstance(benchmark::State& state)
{
  auto instance = Host().newInstance();
  Host().open(*instance);
  Host().close();
  for (auto _ : state)
  {
    Open(state, *instance);
    state.PauseTiming();
    Host().close();
    state.ResumeTiming();
  }
}
BENCHMARK(ReopenSameInstance)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenNewInstance(benchmark::State& state)
{
  // The artwork goes with the last instance: another one stays, as in a host's session.
  const auto resident = Host().newInstance();
  for (auto _ : state)
  {
    state.PauseTiming();
    auto instance = Host().newInstance();
    state.ResumeTiming();
    Open(state, *instance);
    state.PauseTiming();
    Host().close();
    instance.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(OpenNewInstance)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenCloseCycles(benchmark::State& state)
{
  auto instance = Host().newInstance();
  Open(state, *instance);
  Host().close();
  const double before = ResidentMB();
  for (auto _ : state)
  {
    Open(state, *instance);
    Host().close();
  }
  state.counters["growth_MB"] = ResidentMB() - before;
}
BENCHMARK(OpenCloseCycles)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void ArtworkRelease(benchmark::State& state)
{
  // The artwork of the panel takes tens of megabytes; the release is seen when most of it is gone.
  constexpr double kArtworkMB = 50.0;
  constexpr auto kDeadline = std::chrono::seconds(40);
  for (auto _ : state)
  {
    auto instance = Host().newInstance();
    Open(state, *instance);
    state.counters["open_MB"] = ResidentMB();
    Host().close();
    const double closed = ResidentMB();
    state.counters["closed_MB"] = closed;
    const auto closedAt = std::chrono::steady_clock::now();
    while (ResidentMB() > closed - kArtworkMB && std::chrono::steady_clock::now() - closedAt < kDeadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    state.counters["released_after_s"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - closedAt).count();
    state.counters["released_MB"] = ResidentMB();
    Open(state, *instance);
    Host().close();
    instance.reset();
    state.counters["removed_MB"] = ResidentMB();
  }
}
BENCHMARK(ArtworkRelease)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void OpenAfterLastInstanceWent(benchmark::State& state)
{
  for (auto _ : state)
  {
    state.PauseTiming();
    auto instance = Host().newInstance();
    state.ResumeTiming();
    Open(state, *instance);
    state.PauseTiming();
    Host().close();
    instance.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(OpenAfterLastInstanceWent)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
