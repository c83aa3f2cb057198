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
 * mouse and key event to it while it is open.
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

  void OnMouseDown(float x, float y, const IMouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const IMouseModifiers& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseModifiers& mod) override;
  void OnMouseOver(float x, float y, const IMouseModifiers& mod) override;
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
    IRect rect;
  };

  struct Panel
  {
    IPopupMenu* menu = nullptr;
    int parentItem = -1;
    int highlighted = -1;
    IRect rect;
    std::vector<ItemView> items;
  };

  IRect Area() const;
  void PushPanel(IPopupMenu& menu, const IRect& anchor, bool besideAnchor, int parentItem);
  void PopPanelsAbove(int panel);
  bool FindItem(float x, float y, int& panel, int& item) const;
  void Hover(float x, float y);
  void OpenSubmenu(int panel, int item);
  void Pick(int panel, int item);
  void MoveHighlight(int direction);
  void SetState(EState state);
  void UpdateBounds();

  std::vector<Panel> mPanels;
  IRect mArea;
  IControl* mCaller = nullptr;
  int mValIdx = 0;
  EState mState = EState::Collapsed;
  double mStateStartMs = -1.0;
  float mAlpha = 0.f;
  bool mPressedInside = false;
  bool mDraggedSinceOpen = false;
};

} // namespace iplug::igraphics
