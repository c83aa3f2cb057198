#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace iplug::igraphics
{

class IControl;

inline constexpr int kNoParameter = -1;
inline constexpr int kNoValIdx = -1;
inline constexpr int kNoTag = -1;

/** What a control calls after the user changed it. */
using IActionFunction = std::function<void(IControl*)>;

/** A rectangle in editor units: left, top, right, bottom. */
struct IRect
{
  float L = 0.f;
  float T = 0.f;
  float R = 0.f;
  float B = 0.f;

  constexpr IRect() = default;
  constexpr IRect(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  constexpr float W() const { return R - L; }
  constexpr float H() const { return B - T; }
  constexpr float MW() const { return 0.5f * (L + R); }
  constexpr float MH() const { return 0.5f * (T + B); }
  /** The all-zero rectangle, which contains no point. */
  constexpr bool Empty() const { return L == 0.f && T == 0.f && R == 0.f && B == 0.f; }
  /** Nothing inside: zero or negative width or height. */
  constexpr bool Degenerate() const { return !(R > L && B > T); }
  constexpr bool Contains(float x, float y) const { return x >= L && x < R && y >= T && y < B; }
  constexpr bool Intersects(const IRect& r) const
  {
    return !Degenerate() && !r.Degenerate() && L < r.R && r.L < R && T < r.B && r.T < B;
  }
  constexpr IRect Union(const IRect& r) const
  {
    if (Degenerate()) return r;
    if (r.Degenerate()) return *this;
    return {std::min(L, r.L), std::min(T, r.T), std::max(R, r.R), std::max(B, r.B)};
  }
  constexpr IRect Intersection(const IRect& r) const
  {
    if (!Intersects(r)) return {};
    return {std::max(L, r.L), std::max(T, r.T), std::min(R, r.R), std::min(B, r.B)};
  }
  /** A w x h rectangle centred on this one. */
  constexpr IRect CentredInside(float w, float h) const
  {
    const float l = MW() - 0.5f * w;
    const float t = MH() - 0.5f * h;
    return {l, t, l + w, t + h};
  }
  constexpr IRect Padded(float p) const { return {L - p, T - p, R + p, B + p}; }
  constexpr IRect Translated(float dx, float dy) const { return {L + dx, T + dy, R + dx, B + dy}; }
  constexpr bool operator==(const IRect&) const = default;
};

/** A colour as (A, R, G, B), each 0 to 255. */
struct IColor
{
  int A = 255;
  int R = 0;
  int G = 0;
  int B = 0;

  constexpr IColor() = default;
  constexpr IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}
  constexpr bool operator==(const IColor&) const = default;
};

/** How strongly a drawing covers what lies below: 1 opaque as drawn, 0 invisible. */
struct IBlendSpec
{
  float mWeight = 1.f;
};

/** Weight of a control that is inactive (drawn greyed out). */
inline constexpr float kInactiveBlendWeight = 0.25f;

enum class EAlign
{
  Near = 0,
  Center = 1,
  Far = 2,
};

enum class EVAlign
{
  Top = 0,
  Middle = 1,
  Bottom = 2,
};

/** The font every control uses unless its text style names another. */
inline constexpr const char* kDefaultFontID = "Roboto-Regular";

/** How a text is drawn: font, size in editor units, colour, alignment, and the text-entry colours. */
struct ITextStyle
{
  float mSize = 14.f;
  IColor mFGColor{255, 0, 0, 0};
  std::string mFont = kDefaultFontID;
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;
  float mAngle = 0.f;
  IColor mTextEntryBGColor{255, 255, 255, 255};
  IColor mTextEntryFGColor{255, 0, 0, 0};
};

/** Buttons and modifier keys held during a mouse event. */
struct IMouseModifiers
{
  bool L = false;
  bool R = false;
  bool S = false;
  bool C = false;
  bool A = false;
};

/** Keys that the editor's own text entry, menu and message box understand. */
enum EKey
{
  kKeyNone = 0,
  kKeyBackspace,
  kKeyTab,
  kKeyReturn,
  kKeyEscape,
  kKeyLeft,
  kKeyUp,
  kKeyRight,
  kKeyDown,
  kKeyHome,
  kKeyEnd,
  kKeyDelete,
};

/** A key press: a key of EKey, or a typed character as UTF-8 text. */
struct IKeyPress
{
  int key = kKeyNone;
  std::string utf8;
  bool S = false;
  bool C = false;
  bool A = false;
};

enum class ECursor
{
  Arrow,
  SizeNWSE,
};

enum class EDirection
{
  Vertical,
  Horizontal,
};

/** Buttons of a message box. */
enum EMsgBoxType
{
  kMB_OK = 0,
  kMB_OKCANCEL = 1,
  kMB_YESNOCANCEL = 3,
  kMB_YESNO = 4,
};

enum EMsgBoxResult
{
  kNoResult = 0,
  kOK = 1,
  kCANCEL = 2,
  kYES = 6,
  kNO = 7,
};

using IMsgBoxCompletionHandlerFunc = std::function<void(EMsgBoxResult)>;

enum EFileAction
{
  kFileOpen = 0,
  kFileSave = 1,
};

/** Runs when a file dialog has ended, whatever was chosen. */
using IFileDialogCompletionHandlerFunc = std::function<void()>;

} // namespace iplug::igraphics
