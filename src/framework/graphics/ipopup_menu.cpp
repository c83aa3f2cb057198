/*
 * Builds and queries a menu's item list; items live behind unique pointers, so an Item pointer
 * handed out stays valid until RemoveAllItems, which also resets the chosen index to -1.
 */
#include "framework/graphics/ipopup_menu.h"

namespace iplug::igraphics
{

IPopupMenu::Item* IPopupMenu::AppendItem(const char* text, int flags)
{
  mItems.push_back(std::make_unique<Item>(text, flags));
  return mItems.back().get();
}

IPopupMenu::Item* IPopupMenu::AppendItem(const char* text, std::unique_ptr<IPopupMenu> submenu)
{
  Item* item = AppendItem(text, Item::kNoFlags);
  item->mSubmenu = std::move(submenu);
  return item;
}

void IPopupMenu::RemoveAllItems()
{
  mItems.clear();
  mChosenItemIdx = -1;
}

IPopupMenu::Item* IPopupMenu::GetItem(int index) const
{
  // An index out of range, including -1 for no choice, gives null, which GetChosenItem and
  // CheckItem rely on.
  return index >= 0 && index < NItems() ? mItems[std::size_t(index)].get() : nullptr;
}

void IPopupMenu::CheckItem(int index, bool checked)
{
  if (Item* item = GetItem(index)) item->SetChecked(checked);
}

} // namespace iplug::igraphics
