#pragma once

#include "framework/core/istring.h"
#include "framework/graphics/icontrol.h"
#include "framework/graphics/ipopup_menu.h"
#include "presets/preset_lists.h"

#include <memory>
#include <string>

class Ferrolun2;
namespace iplug
{
struct IPreset;
}

/** The first half - 2 and last maxLength - half - 3 characters of a UTF-8 text around " ... ", for
    texts of at least maxLength characters (maxLength 7 or more); shorter texts are returned whole. */
std::string EllipsizeMiddle(const std::string& text, int maxLength);

/**
 * The preset bar: the current preset's name, a menu to load, save and reset presets and to pick a
 * factory or user preset, and buttons that step through the factory presets. File work is done by
 * the plug-in, to which the control sends command indices after its file dialogs.
 */
class IBPresetMenuKV : public iplug::igraphics::IControl
{
public:
  IBPresetMenuKV(Ferrolun2* plug, const iplug::igraphics::IRect& bounds,
                 const iplug::igraphics::IRect& menuArea, const iplug::igraphics::IRect& nameArea,
                 const iplug::igraphics::ITextStyle& style, int prevX, int prevY,
                 const iplug::igraphics::IBitmapHandle& prevBitmap, int nextX, int nextY,
                 const iplug::igraphics::IBitmapHandle& nextBitmap, int loadCommand, int saveCommand,
                 int saveDefaultCommand, int rescanCommand, int resetCommand, int presetChangedCommand,
                 PresetLists* presetLists, const iplug::IString& folder, const char* extension,
                 const char* secondExtension, int maxNameLength, bool showButtons, bool loadUserFiles);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseOut() override;
  void OnResize() override { MarkDirty(false); }
  /** Takes over a user preset list that a background scan finished. */
  void OnAnimate(double nowMs) override;
  void OnPopupMenuResult(iplug::igraphics::IPopupMenu* menu, int valIdx) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  /** Builds the menu from the preset lists and opens it. */
  void BuildMenu();
  /** The name of the framework's current preset slot as it can be drawn, empty when there is none. */
  std::string CurrentPresetName() const;

  iplug::IString mDialogFolder;
  iplug::IString mFileName;
  iplug::IString mExtension;
  iplug::igraphics::IPopupMenu mMenu;
  iplug::igraphics::IPopupMenu* mFactoryMenu = nullptr;
  iplug::igraphics::IPopupMenu* mUserMenu = nullptr;
  // The user presets the last build listed: a choice names one of these, whatever came since.
  std::shared_ptr<const UserPresetList> mListedUserPresets;
  int mSaveCommand;
  int mSaveDefaultCommand;
  int mLoadCommand;
  int mRescanCommand;
  int mResetCommand;
  int mPresetChangedCommand;
  int mSaveItem = -1, mLoadItem = -1, mResetItem = -1, mSaveDefaultItem = -1;
  Ferrolun2* mPlug;
  PresetLists* mPresetLists;
  int mMaxNameLength;
  int mPresetIndex = 0;
  iplug::igraphics::IRect mMenuArea;
  iplug::igraphics::IRect mNameArea;
  iplug::igraphics::IRect mPrevRect, mNextRect;
  iplug::igraphics::IBitmapHandle mPrevBitmap, mNextBitmap;
  bool mShowButtons;
  bool mLoadUserFiles;
  iplug::IString mUserPresetFolder;
  bool mHoverName = false, mHoverPrev = false, mHoverNext = false;

private:
  /** Shows why an entry that needs the data folder does nothing. */
  void SayThereIsNoDataFolder(const char* what);
  void Send(int command) const;
  void Step(int direction);
  /** Recalls a record through preset slot 0, taking only the preset parameters from it. */
  void RecallPresetRecord(const iplug::IPreset& record);
};
