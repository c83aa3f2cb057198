/*
 * Draws the current preset's name, with optional previous and next buttons, and runs the preset
 * popup menu. A press in the menu area sends the rescan command and builds the menu from the
 * factory and user lists in mPresetLists. OnPopupMenuResult then loads, saves, resets or recalls a
 * preset and sends the preset-changed command. The buttons step mPresetIndex through the factory
 * presets only. Presets recalled from records go through slot 0, with the plug-in's
 * mPresetParamsOnly flag raised while they load.
 */
#include "controls/ib_preset_menu_kv.h"

#include "controls/kv_control_helpers.h"
#include "framework/core/text_encoding.h"
#include "framework/graphics/igraphics.h"
#include "plugin/ferrolun2.h"
#include "presets/preset_records.h"

#include <vector>

using namespace iplug::igraphics;

namespace
{

/** A rectangle at (x, y) of one frame of a bitmap. */
IRect FrameRectAt(int x, int y, const IBitmapHandle& bitmap)
{
  return FrameBoundsAt(float(x), float(y), bitmap);
}

/** An all-zero rectangle holds no point. */
bool Inside(const IRect& r, float x, float y)
{
  return !r.Empty() && r.Contains(x, y);
}

/** Frame 2 while hovered, when the bitmap has one. */
void DrawButton(IGraphics& g, const IBitmapHandle& bitmap, const IRect& r, bool hover,
                const IBlendSpec& blend)
{
  g.DrawBitmap(bitmap, r, hover && bitmap.N() >= 2 ? 2 : 1, &blend);
}

} // namespace

std::string EllipsizeMiddle(const std::string& text, int maxLength)
{
  // Counted in characters, never bytes: a cut inside a character leaves a text that cannot be drawn.
  const std::vector<std::size_t> starts = iplug::CharacterStarts(text);
  // length counts characters: the size of starts less one.
  const int length = static_cast<int>(starts.size()) - 1;
  // Limits below 7 leave no room for the five-character " ... " and a character on each side;
  // texts shorter than the limit come back unchanged.
  if (maxLength < 7 || text.empty() || length < maxLength) return text;
  const int half = maxLength / 2;
  // The left part keeps half - 2 characters and the right part maxLength - half - 3, so the result
  // is maxLength characters long: a 20-character name at limit 10 keeps 3, then " ... ", then the
  // last 2.
  const std::size_t leftEnd = starts[std::size_t(half - 2)];
  const std::size_t rightStart = starts[std::size_t(length - (maxLength - half - 3))];
  return text.substr(0, leftEnd) + " ... " + text.substr(rightStart);
}

IBPresetMenuKV::IBPresetMenuKV(Ferrolun2* plug, const IRect& bounds, const IRect& menuArea,
                               const IRect& nameArea, const ITextStyle& style, int prevX, int prevY,
                               const IBitmapHandle& prevBitmap, int nextX, int nextY,
                               const IBitmapHandle& nextBitmap, int loadCommand, int saveCommand,
                               int saveDefaultCommand, int rescanCommand, int resetCommand,
                               int presetChangedCommand, PresetLists* presetLists,
                               const iplug::IString& folder, const char* extension,
                               const char* /*secondExtension*/, int maxNameLength, bool showButtons,
                               bool loadUserFiles)
    : IControl(bounds), mDialogFolder(folder), mExtension(extension), mSaveCommand(saveCommand),
      mSaveDefaultCommand(saveDefaultCommand), mLoadCommand(loadCommand), mRescanCommand(rescanCommand),
      mResetCommand(resetCommand), mPresetChangedCommand(presetChangedCommand), mPlug(plug),
      mPresetLists(presetLists), mMaxNameLength(maxNameLength), mMenuArea(menuArea), mNameArea(nameArea),
      mPrevRect(FrameRectAt(prevX, prevY, prevBitmap)), mNextRect(FrameRectAt(nextX, nextY, nextBitmap)),
      mPrevBitmap(prevBitmap), mNextBitmap(nextBitmap), mShowButtons(showButtons),
      mLoadUserFiles(loadUserFiles), mUserPresetFolder(folder)
{
  SetTextStyle(style);
  // Quick clicks on a button step twice.
  SetMouseDblAsSingleClick(true);
}

std::string IBPresetMenuKV::CurrentPresetName() const
{
  const iplug::IPreset* preset = mPlug->GetPreset(mPlug->GetCurrentPresetIdx());
  // A slot's name is a public member: it may have been set without SetName.
  return preset ? iplug::IPreset::SlotName(preset->mName) : std::string();
}

