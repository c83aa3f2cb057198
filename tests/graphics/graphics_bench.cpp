// Time per frame of the editor's redraw: the whole 626 x 504 panel of bitmaps, and a meter update
// that redraws only the needles and lights that moved.
#include "graphics_test_support.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace gfxtest;

// A bitmap control that draws the frame picked by its value; it is the only control type the panel
// uses.
class FrameControl : public IControl, public IBitmapBase
{
public:
  FrameControl(float x, float y, const IBitmapHandle& bitmap)
      : IControl(FrameBoundsAt(x, y, bitmap)), IBitmapBase(bitmap)
  {
    // Binds the bitmap base to this control, so DrawCurrentFrame can read its value and bounds.
    AttachIControl(this);
  }
  void Draw(IGraphics& g) override { DrawCurrentFrame(g); }
};

// Gives n distinct solid colours with the same alpha, one per frame. For example, k = 0 gives (60,
// 90, 120) and k = 1 gives (97, 181, 133).
std::vector<IColor> Frames(int n, int alpha)
{
  std::vector<IColor> frames;
  for (int k = 0; k < n; ++k)
    frames.emplace_back(alpha, (k * 37 + 60) % 256, (k * 91 + 90) % 256, (k * 13 + 120) % 256);
  return frames;
}

/** The panel's kinds of bitmaps in the panel's numbers: background, knobs, faders, meters, LEDs. */
struct Panel
{
  // The fixture opens a 626 x 504 editor at the given scale before any bitmap is added.
  explicit Panel(float scale) : f(626, 504, scale)
  {
    f.AddResource("background.png", MakeFramesPNG(626, 504, Frames(1, 255)));
    f.AddResource("knob.png", MakeFramesPNG(62, 62, Frames(101, 230)));
    f.AddResource("fader.png", MakeFramesPNG(70, 78, Frames(1, 230)));
    f.AddResource("track.png", MakeFramesPNG(70, 382, Frames(1, 230)));
    f.AddResource("needle.png", MakeFramesPNG(188, 116, Frames(51, 120)));
    f.AddResource("glass.png", MakeFramesPNG(194, 122, Frames(1, 60)));
    f.AddResource("led.png", MakeFramesPNG(20, 20, Frames(101, 200)));
    IGraphics& g = *f.graphics;
    // Controls stack in the order they are added, so later calls draw above earlier ones.
    auto add = [&](float x, float y, const char* name, int frames)
    { return g.AddControl(std::make_unique<FrameControl>(x, y, g.LoadBitmapResource(name, frames))); };
    add(0, 0, "background.png", 1);
    // Eight knobs in a 4 x 2 grid, all set to 0.3 so they draw a middle frame.
    for (float x : {128.f, 220.f, 343.f, 435.f})
      for (float y : {255.f, 381.f}) add(x, y, "knob.png", 101)->PutValue(0.3);
    for (float x : {25.f, 529.f})
    {
      add(x, 80, "track.png", 1);
      add(x, 300, "fader.png", 1);
    }
    // Three needles share one position under one glass. Each one's redraw also covers the others
    // and the glass.
    for (int i = 0; i < 3; ++i) meters.push_back(add(118, 57, "needle.png", 51));
    add(115, 54, "glass.png", 1);
    meters.push_back(add(318, 57, "needle.png", 51));
    add(315, 54, "glass.png", 1);
    // The meters list ends up with seven controls: three stacked needles, one lone needle and
    // three LEDs.
    for (float x : {202.f, 351.f, 453.f}) meters.push_back(add(x, 182, "led.png", 101));
  }

  GraphicsFixture f;
  std::vector<IControl*> meters;
};

void FullRedraw(benchmark::State& state)
{
  // The benchmark argument, 1 or 2, is the draw scale.
  Panel panel(float(state.range(0)));
  IGraphics& g = *panel.f.graphics;
  IRectList rects;
  for (auto _ : state)
  {
    // Marking every control dirty makes each iteration repaint the whole panel, not just changed
    // areas.
    g.SetAllControlsDirty();
    g.IsDirty(rects);
    g.Draw(rects);
  }
  state.SetLabel("scale " + std::to_string(state.range(0)));
}
BENCHMARK(FullRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void MeterUpdate(benchmark::State& state)
{
  Panel panel(float(state.range(0)));
  IGraphics& g = *panel.f.graphics;
  IRectList rects;
  // A first full paint outside the timed loop, so the loop measures only the meter redraws.
  g.IsDirty(rects);
  g.Draw(rects);
  double v = 0.0;
  for (auto _ : state)
  {
    // Steps the value by 0.037 and wraps to 0 once it passes 0.95, so consecutive frames always
    // differ and every meter is really redrawn.
    v = v > 0.95 ? 0.0 : v + 0.037;
    for (IControl* m : panel.meters)
    {
      m->PutValue(v);
      m->MarkDirty(true);
    }
    // IsDirty gathers only the rectangles of the moved meters, and Draw repaints those areas.
    g.IsDirty(rects);
    g.Draw(rects);
  }
  state.SetLabel("scale " + std::to_string(state.range(0)));
}
BENCHMARK(MeterUpdate)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
