#pragma once

#include "framework/graphics/icontrol.h"

#include <deque>
#include <string>
#include <vector>

namespace iplug::igraphics
{

/**
 * A modal message box drawn over the editor: caption, lines of text and a row of buttons. While it
 * is shown it takes every mouse and key event; Return presses the first button, Escape the one that
 * cancels. Requests made while one is shown wait their turn.
 */
class IMessageBoxControl : public IControl
{
public:
  IMessageBoxControl();

  void Show(const char* text, const char* caption, EMsgBoxType type, IMsgBoxCompletionHandlerFunc completion);
  bool IsShown() const { return mShown; }
  const std::string& GetCaption() const { return mCaption; }
  const std::string& GetText() const { return mText; }
  int NButtons() const { return static_cast<int>(mButtons.size()); }
  IRect ButtonRect(int index) const;
  const std::string& ButtonLabel(int index) const { return mButtons[std::size_t(index)].label; }
  /** Closes the box as if that button had been pressed. */
  void Press(int index);

  void OnMouseDown(float x, float y, const IMouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const IMouseModifiers& mod) override;
  void OnMouseOver(float x, float y, const IMouseModifiers& mod) override;
  bool OnKeyDown(const IKeyPress& key) override;
  void Draw(IGraphics& g) override;

private:
  struct Button
  {
    std::string label;
    EMsgBoxResult result;
    IRect rect;
  };
  struct Request
  {
    std::string text;
    std::string caption;
    EMsgBoxType type;
    IMsgBoxCompletionHandlerFunc completion;
  };

  void Present(Request request);
  int ButtonAt(float x, float y) const;

  bool mShown = false;
  std::string mText;
  std::string mCaption;
  std::vector<Button> mButtons;
  IMsgBoxCompletionHandlerFunc mCompletion;
  IRect mBox;
  IRect mCaptionRect;
  IRect mTextRect;
  int mPressed = -1;
  int mHover = -1;
  std::deque<Request> mWaiting;
};

/** The tooltip box drawn near the mouse. */
class ITooltipControl : public IControl
{
public:
  ITooltipControl();

  /** Shows the text below the point (x, y), kept inside the editor. */
  void Show(const std::string& text, float x, float y);
  void Hide();
  bool IsShown() const { return mShown; }
  const std::string& GetText() const { return mText; }
  void Draw(IGraphics& g) override;

private:
  bool mShown = false;
  std::string mText;
};

} // namespace iplug::igraphics
