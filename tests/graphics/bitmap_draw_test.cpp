/*
 * Checks that bitmap resources load and draw as the editor expects, along with control states and
 * text. Each test builds a GraphicsFixture, adds resources and controls, and calls Frame() to
 * render. It then reads pixels back or queries the loaded handles. Bitmap strips give each frame
 * its own pure colour, so a pixel's colour shows which frame was drawn.
 */
#include "graphics_test_support.h"

#include "framework/graphics/control_bases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace gfxtest
{
namespace
{

// Pure primaries far apart, so that Near can tell the frames apart even where scaled edges blend.
const IColor kRed{255, 255, 0, 0};
const IColor kGreen{255, 0, 255, 0};
const IColor kBlue{255, 0, 0, 255};

/** A control showing the frame its value picks, like the editor's bitmap controls. */
class FrameControl : public IControl, public IBitmapBase
{
public:
  FrameControl(float x, float y, const IBitmapHandle& bitmap)
      : IControl(FrameBoundsAt(x, y, bitmap)), IBitmapBase(bitmap)
  {
    AttachIControl(this);
  }
  void Draw(IGraphics& g) override { DrawCurrentFrame(g); }
};

TEST(BitmapResources, TheDoubleResolutionVariantIsPreferredAndSizesAreHalfItsPixels)
{
  GraphicsFixture f;
  // The plain 1×1 knob.png is a decoy: a handle 10 wide and 24 high can only have come from the
  // @2x strip, 3 frames of 8.
  f.AddResource("knob@2x.png", MakeFramesPNG(10, 8, {kRed, kGreen, kBlue}));
  f.AddResource("knob.png", MakeFramesPNG(1, 1, {kRed}));
  f.AddResource("plain.png", MakeFramesPNG(6, 4, {kRed, kGreen}, true));

  const IBitmapHandle knob = f.graphics->LoadBitmapResource("knob.png", 3);
  ASSERT_TRUE(knob.IsValid());
  EXPECT_EQ(knob.W(), 10);
  EXPECT_EQ(knob.H(), 24);
  EXPECT_EQ(knob.FrameWidth(), 10);
  EXPECT_EQ(knob.FrameHeight(), 8);
  EXPECT_EQ(knob.ResourceName(), "knob.png");
  // Asking again with other arguments returns the same image, so the first decoding is reused
  // rather than repeated.
  EXPECT_EQ(f.graphics->LoadBitmapResource("knob.png", 3, false, 1).Image(), knob.Image()) << "decoded once";

  const IBitmapHandle plain = f.graphics->LoadBitmapResource("plain.png", 2, true);
  ASSERT_TRUE(plain.IsValid());
  EXPECT_EQ(plain.FrameWidth(), 6);
  EXPECT_EQ(plain.FrameHeight(), 4);

  // A missing resource gives an invalid handle whose sizes read as 0 rather than garbage.
  const IBitmapHandle missing = f.graphics->LoadBitmapResource("missing.png", 2);
  EXPECT_FALSE(missing.IsValid());
  EXPECT_EQ(missing.FrameWidth(), 0);
}

TEST(BitmapResources, BytesThatAreNoPngGiveAnInvalidBitmap)
{
  GraphicsFixture f;
  // The bytes begin like a PNG signature but stop after seven, so the decoder must fail partway.
  f.AddResource("broken.png", {0x89, 'P', 'N', 'G', 0, 1, 2});
  EXPECT_FALSE(f.graphics->LoadBitmapResource("broken.png").IsValid());
}

TEST(BitmapFrames, TheFrameFollowsTheValueRoundedAndLimited)
{
  GraphicsFixture f;
  // With 101 frames the frame is round(value × 100) + 1. For example 0.005 × 100 = 0.5 rounds up
  // to frame 2, while 0.004 stays on frame 1.
  f.AddResource("led.png", MakeFramesPNG(2, 2, std::vector<IColor>(101, kRed)));
  auto* c = static_cast<FrameControl*>(f.graphics->AddControl(
      std::make_unique<FrameControl>(0.f, 0.f, f.graphics->LoadBitmapResource("led.png", 101))));
  const struct
  {
    double value;
    int frame;
  } cases[] = {{0.0, 1},   {0.004, 1}, {0.005, 2}, {0.5, 51},
               {1.0, 101}, {-1.0, 1},  {2.0, 101}, {std::numeric_limits<double>::quiet_NaN(), 1}};
  for (const auto& k : cases)
  {
    c->PutValue(k.value);
    EXPECT_EQ(c->CurrentFrame(), k.frame) << k.value;
  }
}

struct FrameCase
{
  float scale;
  double value;
  IColor color;
};

void PrintTo(const FrameCase& k, std::ostream* os)
{
  *os << "scale " << k.scale << " value " << k.value;
}

class BitmapFrameDrawing : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P(BitmapFrameDrawing, OnlyThePickedFrameReachesThePixelsAtEveryScale)
{
  const FrameCase k = GetParam();
  GraphicsFixture f(40, 40, k.scale);
  f.AddResource("strip.png", MakeFramesPNG(10, 8, {kRed, kGreen, kBlue}));
  IControl* c = f.graphics->AddControl(
      std::make_unique<FrameControl>(5.f, 7.f, f.graphics->LoadBitmapResource("strip.png", 3)));
  c->PutValue(k.value);
  ASSERT_TRUE(f.Frame());

  const float s = f.graphics->GetTotalScale();
  // The frame covers editor rows 7 to 15. These are the first and last device rows wholly inside
  // it. At scale 1.5, top is ceil(10.5) = 11 and bottom is floor(22.5) − 1 = 21.
  const int top = int(std::ceil(7.f * s));
  const int bottom = int(std::floor(15.f * s)) - 1;
  // Editor x 10 lies inside the frame's width, which starts at 5 and is 10 wide.
  const int x = int(10.f * s);
  EXPECT_TRUE(Near(PixelAtPixel(*f.graphics, x, top), k.color)) << "first row";
  EXPECT_TRUE(Near(PixelAtPixel(*f.graphics, x, bottom), k.color))
      << "last row: no bleed from the next frame";
  EXPECT_TRUE(Near(PixelAt(*f.graphics, 10.f, 11.f), k.color));
  // Row 3 is above the control's top at 7.
  EXPECT_TRUE(Near(PixelAt(*f.graphics, 10.f, 3.f), IColor(255, 0, 0, 0))) << "outside stays black";
}

INSTANTIATE_TEST_SUITE_P(ScalesAndValues, BitmapFrameDrawing,
                         ::testing::Values(FrameCase{1.f, 0.0, kRed}, FrameCase{1.f, 0.5, kGreen},
                                           FrameCase{1.f, 1.0, kBlue}, FrameCase{2.f, 0.5, kGreen},
                                           FrameCase{1.5f, 1.0, kBlue}, FrameCase{0.5f, 0.0, kRed},
                                           FrameCase{3.f, 0.5, kGreen}));

TEST(ControlStates, HiddenControlsDrawNothingAndInactiveOnesAreBlended)
{
  GraphicsFixture f(40, 20);
  auto* left = static_cast<ProbeControl*>(
      f.graphics->AddControl(std::make_unique<ProbeControl>(IRect(0, 0, 20, 20), IColor(255, 200, 100, 40))));
  auto* right = static_cast<ProbeControl*>(f.graphics->AddControl(
      std::make_unique<ProbeControl>(IRect(20, 0, 40, 20), IColor(255, 200, 100, 40))));
  left->SetHidden(true);
  right->SetInactive(true);
  ASSERT_TRUE(f.Frame());
  // A hidden control is not even asked to draw, besides leaving the black background untouched.
  EXPECT_EQ(left->draws, 0);
  EXPECT_TRUE(Near(PixelAt(*f.graphics, 10, 10), IColor(255, 0, 0, 0)));
  EXPECT_TRUE(Near(PixelAt(*f.graphics, 30, 10), IColor(255, 50, 25, 10)))
      << "a quarter of the colour over black";

  // Both states are undone to show that the control returns to full colour.
  right->SetInactive(false);
  left->SetHidden(false);
  ASSERT_TRUE(f.Frame());
  EXPECT_TRUE(Near(PixelAt(*f.graphics, 10, 10), IColor(255, 200, 100, 40)));
  EXPECT_TRUE(Near(PixelAt(*f.graphics, 30, 10), IColor(255, 200, 100, 40)));
}

/** Left and right edges of the light pixels in a row of the surface, in editor units. */
std::pair<float, float> InkSpan(const IGraphics& g, float y)
{
  // The span is measured in device pixels, then divided by the scale. The right edge adds one so
  // that it lies past the last lit pixel.
  const float s = g.GetTotalScale();
  int first = -1;
  int last = -1;
  for (int px = 0; px < g.PixelWidth(); ++px)
  {
    const int py = int(y * s);
    if (PixelAtPixel(g, px, py).R > 128)
    {
      if (first < 0) first = px;
      last = px;
    }
  }
  return {float(first) / s, float(last + 1) / s};
}

TEST(Text, AlignmentPlacesTheTextInItsRectangle)
{
  class TextControl : public IControl
  {
  public:
    explicit TextControl(EAlign align) : IControl(IRect(20, 0, 180, 40))
    {
      ITextStyle style;
      style.mSize = 20.f;
      style.mFGColor = IColor(255, 255, 255, 255);
      style.mAlign = align;
      SetTextStyle(style);
    }
    void Draw(IGraphics& g) override { g.RenderText(GetTextStyle(), "HHHH", GetRect()); }
  };
  for (EAlign align : {EAlign::Near, EAlign::Center, EAlign::Far})
  {
    GraphicsFixture g(200, 40);
    g.graphics->AddControl(std::make_unique<TextControl>(align));
    ASSERT_TRUE(g.Frame());
    const auto [left, right] = InkSpan(*g.graphics, 20.f);
    ASSERT_GT(right, left) << "text drawn";
    // The rectangle spans 20 to 180, so Near should start the ink at 20, Far should end it at 180,
    // and Center should centre it on 100. A 3-unit tolerance allows for glyph side bearings.
    const float expected = align == EAlign::Near ? 20.f : align == EAlign::Far ? 180.f : 100.f;
    const float measured = align == EAlign::Near ? left : align == EAlign::Far ? right : (left + right) / 2.f;
    EXPECT_NEAR(measured, expected, 3.f) << int(align);
  }
}

TEST(Text, ExtentsGrowWithTheTextAndTheSizeInEditorUnitsAtAnyScale)
{
  GraphicsFixture f(100, 100, 1.f);
  GraphicsFixture g(100, 100, 2.5f);
  ITextStyle style;
  style.mSize = 14.f;
  const IRect six = f.graphics->TextExtent(style, "000000");
  const IRect three = f.graphics->TextExtent(style, "000");
  // Zeros are measured because digits share one advance, so six should be exactly twice three.
  EXPECT_NEAR(six.W(), 2.f * three.W(), 0.01f);
  // For a 14-unit font, the line height should exceed the size but stay under 20.
  EXPECT_GT(six.H(), 14.f);
  EXPECT_LT(six.H(), 20.f);
  const IRect scaled = g.graphics->TextExtent(style, "000000");
  // Extents are in editor units, so scale 2.5 must not change them.
  EXPECT_FLOAT_EQ(scaled.W(), six.W());
  style.mSize = 28.f;
  // Doubling the size doubles the width.
  EXPECT_NEAR(f.graphics->TextExtent(style, "000000").W(), 2.f * six.W(), 0.01f);
  // An empty string has no width.
  EXPECT_EQ(f.graphics->TextExtent(style, "").W(), 0.f);
}

} // namespace
} // namespace gfxtest