void IBPresetMenuKV::Draw(IGraphics& g)
{
  if (mShowButtons)
  {
    DrawButton(g, mPrevBitmap, mPrevRect, mHoverPrev, GetBlend());
    DrawButton(g, mNextBitmap, mNextRect, mHoverNext, GetBlend());
  }
  const std::string name = CurrentPresetName();
  const std::string shown = EllipsizeMiddle(name, mMaxNameLength);
  ITextStyle style = GetTextStyle();
  if (mHoverName)
  {
    // Hovering over the menu area turns the name white; the style is a copy, so the control's own
    // colour is kept.
    style.mFGColor.R = 255;
    style.mFGColor.G = 255;
    style.mFGColor.B = 255;
  }
  if (!shown.empty()) g.RenderText(style, shown.c_str(), mNameArea);
  // The tooltip carries the full name, which the shown text may have shortened.
  SetTooltipText(("Preset menu: " + name).c_str());
}

void IBPresetMenuKV::Send(int command) const
{
  // Negative commands are not sent.
  if (command >= 0) kv::SendCommand(*this, command);
}

void IBPresetMenuKV::OnMouseDown(float x, float y, const IMouseModifiers& /*mod*/)
{
  if (Inside(mMenuArea, x, y))
  {
    // The rescan command goes out before BuildMenu reads the preset lists.
    Send(mRescanCommand);
    MarkDirty(true);
    BuildMenu();
    MarkDirty(true);
    return;
  }
  if (!mShowButtons) return;
  if (Inside(mPrevRect, x, y))
    Step(-1);
  else if (Inside(mNextRect, x, y))
    Step(+1);
}

void IBPresetMenuKV::Step(int direction)
{
  const int count = static_cast<int>(mPresetLists->mFactoryPresets.size());
  // At either end the index is clamped and nothing is recalled: with 5 factory presets, stepping
  // forward from 4 stays at 4.
  mPresetIndex += direction;
  if (mPresetIndex < 0)
    mPresetIndex = 0;
  else if (mPresetIndex >= count)
    mPresetIndex = count - 1;
  else
  {
    RecallPresetRecord(*mPresetLists->mFactoryPresets[size_t(mPresetIndex)]);
    Send(mPresetChangedCommand);
  }
  MarkDirty(true);
}

void IBPresetMenuKV::RecallPresetRecord(const iplug::IPreset& record)
{
  // The flag is raised only for the copy, the recall and the host update, and is cleared again
  // afterwards.
  mPlug->mPresetParamsOnly = true;
  CopyPresetToSlot0(*mPlug, record);
  mPlug->RecallPreset(0);
  mPlug->InformHostOfAllParams();
  mPlug->mPresetParamsOnly = false;
}

void IBPresetMenuKV::BuildMenu()
{
  mMenu.RemoveAllItems();
  mFactoryMenu = nullptr;
  mUserMenu = nullptr;
  // Returns the index of the item just appended, kept for matching in OnPopupMenuResult.
  const auto append = [this](const char* text)
  {
    mMenu.AppendItem(text, 0);
    return mMenu.NItems() - 1;
  };
  append(">> Preset menu <<");
  mMenu.AppendSeparator();
  mLoadItem = append("Load preset ...");
  mResetItem = append("Reset to default");
  mMenu.AppendSeparator();
  mSaveItem = append("Save preset ...");
  mSaveDefaultItem = append("Save as default");

  // An empty list adds neither a separator nor a submenu, and the kept pointer stays null, so no
  // result can match it.
  const auto submenu = [this](const auto& names, size_t count, const char* title, IPopupMenu*& kept)
  {
    if (count == 0) return;
    mMenu.AppendSeparator();
    auto menu = std::make_unique<IPopupMenu>("");
    for (size_t i = 0; i < count; ++i) menu->AppendItem(names(i).c_str(), 0);
    kept = menu.get();
    mMenu.AppendItem(title, std::move(menu));
  };
  const auto& factory = mPresetLists->mFactoryPresets;
  submenu([&](size_t i) -> const std::string& { return factory[i]->mName; }, factory.size(), "Factory",
          mFactoryMenu);
  // The list that the User submenu is built from is kept, so a chosen index is looked up in that
  // same list.
  mListedUserPresets = mPresetLists->mUserPresets;
  const UserPresetList& users = *mListedUserPresets;
  submenu([&](size_t i) -> const std::string& { return users[i].mName; }, users.size(), "User", mUserMenu);
  // Where the user presets would be, say why there are none yet, or none at all.
  const char* instead = mUserPresetFolder.GetLength() == 0              ? kv::kNoDataFolderUserPresets
                        : users.empty() && mPlug->UserPresetsScanning() ? "User presets: still reading ..."
                                                                        : nullptr;
  if (instead)
  {
    mMenu.AppendSeparator();
    mMenu.AppendItem(instead, kItemDisabled);
  }

  if (IGraphics* g = GetUI()) g->OpenPopupMenu(*this, mMenu, GetRect(), 0);
}

