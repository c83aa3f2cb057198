#pragma once

#include "framework/graphics/icontrol.h"
#include "framework/graphics/ipopup_menu.h"

#include <string>
#include <vector>

namespace iplug::igraphics
{

/**
 * The popup menu drawn inside the editor: a panel per open (sub)menu, ticks, separators, disabled
 * items, mouse and keyboard navigation; a click outside dismisses it. It fades in and out; while it
 * is opening, open or closing it is not collapsed. The graphics context owns one and routes every
 * mouse, wheel and key event to it while it is open.
 *
 * A menu taller than the editor scrolls: its panel shows as many whole items as fit, with an arrow
 * strip above and below; the wheel, the keys, pressing an arrow strip (a page) and resting the mouse
 * on it (an item at a time) reach every item.
 */
class IPopupMenuControl : public IControl
{
public:
  enum class EState
  {
    Collapsed,
    Expanding,
    Expanded,
    Collapsing,
  };

  static constexpr double kAnimationMs = 120.0;
  /** Height of the arrow strips of a panel that scrolls. */
  static constexpr float kScrollStripHeight = 14.f;
  /** While the mouse rests on an arrow strip, one item per this time. */
  static constexpr double kAutoScrollMs = 40.0;
  /** Items one wheel step moves. */
  static constexpr int kWheelItems = 3;

  /** area: where panels may lie; empty means the whole editor. */
  IPopupMenuControl(const ITextStyle& style, const IRect& area);

  /** Opens the menu next to anchor; the choice goes to caller.OnPopupMenuResult(menu, valIdx). */
  void Open(IControl& caller, IPopupMenu& menu, const IRect& anchor, int valIdx);
  /** Closes without a choice; the caller hears null when notify is set. */
  void Dismiss(bool notify = true);

  EState GetState() const { return mState; }
  bool IsCollapsed() const { return mState == EState::Collapsed; }
  /** Opening or open: takes the mouse and the keys. */
  bool IsOpen() const { return mState == EState::Expanding || mState == EState::Expanded; }

  int NPanels() const { return static_cast<int>(mPanels.size()); }
  IRect PanelRect(int panel) const;
  IRect ItemRect(int panel, int item) const;
  int HighlightedItem(int panel) const;
  /** The first item a panel shows: more than 0 once a panel that scrolls has moved down. */
  int FirstVisibleItem(int panel) const;
  /** The panel scrolls: its menu does not fit in the area. */
  bool Scrolls(int panel) const;
  /** The arrow strips of a panel that scrolls (empty rectangles otherwise). */
  IRect ScrollUpRect(int panel) const;
  IRect ScrollDownRect(int panel) const;

  void OnMouseDown(float x, float y, const IMouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const IMouseModifiers& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseModifiers& mod) override;
  void OnMouseOver(float x, float y, const IMouseModifiers& mod) override;
  void OnMouseWheel(float x, float y, const IMouseModifiers& mod, float delta) override;
  bool OnKeyDown(const IKeyPress& key) override;
  void OnAnimate(double nowMs) override;
  void Draw(IGraphics& g) override;

private:
  struct ItemView
  {
    std::string text;
    bool enabled = true;
    bool separator = false;
    bool checked = false;
    bool hasSubmenu = false;
    float height = 0.f;
    IRect rect; // empty while scrolled out of view
  };

  struct Panel
  {
    IPopupMenu* menu = nullptr;
    int parentItem = -1;
    int highlighted = -1;
    IRect rect;
    std::vector<ItemView> items;
    bool scrolls = false;
    int firstVisible = 0;
    int lastVisible = -1;
  };

  IRect Area() const;
  void PushPanel(IPopupMenu& menu, const IRect& anchor, bool besideAnchor, int parentItem);
  void PopPanelsAbove(int panel);
  bool FindItem(float x, float y, int& panel, int& item) const;
  void Hover(float x, float y);
  void OpenSubmenu(int panel, int item);
  void Pick(int panel, int item);
  void MoveHighlight(int direction);
  /** Places the items of a panel from its first visible one down, as many as fit. */
  void LayOutItems(Panel& p);
  /** Scrolls a panel to show another first item (limited to the items there are); closes its submenus. */
  void ScrollTo(int panel, int first);
  /** Scrolls a panel as little as shows an item whole. */
  void ScrollIntoView(int panel, int item);
  /** The arrow strip under a point: -1 up, +1 down, 0 none; the panel it belongs to. */
  int ScrollStripAt(float x, float y, int& panel) const;
  void SetState(EState state);
  void UpdateBounds();

  std::vector<Panel> mPanels;
  IRect mArea;
  IControl* mCaller = nullptr;
  int mValIdx = 0;
  EState mState = EState::Collapsed;
  double mStateStartMs = -1.0;
  float mAlpha = 0.f;
  // The arrow strip the mouse rests on (direction 0: none) and when it last scrolled.
  int mAutoScrollPanel = -1;
  int mAutoScrollDirection = 0;
  double mAutoScrollLastMs = -1.0;
  bool mPressedInside = false;
  bool mDraggedSinceOpen = false;
};

} // namespace iplug::igraphics
