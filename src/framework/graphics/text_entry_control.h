#pragma once

#include "framework/graphics/icontrol.h"

#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics
{

/**
 * The one-line text field drawn inside the editor for typed values (editing by stb_textedit).
 * Return commits, Escape cancels; a click outside commits what was typed, or just closes the field
 * when nothing was typed, so that it also goes away in hosts that send no keys.
 */
class ITextEntryControl : public IControl
{
public:
  ITextEntryControl();
  ~ITextEntryControl() override;

  /** Opens the field over bounds with the text selected. */
  void Begin(IControl& caller, const ITextStyle& style, const IRect& bounds, const char* text, int valIdx,
             int maxLength);
  bool IsActive() const { return mCaller != nullptr; }
  /** Closes and hands the text to the caller's OnTextEntryCompletion. */
  void Commit();
  /** Closes without a value. */
  void Cancel();
  /** A click outside: commits an edited text, else cancels. */
  void Dismiss();
  std::string GetText() const;
  bool Edited() const { return mEdited; }

  void OnMouseDown(float x, float y, const IMouseModifiers& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseModifiers& mod) override;
  void OnMouseDoubleClick(float x, float y, const IMouseModifiers& mod) override;
  bool OnKeyDown(const IKeyPress& key) override;
  void Draw(IGraphics& g) override;

  // The editing engine's view of the text.
  int Length() const { return static_cast<int>(mText.size()); }
  char32_t CharAt(int i) const { return mText[std::size_t(i)]; }
  float CharWidth(int i);
  float TextWidth();
  void DeleteChars(int at, int n);
  bool InsertChars(int at, const char32_t* chars, int n);

private:
  struct EditState;

  void Close();
  float TextStartX();
  void Layout();

  std::unique_ptr<EditState> mState;
  std::u32string mText;
  std::vector<float> mPositions;
  bool mLayoutValid = false;
  IControl* mCaller = nullptr;
  int mValIdx = 0;
  int mMaxLength = 0;
  bool mEdited = false;
};

} // namespace iplug::igraphics
