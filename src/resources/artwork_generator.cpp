// Draws the editor's bitmaps at double resolution and writes them as PNG files.
// Usage: artwork_generator <output folder> <Roboto-Regular.ttf> <verdana.ttf> <verdanab.ttf>

#include "artwork.h"
#include "palette.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{

using ferrolun2::art::FrameStrip;

// One output file: its name, the frame layout its drawing must have, and the function that draws
// it. The layout is checked after drawing, so a drawing whose size or frame count differs from
// this entry is not written.
struct Bitmap
{
  const char* name;
  int frames;
  int width; // one frame, editor units
  int height;
  // Called on whichever worker thread takes the entry, possibly while other entries are being
  // drawn; the lambdas capture the knob looks and the fonts by reference and only read them.
  std::function<FrameStrip()> draw;
};

} // namespace

int main(int argc, char** argv)
{
  using namespace ferrolun2::art;
  // Exit code 2 means a wrong call; 1 means the fonts failed to load or some bitmap failed.
  if (argc != 5)
  {
    std::fprintf(stderr, "usage: %s <output folder> <Roboto-Regular.ttf> <verdana.ttf> <verdanab.ttf>\n",
                 argc > 0 ? argv[0] : "artwork_generator");
    return 2;
  }
  const std::string folder = argv[1];
  // Loaded once and read through f by every text-drawing lambda; the fonts outlive the workers
  // because each thread is joined before main returns.
  const std::unique_ptr<Fonts> fonts = Fonts::Load(argv[2], argv[3], argv[4]);
  if (!fonts)
  {
    std::fprintf(stderr, "artwork_generator: cannot load the fonts\n");
    return 1;
  }
  const Fonts& f = *fonts;

  const KnobLook black{Hex(0x45484d), Hex(0x111214), Hex(0xf5f3ee)};
  const KnobLook white{Hex(0xfaf7f0), Hex(0xbdb7aa), Hex(0x1a1a1a)};
  const KnobLook red{Hex(0xd8392e), Hex(0x6e120d), Hex(0xfbf4ee)};
  const KnobLook grey{Hex(0xa4a8ae), Hex(0x4d5157), Hex(0xf7f7f5)};

  // Frame counts follow each control: 101 frames for knobs and lights, 51 for needles, 10 for the
  // filter menu. A viewer picking frame 1 + (frames - 1) x value must use the same count.
  const Bitmap bitmaps[] = {
      {"background.png", 1, 626, 504, [&] { return DrawBackground(f); }},
      {"button_resize.png", 2, 16, 16, [] { return DrawResizeGrip(); }},
      {"rideronoff.png", 2, 34, 32, [] { return DrawPowerSwitch(); }},
      {"automationonoff.png", 3, 23, 23, [&] { return DrawAutomationModes(f); }},
      {"sidechain.png", 3, 47, 20, [&] { return DrawSideChainModes(f); }},
      {"link.png", 2, 20, 20, [] { return DrawLinkSwitch(); }},
      {"knob_black_new.png", 101, 62, 62, [&] { return DrawKnob(black); }},
      {"knob_white_new.png", 101, 62, 62, [&] { return DrawKnob(white); }},
      {"knob_red_new.png", 101, 62, 62, [&] { return DrawKnob(red); }},
      {"knob_grey_new.png", 101, 62, 62, [&] { return DrawKnob(grey); }},
      {"button.png", 2, 28, 38,
       [] { return DrawPushButton(Hex(0x3a3d42), Hex(0x141518), palette::kLedAmber); }},
      {"button_grey_led.png", 2, 28, 38,
       [] { return DrawPushButton(Hex(0x9a9ea5), Hex(0x53575d), palette::kLedAmber); }},
      {"fader.png", 1, 70, 78, [] { return DrawFaderCap(); }},
      {"slidertrack.png", 1, 70, 382, [] { return DrawFaderTrack(); }},
      {"filter_modes.png", 10, 62, 21, [&] { return DrawFilterModes(f); }},
      {"io.png", 2, 40, 17, [&] { return DrawMeterModeSwitch(f); }},
      {"needle_level.png", 51, 188, 116, [] { return DrawNeedle(NeedleKind::Noise); }},
      {"needle_hold.png", 51, 188, 116, [] { return DrawNeedle(NeedleKind::Hold); }},
      {"needle.png", 51, 188, 116, [] { return DrawNeedle(NeedleKind::Level); }},
      {"meter_top_glass_L.png", 1, 194, 122, [] { return DrawGlass(false, false); }},
      {"meter_top_glass_R.png", 1, 194, 122, [] { return DrawGlass(true, false); }},
      {"meter_top_glass_inactive.png", 1, 194, 122, [] { return DrawGlass(true, true); }},
      {"led_clip.png", 101, 20, 20, [] { return DrawLed(palette::kLedRed); }},
      {"led_idle.png", 101, 20, 20, [] { return DrawLed(palette::kLedAmber); }},
      {"led_ride.png", 101, 20, 20, [] { return DrawLed(palette::kLedGreen); }},
      {"button_previous.png", 2, 24, 24, [] { return DrawPresetStepIcon(false); }},
      {"button_next.png", 2, 24, 24, [] { return DrawPresetStepIcon(true); }},
      {"pluginmenu.png", 2, 24, 24, [] { return DrawPluginMenuIcon(); }},
      {"iconupdateavailable.png", 2, 12, 24, [] { return DrawUpdateIcon(); }},
  };

  // Most of the time goes into PNG compression: a few workers share the list.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  const auto work = [&]
  {
    // Each fetch of next hands out a distinct index, so every bitmap is drawn once across all
    // threads. With 29 entries and 4 workers, the fetches return 0 to 28 once each, and a thread
    // stops at its first fetch of 29 or more.
    for (std::size_t i = next++; i < std::size(bitmaps); i = next++)
    {
      const Bitmap& b = bitmaps[i];
      const FrameStrip strip = b.draw();
      // A bad layout is reported and skipped rather than ending the run, so one run names every
      // bitmap that fails.
      if (strip.Frames() != b.frames || strip.FrameWidth() != b.width || strip.FrameHeight() != b.height)
      {
        std::fprintf(stderr, "artwork_generator: %s drawn with the wrong frame layout\n", b.name);
        failed = true;
        continue;
      }
      const std::string path = folder + "/" + b.name;
      if (!strip.WritePng(path))
      {
        std::fprintf(stderr, "artwork_generator: cannot write %s\n", path.c_str());
        failed = true;
      }
    }
  };
  // hardware_concurrency gives 0 when it cannot tell; the clamp turns that into 1 and caps the
  // pool at 4.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> threads;
  // One thread fewer than workers, because the main thread runs the same loop.
  for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  // Reached only after every entry was tried, so a failure in one file does not keep the others
  // from being written.
  if (failed) return 1;
  return 0;
}
