/*
 * Builds the editor shared by the control tests: test bitmaps whose frames have numbered colours,
 * FrameAt to turn a drawn pixel back into its frame number, and a fixture constructor that defines
 * the test parameters, adds the bitmaps as resources and installs text entry, popup menus and
 * mouse-over tracking.
 */
#include "controls_fixture.h"

namespace kvtest
{

std::vector<IColor> NumberedFrames(int n)
{
  std::vector<IColor> frames;
  // Frame k has red 2k and blue 255 - 2k, so red plus blue is always 255 and green is 40; 101
  // frames take red up to 202.
  for (int k = 1; k <= n; ++k) frames.emplace_back(255, 2 * k, 40, 255 - 2 * k);
  return frames;
}

int FrameAt(const IGraphics& g, float x, float y)
{
  const IColor c = gfxtest::PixelAt(g, x, y);
  // Allows a little drawing error: green within 2 of 40 and red plus blue within 3 of 255; any
  // other colour, such as the grey track, gives 0.
  if (std::abs(c.G - 40) > 2 || std::abs(c.R + c.B - 255) > 3) return 0;
  // Integer division maps red 2k - 1 and 2k to frame k: 49 and 50 both give 25.
  return (c.R + 1) / 2;
}

ControlsFixture::ControlsFixture()
{
  Param(kAttack).DefineContinuous("Attack ms", 100.0, 1.0, 5000.0, 1.0, "ms", 0, "",
                                  iplug::IParam::ShapePowCurve(2.0));
  Param(kPower).DefineList("Power Off/On", 1, 2);
  Param(kPower).AddDisplayText(0, "Off");
  Param(kPower).AddDisplayText(1, "On");
  Param(kMode).DefineList("Gain Automation Mode", 0, 3);
  Param(kMode).AddDisplayText(0, "Off");
  Param(kMode).AddDisplayText(1, "Write");
  Param(kMode).AddDisplayText(2, "Read");
  Param(kTarget).DefineContinuous("Target Level dB", -18.0, -72.0, 0.0, 0.1, "db");
  Param(kMinGain).DefineContinuous("Min Gain dB", -6.0, -24.0, 24.0, 0.1, "db");
  Param(kMaxGain).DefineContinuous("Max Gain dB", 6.0, -24.0, 24.0, 0.1, "db");
  Param(kSteps).DefineContinuous("Steps", 5.0, 0.0, 10.0, 0.5, "x", iplug::IParam::kFlagStepped);
  Param(kFilter).DefineList("PreFilter Mode", 0, 10);
  for (int i = 0; i < 10; ++i) Param(kFilter).AddDisplayText(i, ("Mode " + std::to_string(i)).c_str());

  // Encoded once for all tests.
  static const auto bitmaps = []
  {
    // Name and encoded PNG bytes; the static keeps the encoding from being repeated for every
    // test.
    std::vector<std::pair<std::string, std::vector<unsigned char>>> b;
    auto add = [&b](const char* name, std::vector<unsigned char> bytes)
    { b.emplace_back(name, std::move(bytes)); };
    add("knob.png", gfxtest::MakeFramesPNG(62, 62, NumberedFrames(101)));
    add("small_knob.png", gfxtest::MakeFramesPNG(40, 40, NumberedFrames(101)));
    add("switch2.png", gfxtest::MakeFramesPNG(20, 20, NumberedFrames(2)));
    add("switch3.png", gfxtest::MakeFramesPNG(20, 20, NumberedFrames(3)));
    add("switch7.png", gfxtest::MakeFramesPNG(20, 20, NumberedFrames(7)));
    add("switch1.png", gfxtest::MakeFramesPNG(20, 20, NumberedFrames(1)));
    add("menu3.png", gfxtest::MakeFramesPNG(23, 23, NumberedFrames(3)));
    add("filter.png", gfxtest::MakeFramesPNG(62, 21, NumberedFrames(10)));
    add("led.png", gfxtest::MakeFramesPNG(20, 20, NumberedFrames(101)));
    add("resize.png", gfxtest::MakeFramesPNG(16, 16, NumberedFrames(2)));
    add("update.png", gfxtest::MakeFramesPNG(12, 24, NumberedFrames(2)));
    add("fader.png", gfxtest::MakeFramesPNG(70, 78, NumberedFrames(1)));
    // One grey frame, not a numbered colour, so FrameAt reads 0 on the track.
    add("track.png", gfxtest::MakeFramesPNG(70, 382, std::vector<IColor>{IColor(255, 60, 60, 60)}));
    return b;
  }();
  // Each fixture instance adds the shared bytes to its own graphics.
  for (const auto& [name, bytes] : bitmaps) f.AddResource(name, bytes);
  // Installed here so the double-click tests find a text entry control.
  f.graphics->InstallTextEntry();
  f.graphics->InstallPopupMenuControl();
  f.graphics->SetMouseOverEnabled(true);
}

} // namespace kvtest
