/*
 * Builds the plug-in's main popup menu and answers the user's choice. BuildMenu rebuilds mMenu on
 * each press, records the index of each fixed item and the submenu pointer of each parameter list,
 * and opens the menu. OnPopupMenuResult matches the returned menu and chosen index against those
 * records. It then sends a command, opens a file or web address, toggles a parameter or sets a
 * list value. SetParamValue carries list choices to the parameter, the editor and the host, while
 * menu-only parameters are set directly and announced by command.
 */
#include "controls/ib_info_menu_kv.h"

#include "controls/kv_control_helpers.h"
#include "framework/core/iparam.h"
#include "framework/graphics/igraphics.h"
#include "plugin/ferrolun2.h"

#include <cmath>

using namespace iplug::igraphics;

std::string FileAddress(const std::string& path)
{
  return (!path.empty() && path.front() == '/' ? "file://" : "file:///") + path;
}

IBInfoMenuKV::IBInfoMenuKV(Ferrolun2* plug, int x, int y, const IBitmapHandle& bitmap, int aboutCommand,
                           int updateCommand, const iplug::IString& folder, const char* /*text*/,
                           const char* changelogAddress, int tooltipsParam, int autoCheckParam, int listParam,
                           int resetSizeCommand, int resetScaleCommand, int minScaleCommand,
                           std::vector<int> listParams, std::vector<int> extraCommands,
                           std::vector<std::string> extraTexts, std::vector<iplug::IParam*> menuParams,
                           int menuParamsFirstCommand)
    : IControl(FrameBoundsAt(float(x), float(y), bitmap)), IBitmapBase(bitmap),
      mChangelogAddress(changelogAddress), mFolder(folder), mPlug(plug), mAboutCommand(aboutCommand),
      mUpdateCommand(updateCommand), mTooltipsParam(tooltipsParam), mAutoCheckParam(autoCheckParam),
      mListParam(listParam), mResetSizeCommand(resetSizeCommand), mResetScaleCommand(resetScaleCommand),
      mMinScaleCommand(minScaleCommand), mListParams(std::move(listParams)),
      mExtraCommands(std::move(extraCommands)), mExtraTexts(std::move(extraTexts)),
      mMenuParams(std::move(menuParams)), mMenuParamsFirstCommand(menuParamsFirstCommand)
{
  AttachIControl(this);
}

void IBInfoMenuKV::Draw(IGraphics& g)
{
  // Frame 2 shows the hover state only when the bitmap has a second frame.
  const int frame = mHover && GetBitmap().N() >= 2 ? 2 : 1;
  g.DrawBitmap(GetBitmap(), CentredFrameRect(GetBitmap(), GetRect()), frame, &GetBlend());
}

void IBInfoMenuKV::OnMouseDown(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  MarkDirty(false);
  BuildMenu();
}

void IBInfoMenuKV::OnMouseUp(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  MarkDirty(false);
}

void IBInfoMenuKV::OnMouseOver(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  mHover = true;
  MarkDirty(false);
}

void IBInfoMenuKV::OnMouseOut()
{
  mHover = false;
  MarkDirty(false);
}

int IBInfoMenuKV::Append(const char* text, int flags)
{
  mMenu.AppendItem(text, flags);
  // The new item is the last one, so its index is the item count less one.
  return mMenu.NItems() - 1;
}

std::unique_ptr<IPopupMenu> IBInfoMenuKV::ParamSubmenu(const iplug::IParam& param, bool tick) const
{
  auto submenu = std::make_unique<IPopupMenu>("");
  // Item i stands for value i, so a chosen index can be used as the value directly; a fractional
  // value is truncated before the comparison, so 2.7 ticks item 2.
  const int current = static_cast<int>(param.Value());
  for (int i = 0; i < param.NDisplayTexts(); ++i)
  {
    const char* text = param.GetDisplayTextAtValue(i);
    // A missing display text still takes a slot, keeping item indexes and values aligned.
    submenu->AppendItem(text ? text : "", tick && i == current ? kItemChecked : 0);
  }
  return submenu;
}

