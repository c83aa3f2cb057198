// Text from outside (names from states and files, file names) reaches the drawing: whatever it holds,
// it is drawn as far as it can be, and every control after it still draws.
#include "graphics_test_support.h"

#include "framework/graphics/popup_menu_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace gfxtest
{
namespace
{

const IColor kWhite{255, 255, 255, 255};
const IColor kBlack{255, 0, 0, 0};
const IColor kProbe{255, 40, 160, 90};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

ITextStyle WhiteText()
{
  ITextStyle style;
  style.mSize = 14.f;
  style.mFGColor = kWhite;
  return style;
}

/** Draws one text, in a style and at a place that may be broken, then a mark in its corner. */
class TextControl : public IControl
{
public:
  TextControl(const IRect& r, std::string text, ITextStyle style, IRect place)
      : IControl(r), mText(std::move(text)), mStyle(style), mPlace(place)
  {
  }
  void Draw(IGraphics& g) override
  {
    g.RenderText(mStyle, mText.c_str(), mPlace);
    g.FillRectangle(kProbe, IRect(GetRect().L, GetRect().B - 4.f, GetRect().L + 4.f, GetRect().B));
  }

private:
  std::string mText;
  ITextStyle mStyle;
  IRect mPlace;
};

/** Pixels in a rectangle that are not the black of the empty surface. */
int InkIn(const IGraphics& g, const IRect& r)
{
  int ink = 0;
  for (float y = r.T + 0.5f; y < r.B; y += 1.f)
    for (float x = r.L + 0.5f; x < r.R; x += 1.f) ink += Near(PixelAt(g, x, y), kBlack, 8) ? 0 : 1;
  return ink;
}

struct TextCase
{
  const char* what;
  std::string text;
  float size = 14.f;
  float angle = 0.f;
  IRect place{0.f, 0.f, 100.f, 40.f};
  bool ink = true; // the text shows
};

void PrintTo(const TextCase& c, std::ostream* os)
{
  *os << c.what;
}

class HostileTexts : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(HostileTexts, AreDrawnAsFarAsTheyCanBeAndTheControlsAfterThemStillDraw)
{
  const TextCase& c = GetParam();
  GraphicsFixture f(140, 40);
  ITextStyle style = WhiteText();
  style.mSize = c.size;
  style.mAngle = c.angle;
  f.graphics->AddControl(std::make_unique<TextControl>(IRect(0, 0, 100, 40), c.text, style, c.place));
  f.graphics->AddControl(std::make_unique<ProbeControl>(IRect(110, 0, 140, 40), kProbe));
  ASSERT_TRUE(f.Frame());
  EXPECT_TRUE(Near(PixelAt(*f.graphics, 2, 38), kProbe)) << "what the control draws after the text";
  EXPECT_TRUE(Near(PixelAt(*f.graphics, 125, 20), kProbe)) << "the control after the text";
  EXPECT_EQ(InkIn(*f.graphics, IRect(4, 0, 100, 40)) > 0, c.ink);

  // Measuring it leaves the measures of other texts as they were.
  const float before = f.graphics->TextExtent(WhiteText(), "Probe").W();
  ASSERT_GT(before, 10.f);
  f.graphics->TextExtent(style, c.text.c_str());
  f.graphics->TextAdvance(style, c.text.c_str(), int(c.text.size()));
  EXPECT_EQ(f.graphics->TextExtent(WhiteText(), "Probe").W(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HostileTexts,
    ::testing::Values(TextCase{"InvalidBytes", "Mix \xFF\xFE take"}, TextCase{"CutSequence", "Gr\xC3"},
                      TextCase{"Noncharacter", "x \xEF\xBF\xBF"}, TextCase{"Surrogate", "\xED\xA0\x80 y"},
                      TextCase{"Overlong", "\xC0\xAF z"}, TextCase{"LinesWithBadBytes", "a\xFF\nb\xFE"},
                      TextCase{"SizeNotANumber", "Name", kNaN, 0.f, {0.f, 0.f, 100.f, 40.f}, false},
                      TextCase{"InfiniteAngle", "Name", 14.f, kInfinity, {0.f, 0.f, 100.f, 40.f}, false},
                      TextCase{"PlaceNotANumber", "Name", 14.f, 30.f, {kNaN, 0.f, 100.f, 40.f}, false}),
    [](const auto& p) { return std::string(p.param.what); });

TEST(TextDrawing, WhatCannotBeDecodedIsDrawnAndMeasuredAsTheReplacementCharacter)
{
  GraphicsFixture f(140, 40);
  const ITextStyle style = WhiteText();
  EXPECT_EQ(f.graphics
                ->TextExtent(style, "a\xFF"
                                    "b")
                .W(),
            f.graphics
                ->TextExtent(style, "a\xEF\xBF\xBD"
                                    "b")
                .W());
  EXPECT_GT(f.graphics->TextAdvance(style, "a\xFF", 2), f.graphics->TextAdvance(style, "a", 1));
}

/** Draws a bitmap at a place Cairo cannot take: its context fails. */
class FailingControl : public IControl
{
public:
  FailingControl(const IRect& r, IBitmapHandle bitmap) : IControl(r), mBitmap(std::move(bitmap)) {}
  void Draw(IGraphics& g) override { g.DrawBitmap(mBitmap, IRect(-kInfinity, 0.f, 10.f, 10.f)); }

private:
  IBitmapHandle mBitmap;
};

TEST(TextDrawing, AControlThatLeavesTheContextFailedDoesNotStopTheOthers)
{
  GraphicsFixture f(140, 40);
  f.AddResource("dot.png", MakeFramesPNG(4, 4, {kWhite}));
  const IBitmapHandle dot = f.graphics->LoadBitmapResource("dot.png", 1);
  ASSERT_TRUE(dot.IsValid());
  f.graphics->AddControl(std::make_unique<FailingControl>(IRect(0, 0, 100, 40), dot));
  f.graphics->AddControl(
      std::make_unique<TextControl>(IRect(0, 0, 100, 40), "Later", WhiteText(), IRect(0, 0, 100, 40)));
  f.graphics->AddControl(std::make_unique<ProbeControl>(IRect(110, 0, 140, 40), kProbe));
  ASSERT_TRUE(f.Frame());
  EXPECT_GT(InkIn(*f.graphics, IRect(0, 0, 100, 40)), 0);
  EXPECT_TRUE(Near(PixelAt(*f.graphics, 125, 20), kProbe));
}

/** Opens its menu when pressed. */
class MenuButton : public IControl
{
public:
  MenuButton(const IRect& r, IPopupMenu& menu) : IControl(r), mMenu(menu) {}
  void Draw(IGraphics&) override {}
  void OnMouseDown(float, float, const IMouseModifiers&) override
  {
    GetUI()->OpenPopupMenu(*this, mMenu, GetRect(), 0);
  }

private:
  IPopupMenu& mMenu;
};

TEST(TextDrawing, AMenuEntryThatCannotBeDecodedLeavesTheEntriesAfterItDrawn)
{
  GraphicsFixture f(300, 200);
  f.graphics->InstallPopupMenuControl();
  IPopupMenu menu;
  menu.AppendItem("Before");
  menu.AppendItem(std::string(100, '\xE9').c_str()); // 100 letters é in the Windows code page
  menu.AppendItem("After");
  f.graphics->AddControl(std::make_unique<MenuButton>(IRect(10, 10, 60, 30), menu));
  f.graphics->OnMouseDown(20, 20, {true});
  f.graphics->OnMouseUp(20, 20, {true});
  for (int i = 0; i < 20; ++i) f.Frame(); // until it has faded in
  IPopupMenuControl& popup = *f.graphics->GetPopupMenuControl();
  ASSERT_TRUE(popup.IsOpen());
  const IRect after = popup.ItemRect(0, 2);
  const IRect before = popup.ItemRect(0, 0);
  EXPECT_GT(popup.PanelRect(0).W(), 100.f) << "the entry is measured with its replacement characters";
  // Text pixels: darker than the menu's light panel, inside the panel's border and the editor.
  const auto textPixels = [&](const IRect& r)
  {
    int dark = 0;
    for (float x = r.L + 4.5f; x < std::min(r.R - 4.f, 300.f); x += 1.f)
      dark += PixelAt(*f.graphics, x, r.MH()).R < 160 ? 1 : 0;
    return dark;
  };
  EXPECT_GT(textPixels(before), 0);
  EXPECT_GT(textPixels(after), 0) << "the entry after it was not drawn";
}

} // namespace
} // namespace gfxtest
