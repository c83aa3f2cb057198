/*
 * Implements a one-line text field that edits its value as UTF-32 code points through the
 * stb_textedit engine, converting to and from UTF-8 only at its edges. Begin loads the text and
 * selects all of it. The mouse and key handlers turn events into engine calls, and the engine
 * calls back into Length, CharAt, CharWidth, DeleteChars and InsertChars to read and change mText.
 * Every change clears mLayoutValid, and Layout lazily rebuilds mPositions, which CharWidth,
 * TextWidth, hit-testing and drawing all read. Commit, Cancel and Dismiss end the session through
 * Close, which clears mCaller; while mCaller is null, keys and drawing do nothing.
 */
#include "framework/graphics/text_entry_control.h"

#include "framework/graphics/igraphics.h"

#include <cstring>

// The editing engine works on the field's own text; its functions are static to this file.
#define STB_TEXTEDIT_CHARTYPE char32_t
// The engine's string object is the control itself, so each callback below routes to one of its
// members.
#define STB_TEXTEDIT_STRING iplug::igraphics::ITextEntryControl
#define STB_TEXTEDIT_STRINGLEN(obj) ((obj)->Length())
#define STB_TEXTEDIT_LAYOUTROW(row, obj, start) FillRow((row), (obj), (start))
#define STB_TEXTEDIT_GETWIDTH(obj, start, i) ((obj)->CharWidth((start) + (i)))
// Code points from 0x20 up to the top of Unicode become text. The K_ codes below lie above that
// range, so they never insert a character, and K_SHIFT is a separate bit ORed onto them.
#define STB_TEXTEDIT_KEYTOTEXT(k) ((k) >= 0x20 && (k) < 0x110000 ? (k) : -1)
#define STB_TEXTEDIT_GETCHAR(obj, i) ((obj)->CharAt(i))
#define STB_TEXTEDIT_NEWLINE U'\n'
#define STB_TEXTEDIT_DELETECHARS(obj, i, n) ((obj)->DeleteChars((i), (n)))
#define STB_TEXTEDIT_INSERTCHARS(obj, i, c, n) ((obj)->InsertChars((i), (c), (n)))
#define STB_TEXTEDIT_K_SHIFT 0x400000
#define STB_TEXTEDIT_K_LEFT 0x200001
#define STB_TEXTEDIT_K_RIGHT 0x200002
#define STB_TEXTEDIT_K_UP 0x200003
#define STB_TEXTEDIT_K_DOWN 0x200004
#define STB_TEXTEDIT_K_PGUP 0x200005
#define STB_TEXTEDIT_K_PGDOWN 0x200006
#define STB_TEXTEDIT_K_LINESTART 0x200007
#define STB_TEXTEDIT_K_LINEEND 0x200008
#define STB_TEXTEDIT_K_TEXTSTART 0x200009
#define STB_TEXTEDIT_K_TEXTEND 0x20000A
#define STB_TEXTEDIT_K_DELETE 0x20000B
#define STB_TEXTEDIT_K_BACKSPACE 0x20000C
#define STB_TEXTEDIT_K_UNDO 0x20000D
#define STB_TEXTEDIT_K_REDO 0x20000E
#define STB_TEXTEDIT_IMPLEMENTATION

namespace
{

/** The field is one row holding every character. */
template <typename Row>
void FillRow(Row* row, iplug::igraphics::ITextEntryControl* obj, int start)
{
  // One row holds every character from start, is TextWidth wide, and has x measured from where the
  // text begins, so callers subtract TextStartX before handing coordinates to the engine.
  row->x0 = 0.f;
  row->x1 = obj->TextWidth();
  row->baseline_y_delta = 1.f;
  row->ymin = 0.f;
  row->ymax = 1.f;
  row->num_chars = obj->Length() - start;
}

} // namespace

#include <stb_textedit.h>