void IBInfoMenuKV::BuildMenu()
{
  // The kept pointers refer to submenus handed to mMenu, so they are dropped before its items are
  // removed and rebuilt.
  mListParamMenus.clear();
  mListParamMenuParams.clear();
  mMenuParamMenus.clear();
  mMenuParamCommands.clear();
  mExtraItems.clear();
  mListParamMenu = nullptr;
  mMenu.RemoveAllItems();

  // Only a value that truncates to exactly 1 ticks the item; an unknown parameter stays unticked.
  const auto ticked = [this](int paramIdx)
  {
    const iplug::IParam* p = mPlug->GetParam(paramIdx);
    return p && static_cast<int>(p->Value()) == 1 ? kItemChecked : 0;
  };

  Append(">> Plugin menu <<");
  mMenu.AppendSeparator();
  // Item indexes are kept for OnPopupMenuResult. An item that is never added keeps -1, which no
  // handled choice equals, because negative choices return early.
  mAboutItem = Append("About ...");
  mMenu.AppendSeparator();
  mManualItem = Append("Open manual ...");
  mChangelogItem = Append("Changelog ...");
  if (mUpdateCommand != -1) mUpdateItem = Append("Check for update ...");
  if (mAutoCheckParam != -1)
    mAutoCheckItem = Append("Check for updates automatically", ticked(mAutoCheckParam));
  mMenu.AppendSeparator();
  mDataFolderItem = Append("Open data folder ...");
  if (mTooltipsParam != -1)
  {
    mMenu.AppendSeparator();
    mTooltipsItem = Append("Tooltips", ticked(mTooltipsParam));
  }
  if (mListParam != -1)
  {
    if (const iplug::IParam* p = mPlug->GetParam(mListParam))
    {
      mMenu.AppendSeparator();
      auto submenu = ParamSubmenu(*p, true);
      mListParamMenu = submenu.get();
      // mMenu takes the submenu, so only its raw pointer is kept to recognise the result.
      mMenu.AppendItem(p->GetName().c_str(), std::move(submenu));
    }
  }
  if (mResetSizeCommand != -1)
  {
    mMenu.AppendSeparator();
    mResetSizeItem = Append("Reset GUI size");
  }
  if (mResetScaleCommand != -1)
  {
    mMenu.AppendSeparator();
    mResetScaleItem = Append("Reset GUI scale");
  }
  if (mMinScaleCommand != -1) mMinScaleItem = Append("Set min GUI scale");
  if (!mListParams.empty())
  {
    mMenu.AppendSeparator();
    for (const int paramIdx : mListParams)
    {
      const iplug::IParam* p = mPlug->GetParam(paramIdx);
      if (!p) continue;
      auto submenu = ParamSubmenu(*p, true);
      mListParamMenus.push_back(submenu.get());
      // mListParamMenus and mListParamMenuParams grow together, so position j in one matches
      // position j in the other; a parameter that does not exist adds to neither.
      mListParamMenuParams.push_back(paramIdx);
      mMenu.AppendItem(p->GetName().c_str(), std::move(submenu));
    }
  }
  if (!mMenuParams.empty())
  {
    mMenu.AppendSeparator();
    for (size_t i = 0; i < mMenuParams.size(); ++i)
    {
      // Menu parameters show no tick. Each submenu's command is its position plus
      // mMenuParamsFirstCommand: with a first command of 40, the third parameter answers with 42.
      auto submenu = ParamSubmenu(*mMenuParams[i], false);
      mMenuParamMenus.push_back(submenu.get());
      mMenuParamCommands.push_back(mMenuParamsFirstCommand + static_cast<int>(i));
      mMenu.AppendItem(mMenuParams[i]->GetName().c_str(), std::move(submenu));
    }
  }
  if (!mExtraCommands.empty())
  {
    mMenu.AppendSeparator();
    for (size_t i = 0; i < mExtraCommands.size(); ++i)
      mExtraItems.push_back(Append(i < mExtraTexts.size() ? mExtraTexts[i].c_str() : ""));
  }

  // The menu opens over this control's rect, and the choice comes back through OnPopupMenuResult.
  if (IGraphics* g = GetUI()) g->OpenPopupMenu(*this, mMenu, GetRect(), 0);
}

void IBInfoMenuKV::Send(int command) const
{
  kv::SendCommand(*this, command);
}

