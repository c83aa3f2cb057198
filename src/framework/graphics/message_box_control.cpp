/*
 * Two overlay controls drawn above the editor. IMessageBoxControl queues requests, lays out one
 * box at a time centred in the editor, and sets its rect to the whole editor so it receives every
 * mouse event; a button click, Return, Escape or a Press call runs that request's completion with
 * the button's result and then presents the next waiting request. ITooltipControl sizes a box to
 * its text near a point, keeps it inside the editor, and marks its old area for repaint when it
 * goes.
 */
#include "framework/graphics/message_box_control.h"

#include "framework/graphics/igraphics.h"

#include <algorithm>

namespace iplug::igraphics
{

namespace
{

// Layout in editor units: one margin around the caption strip, the text and the button row, with
// fixed-size buttons spaced by kButtonGap.
constexpr float kMargin = 14.f;
constexpr float kCaptionHeight = 24.f;
constexpr float kButtonWidth = 72.f;
constexpr float kButtonHeight = 24.f;
constexpr float kButtonGap = 8.f;

ITextStyle BoxTextStyle()
{
  ITextStyle style;
  style.mSize = 13.f;
  style.mFGColor = IColor(255, 20, 20, 20);
  style.mAlign = EAlign::Near;
  style.mVAlign = EVAlign::Top;
  return style;
}

} // namespace

IMessageBoxControl::IMessageBoxControl() : IControl(IRect{}) {}

void IMessageBoxControl::Show(const char* text, const char* caption, EMsgBoxType type,
                              IMsgBoxCompletionHandlerFunc completion)
{
  // A null text or caption becomes an empty string.
  Request request{text ? text : "", caption ? caption : "", type, std::move(completion)};
  // While a box is shown, requests wait in arrival order; Press presents them one by one.
  if (mShown)
    mWaiting.push_back(std::move(request));
  else
    Present(std::move(request));
}

void IMessageBoxControl::Present(Request request)
{
  IGraphics* g = GetUI();
  // Without a UI there is nothing to measure text with, so nothing is laid out or shown.
  if (!g) return;
  mText = std::move(request.text);
  mCaption = std::move(request.caption);
  mCompletion = std::move(request.completion);
  mButtons.clear();
  switch (request.type)
  {
  case kMB_OKCANCEL:
    mButtons = {{"OK", kOK, {}}, {"Cancel", kCANCEL, {}}};
    break;
  case kMB_YESNOCANCEL:
    mButtons = {{"Yes", kYES, {}}, {"No", kNO, {}}, {"Cancel", kCANCEL, {}}};
    break;
  case kMB_YESNO:
    mButtons = {{"Yes", kYES, {}}, {"No", kNO, {}}};
    break;
  case kMB_OK:
  default:
    mButtons = {{"OK", kOK, {}}};
    break;
  }

  const ITextStyle style = BoxTextStyle();
  const IRect textSize = g->TextExtent(style, mText.c_str());
  const IRect captionSize = g->TextExtent(style, mCaption.c_str());
  // Row of buttons with gaps only between them: two buttons give 2 * (72 + 8) - 8 = 152.
  const float buttonsWidth = float(mButtons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  const IRect editor = g->GetBounds();
  // Widest of text, caption and button row plus a margin on each side, but never wider than the
  // editor less 8; the height stacks caption strip, text, button row and three margins under the
  // same cap.
  const float width =
      std::min(editor.W() - 8.f, std::max({textSize.W(), captionSize.W(), buttonsWidth}) + 2.f * kMargin);
  const float height =
      std::min(editor.H() - 8.f, kCaptionHeight + textSize.H() + kButtonHeight + 3.f * kMargin);
  mBox = editor.CentredInside(width, height);
  mCaptionRect = {mBox.L, mBox.T, mBox.R, mBox.T + kCaptionHeight};
  mTextRect = {mBox.L + kMargin, mCaptionRect.B + kMargin, mBox.R - kMargin,
               mBox.B - kButtonHeight - 2.f * kMargin};
  // Buttons are right-aligned, ending one margin in from the box's right edge.
  float x = mBox.R - kMargin - buttonsWidth;
  for (Button& b : mButtons)
  {
    b.rect = {x, mBox.B - kMargin - kButtonHeight, x + kButtonWidth, mBox.B - kMargin};
    x += kButtonWidth + kButtonGap;
  }
  mShown = true;
  mPressed = -1;
  mHover = -1;
  // The rect covering the whole editor is what makes the box modal: every click lands here, while
  // mBox is only the drawn panel.
  SetRect(editor);
  SetTargetRect(editor);
  MarkDirty(false);
}

IRect IMessageBoxControl::ButtonRect(int index) const
{
  return index >= 0 && index < NButtons() ? mButtons[std::size_t(index)].rect : IRect{};
}

void IMessageBoxControl::Press(int index)
{
  if (!mShown || index < 0 || index >= NButtons()) return;
  const EMsgBoxResult result = mButtons[std::size_t(index)].result;
  // The completion is moved out and mShown cleared before it runs, so it may call Show: that
  // presents at once, and the !mShown check below then leaves the queue waiting.
  IMsgBoxCompletionHandlerFunc completion = std::move(mCompletion);
  mShown = false;
  mCompletion = nullptr;
  MarkDirty(false);
  if (completion) completion(result);
  if (!mShown && !mWaiting.empty())
  {
    Request next = std::move(mWaiting.front());
    mWaiting.pop_front();
    Present(std::move(next));
  }
}

int IMessageBoxControl::ButtonAt(float x, float y) const
{
  for (int i = 0; i < NButtons(); ++i)
    if (mButtons[std::size_t(i)].rect.Contains(x, y)) return i;
  return -1;
}

void IMessageBoxControl::OnMouseDown(float x, float y, const IMouseModifiers& /*mod*/)
{
  // A press outside every button records -1.
  mPressed = ButtonAt(x, y);
  MarkDirty(false);
}

void IMessageBoxControl::OnMouseUp(float x, float y, const IMouseModifiers& /*mod*/)
{
  const int pressed = mPressed;
  mPressed = -1;
  MarkDirty(false);
  // A button fires only when released over the same button it was pressed on.
  if (pressed >= 0 && pressed == ButtonAt(x, y)) Press(pressed);
}

void IMessageBoxControl::OnMouseOver(float x, float y, const IMouseModifiers& /*mod*/)
{
  const int hover = ButtonAt(x, y);
  // Repaints only when the pointer moves onto another button or off one.
  if (hover != mHover)
  {
    mHover = hover;
    MarkDirty(false);
  }
}

bool IMessageBoxControl::OnKeyDown(const IKeyPress& key)
{
  // While shown, every key is consumed, even those with no meaning here.
  if (!mShown) return false;
  if (key.key == kKeyReturn)
  {
    Press(0);
  }
  else if (key.key == kKeyEscape)
  {
    // Escape answers with the button that backs out: Cancel, else No, else the only button.
    int index = NButtons() - 1;
    for (int i = 0; i < NButtons(); ++i)
      if (mButtons[std::size_t(i)].result == kCANCEL) index = i;
    Press(index);
  }
  return true;
}

void IMessageBoxControl::Draw(IGraphics& g)
{
  if (!mShown) return;
  // A translucent dark wash over the whole editor, then the panel on top.
  g.FillRectangle(IColor(110, 0, 0, 0), g.GetBounds());
  g.FillRoundRect(IColor(255, 236, 236, 236), mBox, 4.f);
  g.FillRoundRect(IColor(255, 60, 60, 66), mCaptionRect, 4.f);
  g.DrawRoundRect(IColor(255, 90, 90, 90), mBox, 4.f);

  ITextStyle style = BoxTextStyle();
  ITextStyle captionStyle = style;
  captionStyle.mFGColor = IColor(255, 235, 235, 235);
  captionStyle.mVAlign = EVAlign::Middle;
  g.RenderText(captionStyle, mCaption.c_str(),
               {mCaptionRect.L + kMargin, mCaptionRect.T, mCaptionRect.R, mCaptionRect.B});
  g.RenderText(style, mText.c_str(), mTextRect);

  ITextStyle buttonStyle = style;
  buttonStyle.mAlign = EAlign::Center;
  buttonStyle.mVAlign = EVAlign::Middle;
  for (int i = 0; i < NButtons(); ++i)
  {
    const Button& b = mButtons[std::size_t(i)];
    // Pressed look wins over hover, hover over the plain fill.
    const IColor fill = i == mPressed ? IColor(255, 170, 190, 225)
                        : i == mHover ? IColor(255, 215, 225, 245)
                                      : IColor(255, 250, 250, 250);
    g.FillRoundRect(fill, b.rect, 3.f);
    g.DrawRoundRect(IColor(255, 120, 120, 120), b.rect, 3.f);
    g.RenderText(buttonStyle, b.label.c_str(), b.rect);
  }
}

// The rect stays empty until Show sizes it to the text.
ITooltipControl::ITooltipControl() : IControl(IRect{})
{
  ITextStyle style;
  style.mSize = 12.f;
  style.mFGColor = IColor(255, 20, 20, 20);
  SetTextStyle(style);
}

void ITooltipControl::Show(const std::string& text, float x, float y)
{
  IGraphics* g = GetUI();
  // An empty text or a missing UI leaves any shown tooltip as it is.
  if (!g || text.empty()) return;
  // Hiding first marks the old area dirty so it is repainted where the new box does not cover it.
  Hide();
  mText = text;
  const IRect size = g->TextExtent(GetTextStyle(), mText.c_str());
  const float w = size.W() + 10.f;
  const float h = size.H() + 6.f;
  const IRect editor = g->GetBounds();
  // Keeps the box inside the editor horizontally; one wider than the editor sticks to its left
  // edge.
  float left = std::clamp(x, editor.L, std::max(editor.L, editor.R - w));
  float top = y + 20.f;
  // Flips above the point when there is no room below: editor bottom 300, y 290, h 20 gives 310 +
  // 20 > 300, so top = max(T, 290 - 4 - 20) = 266.
  if (top + h > editor.B) top = std::max(editor.T, y - 4.f - h);
  SetRect({left, top, left + w, top + h});
  mShown = true;
  MarkDirty(false);
}

void ITooltipControl::Hide()
{
  if (!mShown) return;
  mShown = false;
  // Marks the area it covered for repaint before it stops drawing there.
  if (GetUI()) GetUI()->MarkRectDirty(GetRect());
  MarkDirty(false);
}

void ITooltipControl::Draw(IGraphics& g)
{
  if (!mShown) return;
  g.FillRectangle(IColor(255, 255, 255, 225), GetRect());
  g.DrawRectangle(IColor(255, 100, 100, 100), GetRect());
  g.RenderText(GetTextStyle(), mText.c_str(), GetRect());
}

} // namespace iplug::igraphics