namespace iplug::igraphics
{

namespace
{

// Decodes UTF-8 by its lead byte: below 0x80 is one byte, and 110xxxxx, 1110xxxx and 11110xxx are
// followed by one, two or three bytes that each add their low six bits. For example, 0xC3 0xA9
// gives (0x03 << 6) | 0x29 = 0xE9.
std::u32string FromUtf8(const std::string& s)
{
  std::u32string out;
  for (std::size_t i = 0; i < s.size();)
  {
    const auto c = static_cast<unsigned char>(s[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A byte that is no lead, or a sequence cut off by the end of the string, is dropped one byte
    // at a time, and decoding resumes at the next byte.
    if (extra < 0 || i + std::size_t(extra) + 1 > s.size())
    {
      ++i;
      continue;
    }
    // Masking with 0x3F >> extra keeps the lead's payload: 5 bits for two-byte sequences, 4 for
    // three-byte ones and 3 for four-byte ones.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
    out.push_back(cp);
    i += std::size_t(extra) + 1;
  }
  return out;
}

// Encodes each code point into one to four bytes chosen by its range; for example, 0xE9 becomes
// 0xC3 0xA9.
std::string ToUtf8(const std::u32string& s)
{
  std::string out;
  for (char32_t cp : s)
  {
    if (cp < 0x80)
      out.push_back(char(cp));
    else if (cp < 0x800)
    {
      out.push_back(char(0xC0 | (cp >> 6)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
      out.push_back(char(0xE0 | (cp >> 12)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    }
    else
    {
      out.push_back(char(0xF0 | (cp >> 18)));
      out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Gap between the field's edge and text aligned near or far.
constexpr float kTextPadding = 2.f;

} // namespace

// Holds the engine's state, whose type is known in this file, behind a pointer that the header
// declares by name only.
struct ITextEntryControl::EditState
{
  STB_TexteditState stb{};
};

ITextEntryControl::ITextEntryControl() : IControl(IRect{}), mState(std::make_unique<EditState>()) {}

ITextEntryControl::~ITextEntryControl() = default;

void ITextEntryControl::Begin(IControl& caller, const ITextStyle& style, const IRect& bounds,
                              const char* text, int valIdx, int maxLength)
{
  // Repaints the area of any previous field before the rectangle moves to bounds.
  if (GetUI()) GetUI()->MarkRectDirty(GetRect());
  mCaller = &caller;
  mValIdx = valIdx;
  mMaxLength = maxLength;
  mEdited = false;
  // A null text opens an empty field.
  mText = FromUtf8(text ? text : "");
  mLayoutValid = false;
  SetTextStyle(style);
  SetTargetAndDrawRects(bounds);
  // Sets single-line mode, then selects everything with the cursor at the end, so that typing
  // replaces the old value.
  stb_textedit_initialize_state(&mState->stb, 1);
  mState->stb.select_start = 0;
  mState->stb.select_end = Length();
  mState->stb.cursor = Length();
  MarkDirty(false);
}

void ITextEntryControl::Close()
{
  mCaller = nullptr;
  if (GetUI()) GetUI()->MarkRectDirty(GetRect());
  SetRect(IRect{});
  SetTargetRect(IRect{});
}

void ITextEntryControl::Commit()
{
  // Does nothing once the field is closed, so the caller is never notified twice.
  if (!mCaller) return;
  // Caller, index and text are copied first because Close clears them; the caller hears the result
  // only after the field is already inactive.
  IControl* caller = mCaller;
  const int valIdx = mValIdx;
  const std::string text = GetText();
  Close();
  caller->OnTextEntryCompletion(text.c_str(), valIdx);
}

void ITextEntryControl::Cancel()
{
  if (mCaller) Close();
}

void ITextEntryControl::Dismiss()
{
  // mEdited is set by any insertion or deletion, even one that leaves the text unchanged overall,
  // such as typing and then erasing a character.
  if (mEdited)
    Commit();
  else
    Cancel();
}

std::string ITextEntryControl::GetText() const
{
  return ToUtf8(mText);
}

void ITextEntryControl::Layout()
{
  // mPositions[i] is the advance of the first i characters, so it has Length() + 1 entries and
  // mPositions[0] is 0.
  if (mLayoutValid) return;
  mPositions.assign(mText.size() + 1, 0.f);
  // Without a graphics context, every position stays 0, so every width is 0.
  if (IGraphics* g = GetUI())
  {
    const std::string utf8 = GetText();
    std::size_t byte = 0;
    for (std::size_t i = 0; i < mText.size(); ++i)
    {
      // byte tracks the UTF-8 length of the first i + 1 characters, so each entry measures the
      // whole prefix instead of summing single glyphs. For "ab", the entries are 0, advance("a")
      // and advance("ab").
      byte += ToUtf8(std::u32string(1, mText[i])).size();
      mPositions[i + 1] = g->TextAdvance(GetTextStyle(), utf8.c_str(), int(byte));
    }
  }
  mLayoutValid = true;
}

float ITextEntryControl::CharWidth(int i)
{
  Layout();
  // Out-of-range indices have width 0.
  return i >= 0 && i < Length() ? mPositions[std::size_t(i) + 1] - mPositions[std::size_t(i)] : 0.f;
}

float ITextEntryControl::TextWidth()
{
  Layout();
  return mPositions.back();
}

void ITextEntryControl::DeleteChars(int at, int n)
{
  // Out-of-range requests are ignored, and a count that runs past the end is cut short by erase.
  if (at < 0 || n <= 0 || at >= Length()) return;
  mText.erase(std::size_t(at), std::size_t(n));
  mLayoutValid = false;
  mEdited = true;
}

bool ITextEntryControl::InsertChars(int at, const char32_t* chars, int n)
{
  // Returns false, changing nothing, when the insertion would pass mMaxLength; a value of 0 or
  // less means no limit. For example, with a limit of 5 and a length of 4, inserting 2 is refused.
  if (at < 0 || n <= 0 || at > Length() || (mMaxLength > 0 && Length() + n > mMaxLength)) return false;
  mText.insert(mText.begin() + at, chars, chars + n);
  mLayoutValid = false;
  mEdited = true;
  return true;
}

// For centred text in a rectangle from 10 to 110 with text 40 wide, this gives 60 - 20 = 40.
float ITextEntryControl::TextStartX()
{
  const IRect& r = GetRect();
  switch (GetTextStyle().mAlign)
  {
  case EAlign::Near:
    return r.L + kTextPadding;
  case EAlign::Far:
    return r.R - kTextPadding - TextWidth();
  case EAlign::Center:
  default:
    return r.MW() - TextWidth() / 2.f;
  }
}

void ITextEntryControl::OnMouseDown(float x, float y, const IMouseModifiers& /*mod*/)
{
  // x is made relative to the text start and y to the field's top, the same frame FillRow
  // describes.
  stb_textedit_click(this, &mState->stb, x - TextStartX(), y - GetRect().T);
  MarkDirty(false);
}

void ITextEntryControl::OnMouseDrag(float x, float y, float /*dX*/, float /*dY*/,
                                    const IMouseModifiers& /*mod*/)
{
  stb_textedit_drag(this, &mState->stb, x - TextStartX(), y - GetRect().T);
  MarkDirty(false);
}

// A double click selects the whole text, not a word.
void ITextEntryControl::OnMouseDoubleClick(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  mState->stb.select_start = 0;
  mState->stb.select_end = Length();
  mState->stb.cursor = Length();
  MarkDirty(false);
}

bool ITextEntryControl::OnKeyDown(const IKeyPress& key)
{
  // A closed field reports the key as unhandled.
  if (!mCaller) return false;
  int stbKey = 0;
  switch (key.key)
  {
  case kKeyReturn:
    Commit();
    return true;
  case kKeyEscape:
    Cancel();
    return true;
  case kKeyLeft:
    stbKey = STB_TEXTEDIT_K_LEFT;
    break;
  case kKeyRight:
    stbKey = STB_TEXTEDIT_K_RIGHT;
    break;
  case kKeyHome:
    stbKey = STB_TEXTEDIT_K_LINESTART;
    break;
  case kKeyEnd:
    stbKey = STB_TEXTEDIT_K_LINEEND;
    break;
  case kKeyDelete:
    stbKey = STB_TEXTEDIT_K_DELETE;
    break;
  case kKeyBackspace:
    stbKey = STB_TEXTEDIT_K_BACKSPACE;
    break;
  // These keys are reported as handled but do nothing in a one-line field.
  case kKeyUp:
  case kKeyDown:
  case kKeyTab:
    return true;
  default:
    break;
  }
  if (stbKey != 0)
  {
    // Shift adds the engine's shift bit, so movement extends the selection.
    stb_textedit_key(this, &mState->stb, stbKey | (key.S ? STB_TEXTEDIT_K_SHIFT : 0));
  }
  else if (key.C && !key.utf8.empty())
  {
    const char c = key.utf8[0];
    if (c == 'a' || c == 'A')
    {
      mState->stb.select_start = 0;
      mState->stb.select_end = Length();
    }
    else if (c == 'z' || c == 'Z')
      stb_textedit_key(this, &mState->stb, key.S ? STB_TEXTEDIT_K_REDO : STB_TEXTEDIT_K_UNDO);
    else if (c == 'y' || c == 'Y')
      stb_textedit_key(this, &mState->stb, STB_TEXTEDIT_K_REDO);
  }
  else
  {
    // Every other typed code point, except control characters and DEL, goes to the engine as text.
    for (char32_t cp : FromUtf8(key.utf8))
      if (cp >= 0x20 && cp != 0x7F) stb_textedit_key(this, &mState->stb, int(cp));
  }
  MarkDirty(false);
  return true;
}

void ITextEntryControl::Draw(IGraphics& g)
{
  if (!mCaller) return;
  const IRect& r = GetRect();
  const ITextStyle& style = GetTextStyle();
  g.FillRectangle(style.mTextEntryBGColor, r);
  g.DrawRectangle(IColor(255, 120, 120, 120), r);

  Layout();
  const float x0 = TextStartX();
  const STB_TexteditState& s = mState->stb;
  // The selection may run in either direction, so its ends are ordered before drawing.
  const int selLo = std::min(s.select_start, s.select_end);
  const int selHi = std::max(s.select_start, s.select_end);
  if (selHi > selLo)
    g.FillRectangle(IColor(255, 170, 200, 240), {x0 + mPositions[std::size_t(selLo)], r.T + 1.f,
                                                 x0 + mPositions[std::size_t(selHi)], r.B - 1.f});

  ITextStyle textStyle = style;
  textStyle.mFGColor = style.mTextEntryFGColor;
  // The text is drawn near-aligned from x0, because TextStartX has already applied the style's
  // alignment.
  textStyle.mAlign = EAlign::Near;
  const std::string text = GetText();
  g.RenderText(textStyle, text.c_str(), {x0, r.T, x0 + TextWidth() + 1.f, r.B});

  if (selHi == selLo)
  {
    // The caret is drawn only when nothing is selected, and the cursor is clamped to a valid index
    // into mPositions.
    const float cx = x0 + mPositions[std::size_t(std::clamp(s.cursor, 0, Length()))];
    g.DrawLine(style.mTextEntryFGColor, cx, r.T + 2.f, cx, r.B - 2.f);
  }
}

} // namespace iplug::igraphics