void IBInfoMenuKV::Toggle(int paramIdx)
{
  const iplug::IParam* p = mPlug->GetParam(paramIdx);
  if (!p) return;
  // Any value whose integer part is 1 becomes 0, and every other value becomes 1, so 0.5 turns on.
  SetParamValue(paramIdx, static_cast<int>(p->Value()) == 1 ? 0.0 : 1.0);
}

void IBInfoMenuKV::OnPopupMenuResult(IPopupMenu* menu, int /*valIdx*/)
{
  // The button is redrawn even when no menu came back.
  MarkDirty(true);
  if (!menu) return;
  const int chosen = menu->GetChosenItemIdx();
  IGraphics* g = GetUI();
  const auto open = [g](const std::string& address)
  {
    if (g) g->OpenWebAddress(address.c_str());
  };

  if (menu == &mMenu)
  {
    // The main menu is handled entirely in this branch; a dismissed menu or an unmatched item just
    // returns.
    if (chosen < 0) return;
    const std::string folder = mFolder.Get();
    if (chosen == mAboutItem)
      Send(mAboutCommand);
    else if (chosen == mUpdateItem)
      Send(mUpdateCommand);
    else if (chosen == mManualItem)
    {
      // Without a data folder the user is told there is none; otherwise the manual is opened as
      // "Ferrolun2 manual.pdf" inside that folder.
      if (!folder.empty())
        open(FileAddress(folder + "/" + "Ferrolun2" + " manual.pdf"));
      else if (g)
        kv::SayThereIsNoDataFolder(*g, "Open manual ...");
    }
    else if (chosen == mChangelogItem)
      open(mChangelogAddress.Get());
    else if (chosen == mDataFolderItem)
    {
      if (!folder.empty())
        open(FileAddress(folder));
      else if (g)
        kv::SayThereIsNoDataFolder(*g, "Open data folder ...");
    }
    else if (chosen == mTooltipsItem)
      Toggle(mTooltipsParam);
    else if (chosen == mAutoCheckItem)
      Toggle(mAutoCheckParam);
    else if (chosen == mResetSizeItem)
      Send(mResetSizeCommand);
    else if (chosen == mResetScaleItem)
      Send(mResetScaleCommand);
    else if (chosen == mMinScaleItem)
      Send(mMinScaleCommand);
    else
      for (size_t j = 0; j < mExtraItems.size(); ++j)
        if (chosen == mExtraItems[j] && j < mExtraCommands.size()) Send(mExtraCommands[j]);
    return;
  }
  // For submenus the chosen index is the list value itself, because ParamSubmenu built one item
  // per value.
  if (chosen < 0) return;
  if (menu == mListParamMenu && mListParam != -1)
  {
    SetParamValue(mListParam, chosen);
    return;
  }
  for (size_t j = 0; j < mListParamMenus.size(); ++j)
    if (menu == mListParamMenus[j] && mListParamMenuParams[j] >= 0)
    {
      SetParamValue(mListParamMenuParams[j], chosen);
      return;
    }
  for (size_t j = 0; j < mMenuParamMenus.size(); ++j)
    if (menu == mMenuParamMenus[j])
    {
      const int command = mMenuParamCommands[j];
      const int i = command - mMenuParamsFirstCommand;
      // The command is turned back into an index into mMenuParams and checked before it is used.
      if (command < 0 || i < 0 || static_cast<size_t>(i) >= mMenuParams.size()) return;
      // A menu-only parameter: no host hears of it.
      mMenuParams[static_cast<size_t>(i)]->Set(chosen);
      Send(command);
      return;
    }
}

void IBInfoMenuKV::SetParamValue(int paramIdx, double value)
{
  iplug::IParam* p = mPlug->GetParam(paramIdx);
  // Values are compared after truncation, so choosing 3 while the parameter holds 3.4 changes
  // nothing.
  if (!p || std::trunc(p->Value()) == value) return;
  // The value is set, shown in the editor, then set again from its normalized form between the
  // begin and end calls that tell the host a UI change is under way.
  p->Set(value);
  mPlug->PushParamValueToEditor(paramIdx, value, false);
  mPlug->BeginInformHostOfParamChangeFromUI(paramIdx);
  mPlug->SetParamFromNormalized(paramIdx, p->NormalizeValue(value), true);
  mPlug->EndInformHostOfParamChangeFromUI(paramIdx);
}