void IBPresetMenuKV::OnPopupMenuResult(IPopupMenu* menu, int /*valIdx*/)
{
  if (!menu) return;
  const int chosen = menu->GetChosenItemIdx();
  IGraphics* g = GetUI();
  // Dismissed menus arrive with a negative index and only cause a redraw.
  if (menu == &mMenu && chosen >= 0)
  {
    if (chosen == mLoadItem)
    {
      // The dialog runs beside the editor; the commands follow once it has ended.
      mFileName.Set("");
      // Without a UI no dialog opens and no command is sent.
      if (g)
        g->AskForFile(mFileName, mDialogFolder, kFileOpen, mExtension.Get(),
                      [this]
                      {
                        Send(mLoadCommand);
                        Send(mPresetChangedCommand);
                        MarkDirty(true);
                      });
    }
    else if (chosen == mResetItem)
    {
      // Reset recalls the initial preset through slot 0 without raising mPresetParamsOnly, then
      // sends the reset and preset-changed commands.
      CopyPresetToSlot0(*mPlug, mPresetLists->mInitPreset);
      mPlug->RecallPreset(0);
      mPlug->InformHostOfAllParams();
      Send(mResetCommand);
      Send(mPresetChangedCommand);
    }
    else if (chosen == mSaveItem)
    {
      mFileName.Set("");
      if (g)
        g->AskForFile(mFileName, mDialogFolder, kFileSave, mExtension.Get(),
                      [this]
                      {
                        Send(mSaveCommand);
                        MarkDirty(true);
                      });
    }
    else if (chosen == mSaveDefaultItem)
    {
      // An empty user preset folder means there is no data folder, so the user is told so and the
      // command is not sent.
      if (mUserPresetFolder.GetLength() == 0)
        SayThereIsNoDataFolder("Save as default");
      else
        Send(mSaveDefaultCommand);
    }
  }
  else if (menu == mFactoryMenu && chosen >= 0)
  {
    // The chosen factory entry becomes the starting point for the step buttons; the preset-changed
    // command is sent even for an out-of-range index.
    if (static_cast<size_t>(chosen) < mPresetLists->mFactoryPresets.size())
    {
      mPresetIndex = chosen;
      RecallPresetRecord(*mPresetLists->mFactoryPresets[size_t(chosen)]);
    }
    Send(mPresetChangedCommand);
  }
  else if (menu == mUserMenu && chosen >= 0)
  {
    // Choosing a user preset puts the step buttons back at the first factory preset.
    mPresetIndex = 0;
    if (mListedUserPresets && static_cast<size_t>(chosen) < mListedUserPresets->size())
    {
      const UserPreset& preset = (*mListedUserPresets)[size_t(chosen)];
      // Either the plug-in builds a record from the list entry, or the file is loaded by path
      // through the load command.
      if (!mLoadUserFiles)
      {
        PresetRecord record;
        mPlug->MakeUserPresetRecord(preset, record);
        RecallPresetRecord(record);
      }
      else
      {
        const std::string path =
            std::string(mUserPresetFolder.Get()) + "/" + preset.mName + "." + mExtension.Get();
        mFileName.Set(path.c_str());
        mPlug->mPresetParamsOnly = true;
        Send(mLoadCommand);
        mPlug->mPresetParamsOnly = false;
      }
    }
    Send(mPresetChangedCommand);
  }
  MarkDirty(true);
}

void IBPresetMenuKV::OnAnimate(double /*nowMs*/)
{
  // Runs on every animation tick, so user presets are collected while the editor is open.
  mPlug->CollectUserPresets();
}

void IBPresetMenuKV::SayThereIsNoDataFolder(const char* what)
{
  if (IGraphics* g = GetUI()) kv::SayThereIsNoDataFolder(*g, what);
}

void IBPresetMenuKV::OnMouseOver(float x, float y, const IMouseModifiers& /*mod*/)
{
  // Each hover flag follows its own region, and the buttons count only when they are shown.
  mHoverName = Inside(mMenuArea, x, y);
  mHoverPrev = mShowButtons && Inside(mPrevRect, x, y);
  mHoverNext = mShowButtons && Inside(mNextRect, x, y);
  MarkDirty(false);
}

void IBPresetMenuKV::OnMouseOut()
{
  mHoverName = mHoverPrev = mHoverNext = false;
  MarkDirty(false);
}

void IBPresetMenuKV::OnMouseUp(float /*x*/, float /*y*/, const IMouseModifiers& /*mod*/)
{
  MarkDirty(true);
}
