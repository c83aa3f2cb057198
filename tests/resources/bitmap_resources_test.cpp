/*
 * Loads each bitmap in the editor's layout table with DecodedBitmap::Load and its frame count,
 * then checks its size and what is drawn in it. kLayoutBitmaps is the shared table: the size test
 * runs over all of it, Animated() filters it for the frame-by-frame test, and the resource test
 * expects each of its names plus three fonts exactly once. Knob, LED, needle, glass and fader
 * tests sample pixels through At(frame, x, y), with helpers that reduce a frame to one number: a
 * pointer angle, a lens brightness, a transparent share or a mean alpha. These numbers are
 * compared with loose bounds.
 */
#include "decoded_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace
{

// The bitmaps the editor's layout loads: file name, frame count and the size of one frame in editor
// units. They are stored at double resolution with the frames stacked vertically.
struct BitmapInfo
{
  const char* name;
  int frames;
  int width;
  int height;
};
// Googletest prints a parameter with this in test output and failure messages, so a case shows its
// file name rather than the struct's raw bytes.
void PrintTo(const BitmapInfo& bitmap, std::ostream* os)
{
  *os << bitmap.name;
}

// background.png must stay first: the Background test and the needle-to-scale test take it as
// kLayoutBitmaps[0].
constexpr BitmapInfo kLayoutBitmaps[] = {
    {"background.png", 1, 626, 504},
    {"button_resize.png", 2, 16, 16},
    {"rideronoff.png", 2, 34, 32},
    {"automationonoff.png", 3, 23, 23},
    {"sidechain.png", 3, 47, 20},
    {"link.png", 2, 20, 20},
    {"knob_black_new.png", 101, 62, 62},
    {"knob_white_new.png", 101, 62, 62},
    {"knob_red_new.png", 101, 62, 62},
    {"knob_grey_new.png", 101, 62, 62},
    {"button.png", 2, 28, 38},
    {"button_grey_led.png", 2, 28, 38},
    {"fader.png", 1, 70, 78},
    {"slidertrack.png", 1, 70, 382},
    {"filter_modes.png", 10, 62, 21},
    {"io.png", 2, 40, 17},
    {"needle_level.png", 51, 188, 116},
    {"needle_hold.png", 51, 188, 116},
    {"needle.png", 51, 188, 116},
    {"meter_top_glass_L.png", 1, 194, 122},
    {"meter_top_glass_R.png", 1, 194, 122},
    {"meter_top_glass_inactive.png", 1, 194, 122},
    {"led_clip.png", 101, 20, 20},
    {"led_idle.png", 101, 20, 20},
    {"led_ride.png", 101, 20, 20},
    {"button_previous.png", 2, 24, 24},
    {"button_next.png", 2, 24, 24},
    {"pluginmenu.png", 2, 24, 24},
    {"iconupdateavailable.png", 2, 12, 24},
};

// Builds the test-name suffix by cutting at the first dot and turning '-' into '_', since test
// names take only letters, digits and underscores; "knob_black_new.png" becomes "knob_black_new".
// Two files alike up to their first dot would give clashing names.
std::string NameOf(const testing::TestParamInfo<BitmapInfo>& p)
{
  std::string name = p.param.name;
  name = name.substr(0, name.find('.'));
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

// Records a non-fatal failure and returns an empty bitmap instead of asserting, because ASSERT_*
// cannot be used in a function that returns a value. Each caller asserts the height next, which
// stops the test before pixels of the empty bitmap are sampled.
DecodedBitmap Decode(const BitmapInfo& bitmap)
{
  std::optional<DecodedBitmap> b = DecodedBitmap::Load(bitmap.name, bitmap.frames);
  if (!b) ADD_FAILURE() << bitmap.name << " is missing or is not a PNG";
  return b ? std::move(*b) : DecodedBitmap{};
}

class LayoutBitmap : public testing::TestWithParam<BitmapInfo>
{
};

TEST_P(LayoutBitmap, DecodesAtDoubleResolutionWithItsFramesStacked)
{
  const BitmapInfo& bitmap = GetParam();
  const std::optional<DecodedBitmap> b = DecodedBitmap::Load(bitmap.name, bitmap.frames);
  ASSERT_TRUE(b) << bitmap.name << " is missing or is not a PNG";
  // A knob that is 62 by 62 units with 101 frames must decode to 124 pixels wide and 2 * 62 * 101
  // = 12524 rows.
  EXPECT_EQ(b->Width(), 2 * bitmap.width);
  EXPECT_EQ(b->Height(), 2 * bitmap.height * bitmap.frames);
}

INSTANTIATE_TEST_SUITE_P(EditorResources, LayoutBitmap, testing::ValuesIn(kLayoutBitmaps), NameOf);

// Only bitmaps with more than one frame are kept, since a single frame has no neighbour to compare
// with.
std::vector<BitmapInfo> Animated()
{
  std::vector<BitmapInfo> bitmaps;
  for (const BitmapInfo& bitmap : kLayoutBitmaps)
    if (bitmap.frames > 1) bitmaps.push_back(bitmap);
  return bitmaps;
}

class AnimatedBitmap : public testing::TestWithParam<BitmapInfo>
{
};

TEST_P(AnimatedBitmap, EveryFrameDiffersFromTheNext)
{
  const BitmapInfo& bitmap = GetParam();
  const std::optional<DecodedBitmap> b = DecodedBitmap::Load(bitmap.name, bitmap.frames);
  ASSERT_TRUE(b);
  ASSERT_EQ(b->Height(), 2 * bitmap.height * bitmap.frames);
  // Compares each frame with the next, byte for byte over FrameSize() bytes; 101 frames give 100
  // comparisons.
  for (int f = 0; f + 1 < bitmap.frames; ++f)
    EXPECT_NE(std::memcmp(b->FrameBytes(f), b->FrameBytes(f + 1), b->FrameSize()), 0)
        << "frames " << f << " and " << f + 1 << " are the same";
}

INSTANTIATE_TEST_SUITE_P(EditorResources, AnimatedBitmap, testing::ValuesIn(Animated()), NameOf);

TEST(EditorResources, HoldTheLayoutBitmapsAndTheThreeFontsOnce)
{
  std::set<std::string> expected{"Roboto-Regular.ttf", "verdana.ttf", "verdanab.ttf"};
  for (const BitmapInfo& bitmap : kLayoutBitmaps) expected.insert(bitmap.name);

  // A multiset keeps repeated names, so the size check below catches a duplicate that the set
  // comparison would hide.
  std::multiset<std::string> names;
  for (const iplug::EmbeddedResource& r : ferrolun2::EditorResources())
  {
    names.insert(r.name);
    EXPECT_GT(r.size, 0u) << r.name;
    EXPECT_NE(r.data, nullptr) << r.name;
  }
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
  EXPECT_EQ(names.size(), expected.size()) << "a name appears twice";
}

TEST(EditorResources, UnknownNameIsNotFound)
{
  // A name close to a real one, but not embedded, must give nullptr.
  EXPECT_EQ(iplug::FindResource(ferrolun2::EditorResources(), "background@2x.png"), nullptr);
}

TEST(Background, IsOpaqueEverywhere)
{
  // Table entry 0 is background.png, which has a single frame, so frame 0 covers every row.
  const DecodedBitmap b = Decode(kLayoutBitmaps[0]);
  int seeThrough = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.At(0, x, y).a != 255) ++seeThrough;
  EXPECT_EQ(seeThrough, 0);
}

// The share of a frame's pixels that are fully transparent.
double TransparentShare(const DecodedBitmap& b, int frame)
{
  int clear = 0;
  for (int y = 0; y < b.FrameHeight(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.At(frame, x, y).a == 0) ++clear;
  // Divides by the pixels of one frame; 0.8 means four pixels in five have alpha 0.
  return static_cast<double>(clear) / (b.FrameHeight() * b.Width());
}

// Knobs: the pointer is the strongest contrast on a ring around the cap's centre.
double PointerAngleDegrees(const DecodedBitmap& b, int frame)
{
  // Samples a circle of radius 0.22 of the width around the frame's centre; a 124-pixel knob gives
  // centre (62, 62) and a radius of about 27.3 pixels.
  const double cx = b.Width() / 2.0, cy = b.FrameHeight() / 2.0, r = b.Width() * 0.22;
  std::vector<double> ring;
  for (int deg = 0; deg < 360; ++deg)
  {
    const double a = deg * std::numbers::pi / 180;
    // Degree 0 is straight up and angles grow clockwise, because the image's y axis points down;
    // hence cy minus r·cos.
    ring.push_back(
        b.At(frame, static_cast<int>(cx + r * std::sin(a)), static_cast<int>(cy - r * std::cos(a))).Light());
  }
  std::vector<double> sorted = ring;
  // Only the element at index 180 of the 360 samples is put in place, which is enough to read the
  // median.
  std::nth_element(sorted.begin(), sorted.begin() + 180, sorted.end());
  const double median = sorted[180];
  // The sample farthest from the median, darker or lighter, is taken as the pointer, so a dark
  // pointer on a light cap and a light pointer on a dark cap are both found.
  const auto strongest =
      std::max_element(ring.begin(), ring.end(),
                       [median](double x, double y) { return std::abs(x - median) < std::abs(y - median); });
  const double deg = static_cast<double>(strongest - ring.begin());
  // The sample index is the degree; indices above 180 wrap negative, so 225 becomes -135.
  return deg > 180 ? deg - 360 : deg; // clockwise from twelve o'clock
}

class Knob : public testing::TestWithParam<const char*>
{
};

// The 101 frames span 270 degrees: frame 0 at -135, frame 50 at 0, frame 100 at +135, and frame 25
// at -135 + 25 × 2.7 = -67.5, each within 10 degrees.
TEST_P(Knob, PointerTurnsFromSevenToFiveOClockThroughTwelve)
{
  const DecodedBitmap b = Decode({GetParam(), 101, 62, 62});
  ASSERT_EQ(b.Height(), 124 * 101);
  EXPECT_NEAR(PointerAngleDegrees(b, 0), -135, 10);
  EXPECT_NEAR(PointerAngleDegrees(b, 50), 0, 10);
  EXPECT_NEAR(PointerAngleDegrees(b, 100), 135, 10);
  EXPECT_NEAR(PointerAngleDegrees(b, 25), -67.5, 10);
}

TEST_P(Knob, CornersAreTransparentSoThePanelScaleShows)
{
  const DecodedBitmap b = Decode({GetParam(), 101, 62, 62});
  ASSERT_EQ(b.Height(), 124 * 101);
  // Checks the top-left and bottom-right corners of the first and last frames.
  for (int f : {0, 100})
  {
    EXPECT_EQ(b.At(f, 0, 0).a, 0);
    EXPECT_EQ(b.At(f, b.Width() - 1, b.FrameHeight() - 1).a, 0);
  }
}

// Drops "knob_" (5 characters) and "_new.png" (8), so "knob_black_new.png" (18 long) gives
// substr(5, 5), "black".
INSTANTIATE_TEST_SUITE_P(EditorResources, Knob,
                         testing::Values("knob_black_new.png", "knob_white_new.png", "knob_red_new.png",
                                         "knob_grey_new.png"),
                         [](const testing::TestParamInfo<const char*>& p)
                         { return std::string(p.param).substr(5, std::strlen(p.param) - 13); });

// LEDs: dark at frame 0, lit at frame 100, in their own colour.
enum class Hue
{
  Red,
  Amber,
  Green
};
struct LedCase
{
  const char* name;
  Hue hue;
};
void PrintTo(const LedCase& c, std::ostream* os)
{
  *os << c.name;
}

// Mean intensity (strongest channel) of the lens in the middle of the frame.
double LensLight(const DecodedBitmap& b, int frame)
{
  double sum = 0;
  int n = 0;
  // Averages a 16 by 16 block around the centre; in a 40-pixel frame that is pixels 12 to 27 on
  // each axis, 256 samples.
  const int cx = b.Width() / 2, cy = b.FrameHeight() / 2;
  for (int y = cy - 8; y < cy + 8; ++y)
    for (int x = cx - 8; x < cx + 8; ++x, ++n)
    {
      const DecodedBitmap::Pixel p = b.At(frame, x, y);
      // The strongest channel is scaled by alpha, so a transparent pixel counts as dark whatever
      // its colour.
      sum += std::max({p.r, p.g, p.b}) * p.a / 255.0;
    }
  return sum / n;
}

class Led : public testing::TestWithParam<LedCase>
{
};

TEST_P(Led, GetsBrighterFrameByFrameFromDarkToLit)
{
  const DecodedBitmap b = Decode({GetParam().name, 101, 20, 20});
  ASSERT_EQ(b.Height(), 40 * 101);
  // The lit frame must be more than 2.5 times the dark one and above 200 out of 255.
  EXPECT_GT(LensLight(b, 100), 2.5 * LensLight(b, 0));
  EXPECT_GT(LensLight(b, 100), 200);
  // Every tenth frame must be brighter than the one before: 0 < 10 < … < 100, ten comparisons.
  for (int f = 0; f < 100; f += 10) EXPECT_LT(LensLight(b, f), LensLight(b, f + 10)) << "frame " << f;
}

TEST_P(Led, LitLensShowsItsColour)
{
  const DecodedBitmap b = Decode({GetParam().name, 101, 20, 20});
  ASSERT_EQ(b.Height(), 40 * 101);
  // Just off the centre, beside the specular highlight.
  const DecodedBitmap::Pixel p = b.At(100, b.Width() / 2 + 5, b.FrameHeight() / 2 + 5);
  EXPECT_EQ(p.a, 255);
  // Red must beat green and blue by 80; amber needs red and green above blue, with red at least
  // green; green must beat red and blue by 50.
  switch (GetParam().hue)
  {
  case Hue::Red:
    EXPECT_GT(p.r, p.g + 80);
    EXPECT_GT(p.r, p.b + 80);
    break;
  case Hue::Amber:
    EXPECT_GT(p.r, p.b + 80);
    EXPECT_GT(p.g, p.b + 50);
    EXPECT_GE(p.r, p.g);
    break;
  case Hue::Green:
    EXPECT_GT(p.g, p.r + 50);
    EXPECT_GT(p.g, p.b + 50);
    break;
  }
}

// Drops "led_" and ".png", four characters each, so "led_clip.png" (12 long) gives substr(4, 4),
// "clip".
INSTANTIATE_TEST_SUITE_P(EditorResources, Led,
                         testing::Values(LedCase{"led_clip.png", Hue::Red},
                                         LedCase{"led_idle.png", Hue::Amber},
                                         LedCase{"led_ride.png", Hue::Green}),
                         [](const testing::TestParamInfo<LedCase>& p)
                         { return std::string(p.param.name).substr(4, std::strlen(p.param.name) - 8); });

// Needles turn about a pivot that stays put: what is opaque in every frame is the pivot cap, and
// every frame's needle starts from it.
class Needle : public testing::TestWithParam<const char*>
{
protected:
  // A fatal failure in SetUp keeps the test body from running, so the bodies never sample an empty
  // bitmap; 232 × 51 is 2 × 116 rows per frame times 51 frames.
  void SetUp() override
  {
    std::optional<DecodedBitmap> b = DecodedBitmap::Load(GetParam(), 51);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->Height(), 232 * 51);
    bitmap = std::move(*b);
  }

  bool Solid(int frame, int x, int y) const { return bitmap.At(frame, x, y).a > 200; }

  DecodedBitmap bitmap;
};

TEST_P(Needle, TurnsAboutAFixedPivotLowInTheMiddle)
{
  // Pixels solid in every frame.
  double sx = 0, sy = 0;
  int count = 0;
  for (int y = 0; y < bitmap.FrameHeight(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
    {
      bool always = true;
      // Samples every fifth frame from 0 to 50 and stops at the first frame where the pixel is not
      // solid.
      for (int f = 0; f < 51 && always; f += 5) always = Solid(f, x, y) && Solid(50, x, y);
      if (always)
      {
        sx += x;
        sy += y;
        ++count;
      }
    }
  // The mean of more than 20 always-solid pixels is taken as the pivot.
  ASSERT_GT(count, 20) << "no pivot common to all frames";
  const double px = sx / count, py = sy / count;
  EXPECT_NEAR(px, bitmap.Width() / 2.0, bitmap.Width() * 0.1);
  EXPECT_GT(py, bitmap.FrameHeight() * 0.75);

  // The tip (the solid pixel farthest from the pivot) sweeps from the left, through the top, to the right.
  const auto tip = [&](int frame)
  {
    double best = -1, tx = 0, ty = 0;
    for (int y = 0; y < bitmap.FrameHeight(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x)
        if (Solid(frame, x, y))
        {
          const double d = std::hypot(x - px, y - py);
          if (d > best) best = d, tx = x, ty = y;
        }
    // atan2 of the horizontal offset over the upward offset gives degrees clockwise from vertical;
    // a tip straight above the pivot gives 0 and one to its left gives a negative angle.
    return std::atan2(tx - px, py - ty) * 180 / std::numbers::pi;
  };
  const double left = tip(0), middle = tip(25), right = tip(50);
  EXPECT_LT(left, -30);
  EXPECT_NEAR(middle, 0, 3);
  EXPECT_GT(right, 30);
  EXPECT_NEAR(left, -right, 3) << "the sweep is symmetric about the vertical";
}

TEST_P(Needle, LiesOnTransparentGroundOverTheMeterFace)
{
  for (int f : {0, 25, 50})
  {
    // More than 80% of each sampled frame must be fully transparent, including both top corners.
    EXPECT_GT(TransparentShare(bitmap, f), 0.8) << "frame " << f;
    EXPECT_EQ(bitmap.At(f, 0, 0).a, 0);
    EXPECT_EQ(bitmap.At(f, bitmap.Width() - 1, 0).a, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EditorResources, Needle,
                         testing::Values("needle.png", "needle_hold.png", "needle_level.png"),
                         [](const testing::TestParamInfo<const char*>& p)
                         {
                           std::string name = p.param;
                           return name.substr(0, name.find('.'));
                         });

// The level meter's needle at the positions of the meter scale for -20, -4, 0 and +3 dB (frames 1, 26, 41
// and 51) must point at a scale mark drawn on the background under the needle's rectangle.
TEST(Needle, PointsAtTheFaceMarksOfTheMeterScale)
{
  const DecodedBitmap needle = Decode({"needle.png", 51, 188, 116});
  const DecodedBitmap panel = Decode(kLayoutBitmaps[0]);
  ASSERT_EQ(needle.Height(), 232 * 51);
  ASSERT_EQ(panel.Width(), 1252);
  // The needle's top-left corner on the panel in pixels, at double resolution: (236, 114).
  constexpr int kNeedleLeft = 2 * 118, kNeedleTop = 2 * 57; // the level needles' place on the panel

  // The pivot: solid in every frame.
  double px = 0, py = 0;
  int count = 0;
  for (int y = 0; y < needle.FrameHeight(); ++y)
    for (int x = 0; x < needle.Width(); ++x)
      if (needle.At(0, x, y).a > 200 && needle.At(25, x, y).a > 200 && needle.At(50, x, y).a > 200)
        px += x, py += y, ++count;
  ASSERT_GT(count, 0);
  px /= count;
  py /= count;

  // Zero-based frames 0, 25, 40 and 50 are reported as 1, 26, 41 and 51 to match the scale
  // positions above.
  for (int frame : {0, 25, 40, 50})
  {
    // The tip: the visible pixel farthest from the pivot.
    double length = 0, angle = 0;
    for (int y = 0; y < needle.FrameHeight(); ++y)
      for (int x = 0; x < needle.Width(); ++x)
        if (needle.At(frame, x, y).a > 128 && std::hypot(x - px, y - py) > length)
        {
          length = std::hypot(x - px, y - py);
          angle = std::atan2(x - px, py - y);
        }
    // Just inside the tip the face carries only the scale marks; find the darkest point across a few
    // degrees there and expect it on the needle's line.
    const double r = 0.94 * length;
    double darkest = 256, darkestOffset = 0;
    // Steps from -3 to +3 degrees in tenths, about 61 samples, moving each point from needle
    // coordinates to panel coordinates.
    for (double offset = -3; offset <= 3; offset += 0.1)
    {
      const double a = angle + offset * std::numbers::pi / 180;
      const int x = kNeedleLeft + static_cast<int>(std::lround(px + r * std::sin(a)));
      const int y = kNeedleTop + static_cast<int>(std::lround(py - r * std::cos(a)));
      const double light = panel.At(0, x, y).Light();
      if (light < darkest) darkest = light, darkestOffset = offset;
    }
    EXPECT_LT(darkest, 110) << "no scale mark under the needle at frame " << frame + 1;
    // The degree offset is turned into an arc length at radius r: at r = 100 one degree is about
    // 1.75 pixels and passes, two degrees is about 3.5 and fails.
    EXPECT_LT(std::abs(darkestOffset * std::numbers::pi / 180 * r), 2.5)
        << "the mark lies " << darkestOffset << " degrees off the needle at frame " << frame + 1;
  }
}

TEST(Needle, EachKindLooksDifferent)
{
  const DecodedBitmap level = Decode({"needle.png", 51, 188, 116});
  const DecodedBitmap hold = Decode({"needle_hold.png", 51, 188, 116});
  const DecodedBitmap noise = Decode({"needle_level.png", 51, 188, 116});
  // Equal frame sizes make one byte count valid for all three comparisons below.
  ASSERT_EQ(level.FrameSize(), hold.FrameSize());
  ASSERT_EQ(level.FrameSize(), noise.FrameSize());
  EXPECT_NE(std::memcmp(level.FrameBytes(25), hold.FrameBytes(25), level.FrameSize()), 0);
  EXPECT_NE(std::memcmp(level.FrameBytes(25), noise.FrameBytes(25), level.FrameSize()), 0);
  EXPECT_NE(std::memcmp(hold.FrameBytes(25), noise.FrameBytes(25), level.FrameSize()), 0);
}

// Glass: the face and the needles must show through it.
double CentreAlpha(const DecodedBitmap& b)
{
  double sum = 0;
  int n = 0;
  // Averages alpha over the middle half of each axis of frame 0, so the frame's edges do not
  // count.
  for (int y = b.Height() / 4; y < b.Height() * 3 / 4; ++y)
    for (int x = b.Width() / 4; x < b.Width() * 3 / 4; ++x, ++n) sum += b.At(0, x, y).a;
  return sum / n;
}

TEST(Glass, ShowsTheMeterThroughItAndDimsItWhenOff)
{
  const DecodedBitmap left = Decode({"meter_top_glass_L.png", 1, 194, 122});
  const DecodedBitmap right = Decode({"meter_top_glass_R.png", 1, 194, 122});
  const DecodedBitmap off = Decode({"meter_top_glass_inactive.png", 1, 194, 122});
  ASSERT_EQ(left.Height(), 244);
  ASSERT_EQ(right.Height(), 244);
  ASSERT_EQ(off.Height(), 244);
  EXPECT_LT(CentreAlpha(left), 64);
  EXPECT_LT(CentreAlpha(right), 64);
  // The inactive glass must be at least 64 alpha more opaque than the active one, but stay under
  // 230.
  EXPECT_GT(CentreAlpha(off), CentreAlpha(right) + 64) << "the power-off glass must darken the meter";
  EXPECT_LT(CentreAlpha(off), 230) << "the needle must still show under the power-off glass";
}

TEST(FaderTrack, LeavesThePanelScaleBesideTheSlotVisible)
{
  const DecodedBitmap track = Decode({"slidertrack.png", 1, 70, 382});
  ASSERT_EQ(track.Height(), 764);
  // Samples the middle row: 10 pixels in from each edge must be clear and the centre opaque.
  const int y = track.Height() / 2;
  EXPECT_EQ(track.At(0, 10, y).a, 0);
  EXPECT_EQ(track.At(0, track.Width() - 10, y).a, 0);
  EXPECT_EQ(track.At(0, track.Width() / 2, y).a, 255) << "the slot";
}

} // namespace
