/*
 * Draws and drives an open popup menu as a stack of panels: the root menu's panel first, then one
 * panel per opened submenu, each placed beside the item that opened it. Open pushes the root panel
 * and starts a fade-in; OnAnimate moves through Expanding, Expanded, Collapsing and Collapsed from
 * a millisecond clock. Mouse and key handlers highlight items, open and pop submenus and scroll
 * panels taller than the area; a choice sets the menu's chosen index and passes that menu and
 * Open's value index to the caller's OnPopupMenuResult, while Dismiss passes null. The control's
 * rect is always the union of its panel rects.
 */
#include "framework/graphics/popup_menu_control.h"

#include "framework/graphics/igraphics.h"

#include <algorithm>

namespace iplug::igraphics
{

namespace
{

// Padding above the first and below the last item; left of each item's text is room for the check
// mark, right of it room for the submenu arrow.
constexpr float kPadding = 4.f;
constexpr float kSeparatorHeight = 9.f;
constexpr float kTickArea = 20.f;
constexpr float kArrowArea = 20.f;
const IColor kPanelColor{255, 242, 242, 242};
const IColor kBorderColor{255, 130, 130, 130};
const IColor kHighlightColor{255, 190, 210, 240};
const IColor kDisabledTextColor{255, 150, 150, 150};
const IColor kSeparatorColor{255, 200, 200, 200};

/** Places a span of the given length at start, or ending at altEnd when it does not fit before
    limitEnd, else as far as it fits. */
float PlaceSpan(float start, float altEnd, float length, float limitStart, float limitEnd)
{
  // Example with limits 0..120 and length 50: start 100 overflows (150 > 120); altEnd 90 gives 40,
  // which fits; with altEnd 30 it would be -20, so the span goes as far as fits, at max(0, 120 -
  // 50) = 70.
  if (start + length <= limitEnd) return start;
  if (altEnd - length >= limitStart) return altEnd - length;
  return std::max(limitStart, limitEnd - length);
}

} // namespace

IPopupMenuControl::IPopupMenuControl(const ITextStyle& style, const IRect& area)
    : IControl(IRect{}), mArea(area)
{
  SetTextStyle(style);
}

IRect IPopupMenuControl::Area() const
{
  // An all-zero area means the whole editor; without a UI the empty area itself is returned.
  if (!mArea.Empty() || !GetUI()) return mArea;
  return GetUI()->GetBounds();
}

void IPopupMenuControl::Open(IControl& caller, IPopupMenu& menu, const IRect& anchor, int valIdx)
{
  // Marks whatever the control covered before, such as a menu still fading out, for repaint before
  // the panels are dropped.
  if (GetUI()) GetUI()->MarkRectDirty(GetRect());
  mPanels.clear();
  mCaller = &caller;
  mValIdx = valIdx;
  mPressedInside = false;
  mDraggedSinceOpen = false;
  mAutoScrollDirection = 0;
  mAutoScrollPanel = -1;
  // Clears the chosen index so a choice from an earlier opening is not reported again.
  menu.SetChosenItemIdx(-1);
  // The root panel goes below the anchor and is at least as wide as it.
  PushPanel(menu, anchor, false, -1);
  SetState(EState::Expanding);
}

void IPopupMenuControl::Dismiss(bool notify)
{
  if (!IsOpen()) return;
  // Caller and value index are copied first because SetState(Collapsing) clears mCaller.
  IControl* caller = mCaller;
  const int valIdx = mValIdx;
  SetState(EState::Collapsing);
  // A null menu tells the caller that nothing was chosen.
  if (notify && caller) caller->OnPopupMenuResult(nullptr, valIdx);
}

void IPopupMenuControl::SetState(EState state)
{
  mState = state;
  // -1 lets the next OnAnimate stamp the state's start with its own clock.
  mStateStartMs = -1.0;
  if (state == EState::Collapsing)
  {
    // Only the drawing of the fade-out remains: the menus may change from now on.
    for (Panel& p : mPanels) p.menu = nullptr;
    mCaller = nullptr;
  }
  if (state == EState::Collapsed)
  {
    // Marks the whole former rect dirty before the panels go and the rect shrinks to empty.
    if (GetUI()) GetUI()->MarkRectDirty(GetRect());
    mPanels.clear();
    UpdateBounds();
  }
  MarkDirty(false);
}

void IPopupMenuControl::OnAnimate(double nowMs)
{
  if (mState == EState::Collapsed) return;
  if (mStateStartMs < 0.0) mStateStartMs = nowMs;
  // Fraction of kAnimationMs elapsed in this state: halfway through gives t = 0.5, so alpha 0.5
  // while expanding and 0.5 while collapsing.
  const double t = std::clamp((nowMs - mStateStartMs) / kAnimationMs, 0.0, 1.0);
  if (mState == EState::Expanding)
  {
    mAlpha = float(t);
    if (t >= 1.0) SetState(EState::Expanded);
    MarkDirty(false);
  }
  else if (mState == EState::Collapsing)
  {
    mAlpha = float(1.0 - t);
    // On reaching Collapsed no further MarkDirty is needed, since SetState has already marked the
    // area.
    if (t >= 1.0)
      SetState(EState::Collapsed);
    else
      MarkDirty(false);
  }
  else
  {
    mAlpha = 1.f;
  }
  // Auto-scroll runs while the pointer rests on a scroll strip of a panel that scrolls.
  if (IsOpen() && mAutoScrollDirection != 0 && Scrolls(mAutoScrollPanel))
  {
    if (mAutoScrollLastMs < 0.0) mAutoScrollLastMs = nowMs;
    // Whole intervals only: after 2.5 intervals of kAutoScrollMs it scrolls 2 items and advances
    // the stamp by exactly 2 intervals, so the half interval carries over.
    if (const int steps = int((nowMs - mAutoScrollLastMs) / kAutoScrollMs); steps > 0)
    {
      mAutoScrollLastMs += steps * kAutoScrollMs;
      ScrollTo(mAutoScrollPanel,
               mPanels[std::size_t(mAutoScrollPanel)].firstVisible + mAutoScrollDirection * steps);
    }
  }
}

void IPopupMenuControl::PushPanel(IPopupMenu& menu, const IRect& anchor, bool besideAnchor, int parentItem)
{
  IGraphics* g = GetUI();
  ITextStyle style = GetTextStyle();
  // One item row is the font size plus 8: a 14-unit font gives 22.
  const float itemHeight = style.mSize + 8.f;

  Panel panel;
  panel.menu = &menu;
  panel.parentItem = parentItem;
  // A root panel is at least as wide as its anchor; a submenu's width comes only from its texts.
  float width = besideAnchor ? 0.f : anchor.W();
  float height = 2.f * kPadding;
  panel.items.reserve(std::size_t(menu.NItems()));
  for (int i = 0; i < menu.NItems(); ++i)
  {
    const IPopupMenu::Item* item = menu.GetItem(i);
    ItemView view;
    view.text = item->GetText();
    view.separator = item->GetIsSeparator();
    // Separators are never enabled, so they can be neither highlighted nor picked.
    view.enabled = item->GetEnabled() && !view.separator;
    view.checked = item->GetChecked();
    view.hasSubmenu = item->GetSubmenu() != nullptr;
    view.height = view.separator ? kSeparatorHeight : itemHeight;
    height += view.height;
    // Each text's width plus the tick and arrow areas; without a UI the width falls back to the
    // anchor's or the minimum of 40.
    if (g && !view.separator)
      width = std::max(width, g->TextExtent(style, view.text.c_str()).W() + kTickArea + kArrowArea);
    panel.items.push_back(std::move(view));
  }
  width = std::max(width, 40.f);

  const IRect area = Area();
  // A menu taller than the area takes all of its height and scrolls.
  panel.scrolls = height > area.H();
  // A scrolling panel is exactly as tall as the area.
  if (panel.scrolls) height = area.H();
  float left = 0.f;
  float top = 0.f;
  if (besideAnchor)
  {
    // A submenu opens to the right of its item, or to the left of its panel when there is no room.
    left = PlaceSpan(anchor.R, anchor.L, width, area.L, area.R);
    // A submenu's first item lines up with the opening item (top minus padding); with no room
    // below, the panel ends just below that item instead.
    top = PlaceSpan(anchor.T - kPadding, anchor.B + kPadding, height, area.T, area.B);
  }
  else
  {
    left = PlaceSpan(anchor.L, anchor.R, width, area.L, area.R);
    // The root panel opens below the anchor, else ends at the anchor's top.
    top = PlaceSpan(anchor.B, anchor.T, height, area.T, area.B);
  }
  panel.rect = {left, top, left + width, top + height};
  LayOutItems(panel);
  mPanels.push_back(std::move(panel));
  UpdateBounds();
  MarkDirty(false);
}

void IPopupMenuControl::LayOutItems(Panel& p)
{
  // A scrolling panel keeps a strip at top and bottom for its arrows.
  const float strip = p.scrolls ? kScrollStripHeight : 0.f;
  const float bottom = p.rect.B - kPadding - strip;
  float y = p.rect.T + kPadding + strip;
  bool full = false;
  // lastVisible starts just before firstVisible, so a panel with no shown items has an empty
  // visible range.
  p.lastVisible = p.firstVisible - 1;
  for (int i = 0; i < int(p.items.size()); ++i)
  {
    ItemView& view = p.items[std::size_t(i)];
    // Once an item overflows the bottom, every later item stays hidden too, even smaller ones;
    // 0.01 absorbs float rounding.
    full = full || (i >= p.firstVisible && y + view.height > bottom + 0.01f);
    if (i < p.firstVisible || full)
    {
      // Hidden items get the all-zero rect, which contains no point, so FindItem never matches
      // them.
      view.rect = {};
      continue;
    }
    view.rect = {p.rect.L, y, p.rect.R, y + view.height};
    y += view.height;
    p.lastVisible = i;
  }
}

void IPopupMenuControl::ScrollTo(int panel, int first)
{
  Panel& p = mPanels[std::size_t(panel)];
  if (!p.scrolls) return;
  // The last items fill the panel when the first shown is the largest one that lets them.
  const float room = p.rect.H() - 2.f * (kPadding + kScrollStripHeight);
  int lastFirst = int(p.items.size()) - 1;
  float h = 0.f;
  // Walks back from the last item summing heights: with room 60, five items of 22 give 22, 44,
  // then 66 > 60, so lastFirst is 3 and items 3 and 4 are the last view.
  for (int i = int(p.items.size()) - 1; i >= 0; --i)
  {
    h += p.items[std::size_t(i)].height;
    if (h > room + 0.01f) break;
    lastFirst = i;
  }
  // max(0, ...) covers a menu with no items, where lastFirst is -1.
  first = std::clamp(first, 0, std::max(0, lastFirst));
  if (first == p.firstVisible) return;
  // Submenus of this panel close, since the items they opened beside move.
  PopPanelsAbove(panel);
  // A highlight scrolled out of view at either end is cleared.
  if (p.highlighted >= 0 && (p.highlighted < first)) p.highlighted = -1;
  p.firstVisible = first;
  LayOutItems(p);
  if (p.highlighted > p.lastVisible) p.highlighted = -1;
  MarkDirty(false);
}

void IPopupMenuControl::ScrollIntoView(int panel, int item)
{
  Panel& p = mPanels[std::size_t(panel)];
  if (!p.scrolls || item < 0 || item >= int(p.items.size())) return;
  // An item above the view becomes the first one shown.
  if (item < p.firstVisible)
  {
    ScrollTo(panel, item);
    return;
  }
  // Already visible: nothing to scroll.
  if (item <= p.lastVisible) return;
  // The first item that shows this one as the last.
  const float room = p.rect.H() - 2.f * (kPadding + kScrollStripHeight);
  int first = item;
  float h = p.items[std::size_t(item)].height;
  // Grows the view backwards from the item while the heights still fit: room 60 and items of 22
  // stop after two, so the item shows with one item above it.
  while (first > 0 && h + p.items[std::size_t(first - 1)].height <= room + 0.01f)
    h += p.items[std::size_t(--first)].height;
  ScrollTo(panel, first);
}

int IPopupMenuControl::ScrollStripAt(float x, float y, int& panel) const
{
  // Topmost panel first, as later panels are drawn over earlier ones; the result is -1 for the up
  // strip, 1 for the down strip, 0 elsewhere, with panel set to the panel hit or -1.
  for (int i = NPanels() - 1; i >= 0; --i)
  {
    if (!PanelRect(i).Contains(x, y)) continue;
    panel = i;
    if (ScrollUpRect(i).Contains(x, y)) return -1;
    if (ScrollDownRect(i).Contains(x, y)) return 1;
    return 0;
  }
  panel = -1;
  return 0;
}

IRect IPopupMenuControl::ScrollUpRect(int panel) const
{
  // A panel that does not scroll has no strips; the empty rect matches no point.
  if (!Scrolls(panel)) return {};
  const IRect& r = mPanels[std::size_t(panel)].rect;
  return {r.L, r.T, r.R, r.T + kPadding + kScrollStripHeight};
}

IRect IPopupMenuControl::ScrollDownRect(int panel) const
{
  if (!Scrolls(panel)) return {};
  const IRect& r = mPanels[std::size_t(panel)].rect;
  return {r.L, r.B - kPadding - kScrollStripHeight, r.R, r.B};
}

bool IPopupMenuControl::Scrolls(int panel) const
{
  return panel >= 0 && panel < NPanels() && mPanels[std::size_t(panel)].scrolls;
}

int IPopupMenuControl::FirstVisibleItem(int panel) const
{
  return panel >= 0 && panel < NPanels() ? mPanels[std::size_t(panel)].firstVisible : 0;
}

void IPopupMenuControl::PopPanelsAbove(int panel)
{
  // Nothing to do when panel is already the top one.
  if (int(mPanels.size()) <= panel + 1) return;
  // Marks the old union dirty before the rect shrinks to the panels that remain.
  if (GetUI()) GetUI()->MarkRectDirty(GetRect());
  mPanels.resize(std::size_t(panel + 1));
  UpdateBounds();
  MarkDirty(false);
}

void IPopupMenuControl::UpdateBounds()
{
  IRect r;
  // Union skips degenerate rects, so starting from the empty rect yields the panels' union, or
  // empty when there are none.
  for (const Panel& p : mPanels) r = r.Union(p.rect);
  SetRect(r);
  SetTargetRect(r);
}

IRect IPopupMenuControl::PanelRect(int panel) const
{
  return panel >= 0 && panel < NPanels() ? mPanels[std::size_t(panel)].rect : IRect{};
}

IRect IPopupMenuControl::ItemRect(int panel, int item) const
{
  if (panel < 0 || panel >= NPanels()) return {};
  const Panel& p = mPanels[std::size_t(panel)];
  return item >= 0 && item < int(p.items.size()) ? p.items[std::size_t(item)].rect : IRect{};
}

int IPopupMenuControl::HighlightedItem(int panel) const
{
  return panel >= 0 && panel < NPanels() ? mPanels[std::size_t(panel)].highlighted : -1;
}

bool IPopupMenuControl::FindItem(float x, float y, int& panel, int& item) const
{
  // Searches from the topmost panel down; returns true whenever the point is on a panel, with item
  // -1 on padding, a strip or a hidden row.
  for (int p = NPanels() - 1; p >= 0; --p)
  {
    const Panel& pp = mPanels[std::size_t(p)];
    if (!pp.rect.Contains(x, y)) continue;
    panel = p;
    item = -1;
    for (int i = 0; i < int(pp.items.size()); ++i)
      if (pp.items[std::size_t(i)].rect.Contains(x, y)) item = i;
    return true;
  }
  return false;
}

void IPopupMenuControl::OpenSubmenu(int panel, int item)
{
  Panel& p = mPanels[std::size_t(panel)];
  // The submenu of this item is already open: keep it instead of rebuilding it on every hover.
  if (NPanels() > panel + 1 && mPanels[std::size_t(panel + 1)].parentItem == item) return;
  PopPanelsAbove(panel);
  // The menu pointer is null once collapsing has begun.
  IPopupMenu* submenu = p.menu ? p.menu->GetItem(item)->GetSubmenu() : nullptr;
  if (!submenu) return;
  submenu->SetChosenItemIdx(-1);
  // The item's rect is the anchor, so the submenu opens beside that row.
  PushPanel(*submenu, mPanels[std::size_t(panel)].items[std::size_t(item)].rect, true, item);
}

void IPopupMenuControl::Hover(float x, float y)
{
  int stripPanel = -1;
  const int direction = ScrollStripAt(x, y, stripPanel);
  // A new strip or direction restarts the auto-scroll clock, so stepping counts from now.
  if (direction != mAutoScrollDirection || stripPanel != mAutoScrollPanel) mAutoScrollLastMs = -1.0;
  mAutoScrollDirection = direction;
  mAutoScrollPanel = stripPanel;

  int panel = -1;
  int item = -1;
  if (!FindItem(x, y, panel, item)) return;
  Panel& p = mPanels[std::size_t(panel)];
  // Separators, disabled items and gaps between rows show no highlight.
  const bool usable = item >= 0 && p.items[std::size_t(item)].enabled;
  const int highlighted = usable ? item : -1;
  if (p.highlighted != highlighted)
  {
    p.highlighted = highlighted;
    MarkDirty(false);
  }
  // Over an unusable spot, submenus already open stay open.
  if (!usable) return;
  if (p.items[std::size_t(item)].hasSubmenu)
    OpenSubmenu(panel, item);
  else
    PopPanelsAbove(panel);
}

void IPopupMenuControl::Pick(int panel, int item)
{
  // Menu, caller and value index are read before SetState(Collapsing) clears them.
  IPopupMenu* menu = mPanels[std::size_t(panel)].menu;
  IControl* caller = mCaller;
  const int valIdx = mValIdx;
  // Null once collapsing has begun, so a second pick during the fade does nothing.
  if (!menu) return;
  menu->SetChosenItemIdx(item);
  SetState(EState::Collapsing);
  if (caller) caller->OnPopupMenuResult(menu, valIdx);
}

void IPopupMenuControl::OnMouseDown(float x, float y, const IMouseModifiers& /*mod*/)
{
  int panel = -1;
  int item = -1;
  if (!FindItem(x, y, panel, item))
  {
    // A press outside every panel closes the menu and reports no choice.
    Dismiss(true);
    return;
  }
  // Updates highlight and submenus first, as a hover would.
  Hover(x, y);
  int stripPanel = -1;
  if (const int direction = ScrollStripAt(x, y, stripPanel); direction != 0)
  {
    const Panel& p = mPanels[std::size_t(stripPanel)];
    // A click on a strip pages by the visible count less one, at least one: showing items 3 to 7
    // moves by 4.
    ScrollTo(stripPanel, p.firstVisible + direction * std::max(1, p.lastVisible - p.firstVisible));
    return;
  }
  if (item < 0 || !mPanels[std::size_t(panel)].items[std::size_t(item)].enabled) return;
  if (mPanels[std::size_t(panel)].items[std::size_t(item)].hasSubmenu)
    OpenSubmenu(panel, item);
  else
    mPressedInside = true;
}

void IPopupMenuControl::OnMouseUp(float x, float y, const IMouseModifiers& /*mod*/)
{
  // A release picks only when armed by a press on a plain item or by a drag over a panel; every
  // release clears both flags.
  const bool armed = mPressedInside || mDraggedSinceOpen;
  mPressedInside = false;
  mDraggedSinceOpen = false;
  int panel = -1;
  int item = -1;
  if (!armed || !FindItem(x, y, panel, item) || item < 0) return;
  const ItemView& view = mPanels[std::size_t(panel)].items[std::size_t(item)];
  if (view.enabled && !view.hasSubmenu) Pick(panel, item);
}

void IPopupMenuControl::OnMouseDrag(float x, float y, float /*dX*/, float /*dY*/,
                                    const IMouseModifiers& /*mod*/)
{
  int panel = -1;
  int item = -1;
  if (FindItem(x, y, panel, item)) mDraggedSinceOpen = true;
  Hover(x, y);
}

void IPopupMenuControl::OnMouseOver(float x, float y, const IMouseModifiers& /*mod*/)
{
  Hover(x, y);
}

void IPopupMenuControl::OnMouseWheel(float x, float y, const IMouseModifiers& /*mod*/, float delta)
{
  int panel = -1;
  // Used here only to find the panel under the pointer.
  ScrollStripAt(x, y, panel);
  if (panel < 0 || delta == 0.f) return;
  // Up (a positive delta) shows earlier items; at least one item per event.
  const int steps = delta > 0.f ? std::max(1, int(delta + 0.5f)) : std::min(-1, int(delta - 0.5f));
  ScrollTo(panel, mPanels[std::size_t(panel)].firstVisible - steps * kWheelItems);
}

void IPopupMenuControl::MoveHighlight(int direction)
{
  // Keys act on the topmost panel only.
  Panel& p = mPanels.back();
  const int n = int(p.items.size());
  int i = p.highlighted;
  for (int step = 0; step < n; ++step)
  {
    // With no highlight, down starts at the first item and up at the last; otherwise it wraps, so
    // n = 5, i = 4, direction 1 gives 0. At most n tries, so a panel with no enabled item keeps
    // its highlight.
    i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
    if (p.items[std::size_t(i)].enabled)
    {
      // Scrolls before setting the highlight, because ScrollTo clears a highlight outside the new
      // view.
      ScrollIntoView(NPanels() - 1, i);
      p.highlighted = i;
      MarkDirty(false);
      return;
    }
  }
}

bool IPopupMenuControl::OnKeyDown(const IKeyPress& key)
{
  // Not open: the key is left for others.
  if (!IsOpen() || mPanels.empty()) return false;
  const int last = NPanels() - 1;
  const int highlighted = mPanels.back().highlighted;
  const bool hasSubmenu = highlighted >= 0 && mPanels.back().items[std::size_t(highlighted)].hasSubmenu;
  switch (key.key)
  {
  case kKeyDown:
    MoveHighlight(1);
    return true;
  case kKeyUp:
    MoveHighlight(-1);
    return true;
  case kKeyRight:
    if (hasSubmenu)
    {
      OpenSubmenu(last, highlighted);
      // After the submenu opens it is the top panel, so this highlights its first enabled item.
      MoveHighlight(1);
    }
    return true;
  case kKeyLeft:
    // Left closes the top submenu; on the root alone it changes nothing.
    PopPanelsAbove(last - 1 < 0 ? 0 : last - 1);
    return true;
  case kKeyReturn:
    if (hasSubmenu)
    {
      OpenSubmenu(last, highlighted);
      MoveHighlight(1);
    }
    else if (highlighted >= 0)
    {
      Pick(last, highlighted);
    }
    return true;
  case kKeyHome:
  case kKeyEnd:
    PopPanelsAbove(last);
    // Clearing the highlight makes MoveHighlight start from the first or the last item.
    mPanels.back().highlighted = -1;
    MoveHighlight(key.key == kKeyHome ? 1 : -1);
    return true;
  case kKeyEscape:
    // Escape closes one submenu level, or the whole menu from the root.
    if (last > 0)
      PopPanelsAbove(last - 1);
    else
      Dismiss(true);
    return true;
  default:
    // Every other key is consumed while the menu is open.
    return true;
  }
}

void IPopupMenuControl::Draw(IGraphics& g)
{
  // Nothing is drawn once collapsed.
  if (mPanels.empty()) return;
  // Every shape below uses the fade alpha from OnAnimate.
  const IBlendSpec blend{mAlpha};
  ITextStyle style = GetTextStyle();
  style.mAlign = EAlign::Near;
  style.mVAlign = EVAlign::Middle;
  const IColor textColor = style.mFGColor;

  for (const Panel& p : mPanels)
  {
    g.FillRoundRect(kPanelColor, p.rect, 3.f, &blend);
    g.DrawRoundRect(kBorderColor, p.rect, 3.f, &blend);
    if (p.scrolls)
    {
      // Arrows where there is more to see.
      const IRect up = ScrollUpRect(int(&p - mPanels.data()));
      const IRect down = ScrollDownRect(int(&p - mPanels.data()));
      const float ux = up.MW();
      const float uy = up.B - kScrollStripHeight / 2.f;
      const float dy = down.T + kScrollStripHeight / 2.f;
      const IColor more = textColor;
      // Arrows only at an end with hidden items: up when items precede the view, down when items
      // follow it.
      if (p.firstVisible > 0)
        g.FillTriangle(more, ux - 5.f, uy + 3.f, ux + 5.f, uy + 3.f, ux, uy - 3.f, &blend);
      if (p.lastVisible < int(p.items.size()) - 1)
        g.FillTriangle(more, ux - 5.f, dy - 3.f, ux + 5.f, dy - 3.f, ux, dy + 3.f, &blend);
    }
    // Only the rows laid out in view are drawn.
    for (int i = std::max(0, p.firstVisible); i <= p.lastVisible && i < int(p.items.size()); ++i)
    {
      const ItemView& item = p.items[std::size_t(i)];
      const IRect& r = item.rect;
      if (item.separator)
      {
        g.DrawLine(kSeparatorColor, r.L + 6.f, r.MH(), r.R - 6.f, r.MH(), &blend);
        continue;
      }
      // Inset by one unit so the highlight stays inside the border.
      if (i == p.highlighted) g.FillRectangle(kHighlightColor, r.Padded(-1.f), &blend);
      style.mFGColor = item.enabled ? textColor : kDisabledTextColor;
      // Text sits between the tick area and the arrow area.
      g.RenderText(style, item.text.c_str(), {r.L + kTickArea, r.T, r.R - kArrowArea, r.B}, &blend);
      if (item.checked)
      {
        // The check mark is two short lines centred in the tick area, in the item's text colour.
        const float cx = r.L + kTickArea / 2.f;
        const float cy = r.MH();
        g.DrawLine(style.mFGColor, cx - 4.f, cy, cx - 1.f, cy + 3.f, &blend, 1.5f);
        g.DrawLine(style.mFGColor, cx - 1.f, cy + 3.f, cx + 5.f, cy - 4.f, &blend, 1.5f);
      }
      if (item.hasSubmenu)
      {
        const float ax = r.R - kArrowArea / 2.f;
        g.FillTriangle(style.mFGColor, ax - 2.f, r.MH() - 4.f, ax - 2.f, r.MH() + 4.f, ax + 3.f, r.MH(),
                       &blend);
      }
    }
  }
}

} // namespace iplug::igraphics
