#pragma once

#include "framework/core/istring.h"
#include "framework/graphics/icontrol.h"
#include "framework/graphics/ipopup_menu.h"

#include <string>
#include <vector>

class Ferrolun2;

namespace iplug
{
class IParam;
}

/**
 * The plug-in menu button: information, manual, changelog, update check, data folder, tooltips and
 * the editor scale. It opens files and pages itself and toggles parameters; everything else it sends
 * to the plug-in as command indices. The menu is rebuilt at every click so its ticks are current.
 */
class IBInfoMenuKV : public iplug::igraphics::IControl, public iplug::igraphics::IBitmapBase
{
public:
  IBInfoMenuKV(Ferrolun2* plug, int x, int y, const iplug::igraphics::IBitmapHandle& bitmap, int aboutCommand,
               int updateCommand, const iplug::IString& folder, const char* text,
               const char* changelogAddress, int tooltipsParam, int autoCheckParam, int listParam,
               int resetSizeCommand, int resetScaleCommand, int minScaleCommand, std::vector<int> listParams,
               std::vector<int> extraCommands, std::vector<std::string> extraTexts,
               std::vector<iplug::IParam*> menuParams, int menuParamsFirstCommand);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseModifiers& mod) override;
  void OnMouseOut() override;
  void OnPopupMenuResult(iplug::igraphics::IPopupMenu* menu, int valIdx) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  /** Builds the menu from the current parameter values and opens it. */
  void BuildMenu();
  /** Gives a parameter a new real value from the menu: the editor, the host and the plug-in hear of it. */
  void SetParamValue(int paramIdx, double value);

  iplug::IString mChangelogAddress;
  iplug::IString mFolder;
  Ferrolun2* mPlug;
  iplug::igraphics::IPopupMenu mMenu;
  iplug::igraphics::IPopupMenu* mListParamMenu = nullptr;
  int mAboutCommand;
  int mUpdateCommand;
  int mTooltipsParam;
  int mAutoCheckParam;
  int mListParam;
  int mResetSizeCommand;
  int mResetScaleCommand;
  int mMinScaleCommand;
  std::vector<int> mListParams;
  int mAboutItem = -1, mUpdateItem = -1, mManualItem = -1, mChangelogItem = -1, mDataFolderItem = -1,
      mTooltipsItem = -1, mAutoCheckItem = -1, mResetSizeItem = -1, mResetScaleItem = -1, mMinScaleItem = -1;
  std::vector<iplug::igraphics::IPopupMenu*> mListParamMenus;
  std::vector<int> mListParamMenuParams;
  std::vector<int> mExtraCommands;
  std::vector<std::string> mExtraTexts;
  std::vector<int> mExtraItems;
  std::vector<iplug::IParam*> mMenuParams;
  int mMenuParamsFirstCommand;
  std::vector<iplug::igraphics::IPopupMenu*> mMenuParamMenus;
  std::vector<int> mMenuParamCommands;
  bool mHover = false;

private:
  /** Sends a command index to the plug-in; -1 sends nothing. */
  void Send(int command) const;
  /** Appends an item and returns its index. */
  int Append(const char* text, int flags = 0);
  /** A submenu of a parameter's display texts, the current value ticked when asked. */
  std::unique_ptr<iplug::igraphics::IPopupMenu> ParamSubmenu(const iplug::IParam& param, bool tick) const;
  void Toggle(int paramIdx);
};

/** A "file://" address of an absolute local path. */
std::string FileAddress(const std::string& path);
