#pragma once

#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics
{

/** A menu of items, some carrying submenus; after a choice it holds the chosen item's index. */
class IPopupMenu
{
public:
  class Item
  {
  public:
    enum Flags
    {
      kNoFlags = 0,
      kDisabled = 1,
      kTitle = 2,
      kChecked = 4,
      kSeparator = 8,
    };

    Item(const char* text, int flags) : mText(text ? text : ""), mFlags(flags) {}

    const std::string& GetText() const { return mText; }
    int GetFlags() const { return mFlags; }
    bool GetEnabled() const { return !(mFlags & (kDisabled | kTitle)); }
    bool GetChecked() const { return mFlags & kChecked; }
    bool GetIsSeparator() const { return mFlags & kSeparator; }
    bool GetIsTitle() const { return mFlags & kTitle; }
    void SetChecked(bool checked) { mFlags = checked ? (mFlags | kChecked) : (mFlags & ~kChecked); }
    void SetEnabled(bool enabled) { mFlags = enabled ? (mFlags & ~kDisabled) : (mFlags | kDisabled); }
    IPopupMenu* GetSubmenu() const { return mSubmenu.get(); }

  private:
    friend class IPopupMenu;
    std::string mText;
    int mFlags;
    std::unique_ptr<IPopupMenu> mSubmenu;
  };

  explicit IPopupMenu(const char* rootTitle = "") : mRootTitle(rootTitle ? rootTitle : "") {}
  IPopupMenu(const IPopupMenu&) = delete;
  IPopupMenu& operator=(const IPopupMenu&) = delete;

  /** Appends an item; a separator is an item with an empty text and kSeparator. */
  Item* AppendItem(const char* text, int flags = Item::kNoFlags);
  /** Appends an item that carries a submenu, which the item owns from now on. */
  Item* AppendItem(const char* text, std::unique_ptr<IPopupMenu> submenu);
  Item* AppendSeparator() { return AppendItem("", Item::kSeparator); }
  /** Deletes every item and the submenus they carry. */
  void RemoveAllItems();

  int NItems() const { return static_cast<int>(mItems.size()); }
  Item* GetItem(int index) const;
  void CheckItem(int index, bool checked);

  /** The chosen item's index, -1 when nothing was chosen. */
  int GetChosenItemIdx() const { return mChosenItemIdx; }
  void SetChosenItemIdx(int index) { mChosenItemIdx = index; }
  Item* GetChosenItem() const { return GetItem(mChosenItemIdx); }

  const std::string& GetRootTitle() const { return mRootTitle; }
  void SetRootTitle(const char* title) { mRootTitle = title ? title : ""; }

private:
  std::string mRootTitle;
  std::vector<std::unique_ptr<Item>> mItems;
  int mChosenItemIdx = -1;
};

inline constexpr int kItemDisabled = IPopupMenu::Item::kDisabled;
inline constexpr int kItemTitle = IPopupMenu::Item::kTitle;
inline constexpr int kItemChecked = IPopupMenu::Item::kChecked;
inline constexpr int kItemSeparator = IPopupMenu::Item::kSeparator;

} // namespace iplug::igraphics
