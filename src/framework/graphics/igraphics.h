#pragma once

#include "framework/graphics/bitmap_cache.h"
#include "framework/graphics/embedded_resource.h"
#include "framework/graphics/font_faces.h"
#include "framework/graphics/font_registry.h"
#include "framework/graphics/ibitmap.h"
#include "framework/graphics/icontrol.h"
#include "framework/graphics/igraphics_types.h"
#include "framework/graphics/igraphics_window.h"
#include "framework/graphics/ipopup_menu.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace iplug
{
class IFileDialog;
class IShellServices;
class IString;
} // namespace iplug

namespace iplug::igraphics
{

class IGEditorDelegate;
class ICornerResizerControl;
class IPopupMenuControl;
class ITextEntryControl;
class IMessageBoxControl;
class ITooltipControl;

using IRectList = std::vector<IRect>;

/** A region of the surface in pixels. */
struct IPixelRect
{
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const IPixelRect&) const = default;
};

/** Adds r to the list, merging it with the rectangles it overlaps. */
void AddDirtyRect(IRectList& rects, const IRect& r);

/**
 * The editor's graphics context: a logical editor of Width() x Height() units drawn at a draw scale
 * (times the host's screen scale) into one off-screen ARGB32 image. It owns the controls, draws the
 * regions that changed at most FPS() times a second, and dispatches mouse and key events in editor
 * units. A window (IGraphicsWindow) may show the image; without one it runs headless. UI thread only.
 */
class IGraphics
{
public:
  IGraphics(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  virtual ~IGraphics();
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  IGEditorDelegate* GetDelegate() const { return &mDelegate; }

  // Size and scale.
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  IRect GetBounds() const { return {0.f, 0.f, float(mWidth), float(mHeight)}; }
  float GetDrawScale() const { return mDrawScale; }
  float GetScreenScale() const { return mScreenScale; }
  float GetTotalScale() const { return mDrawScale * mScreenScale; }
  int PixelWidth() const;
  int PixelHeight() const;
  void SetScaleLimits(float lo, float hi);
  float GetMinScale() const { return mMinScale; }
  float GetMaxScale() const { return mMaxScale; }
  /** New logical size and draw scale (clamped to the limits); the surface is made anew. */
  void ResizeEditor(int w, int h, float scale);
  /** The host's content scale. */
  void SetScreenScale(float scale);
  bool HasDrawingContext() const { return mSurface != nullptr; }

  // Resources.
  /** The table the context loads its bitmaps and fonts from. With a shared cache, its bitmaps are
      decoded once for every context that shares it, and kept while one holds it (the table's bytes
      must outlive the cache); without one, once for this context. Shared font faces likewise, read
      from the table's bytes in place; without them, the context's own, read from copies. */
  void SetResources(ResourceTable table, BitmapCache* sharedBitmaps = nullptr,
                    FontFaces* sharedFonts = nullptr);
  /** The bitmap of that file name. Resources hold only the scale-2 variant ("name@2x.png", else
      "name" itself), which serves every target scale. An invalid handle when the resource is
      missing. */
  IBitmapHandle LoadBitmapResource(const char* name, int nFrames = 1, bool framesAreHorizontal = false,
                                   int targetScale = 0);
  bool RegisterFont(const char* fontID, const char* fileName);

  // Controls.
  IControl* AddControl(std::unique_ptr<IControl> control, int tag = kNoTag);
  int ControlCount() const { return static_cast<int>(mControls.size()); }
  IControl* ControlAt(int index) const;
  IControl* ControlByTag(int tag) const;
  /** Keeps the first resizer it is given; it runs OnSetUp, OnResize and OnScaleChanged. */
  void InstallCornerResizer(std::unique_ptr<ICornerResizerControl> resizer);
  ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
  void InstallTextEntry();
  void InstallPopupMenuControl(const ITextStyle& style = {}, const IRect& bounds = {});
  IPopupMenuControl* GetPopupMenuControl() const { return mPopupMenu.get(); }
  ITextEntryControl* GetTextEntryControl() const { return mTextEntry.get(); }
  IMessageBoxControl* GetMessageBoxControl() const { return mMessageBox.get(); }
  bool MultiTouchAvailable() const { return false; }
  void SetMultiTouchEnabled(bool enabled) { mMultiTouch = enabled && MultiTouchAvailable(); }
  void SetMouseOverEnabled(bool enabled) { mMouseOverEnabled = enabled; }
  void SetTooltipsEnabled(bool enabled);
  bool TooltipsEnabled() const { return mTooltipsEnabled; }
  /** Hides a shown tooltip; the next hover shows the current one. */
  void RefreshTooltipWindow();
  /** The tooltip shown now, empty when none. */
  std::string ShownTooltip() const;

  // Drawing; valid while the context draws (inside Draw), ignored otherwise.
  void DrawBitmapFrame(const IBitmapHandle& bitmap, const IRect& dest, int srcX, int srcY,
                       const IBlendSpec* blend = nullptr);
  /** Frame (1-based) of the bitmap into dest. */
  void DrawBitmap(const IBitmapHandle& bitmap, const IRect& dest, int frame = 1,
                  const IBlendSpec* blend = nullptr);
  void FillRectangle(const IColor& color, const IRect& r, const IBlendSpec* blend = nullptr);
  void DrawRectangle(const IColor& color, const IRect& r, const IBlendSpec* blend = nullptr,
                     float thickness = 1.f);
  void FillRoundRect(const IColor& color, const IRect& r, float radius, const IBlendSpec* blend = nullptr);
  void DrawRoundRect(const IColor& color, const IRect& r, float radius, const IBlendSpec* blend = nullptr,
                     float thickness = 1.f);
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2,
                const IBlendSpec* blend = nullptr, float thickness = 1.f);
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlendSpec* blend = nullptr);
  /** Text in the style's font, size, colour and alignment inside r; lines split at "\n". Bytes that
      are not valid UTF-8 are drawn as U+FFFD; a size, angle or rectangle that is not finite draws
      nothing. */
  void RenderText(const ITextStyle& style, const char* text, const IRect& r,
                  const IBlendSpec* blend = nullptr);
  /** Size of the text's widest line and of all its lines, as (0, 0, width, height). */
  IRect TextExtent(const ITextStyle& style, const char* text);
  /** Advance width of the first count bytes of the text. */
  float TextAdvance(const ITextStyle& style, const char* text, int count);

  // Redraw.
  int FPS() const { return mFPS; }
  /** Collects the regions to redraw; false when nothing changed. */
  bool IsDirty(IRectList& rects);
  /** Redraws those regions into the surface. */
  void Draw(const IRectList& rects);
  /** The window's timer: when a frame is due at nowMs (a monotonic clock), animates, redraws what
      changed and returns true; PaintedRegions then lists the pixels to copy. */
  bool OnTimer(double nowMs);
  const std::vector<IPixelRect>& PaintedRegions() const { return mPainted; }
  void MarkRectDirty(const IRect& r);
  void SetAllControlsDirty();
  cairo_surface_t* GetSurface() const { return mSurface; }

  // Events from the window, in editor units.
  void OnMouseDown(float x, float y, const IMouseModifiers& mod);
  void OnMouseUp(float x, float y, const IMouseModifiers& mod);
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseModifiers& mod);
  void OnMouseDblClick(float x, float y, const IMouseModifiers& mod);
  /** The mouse moved with no button held. */
  void OnMouseOver(float x, float y, const IMouseModifiers& mod);
  /** The mouse left the editor. */
  void OnMouseOut();
  void OnMouseWheel(float x, float y, const IMouseModifiers& mod, float delta);
  /** True when the editor used the key. */
  bool OnKeyDown(const IKeyPress& key);
  /** Forgets the control that holds the mouse (ending its gestures) and shows a hidden cursor. */
  void ReleaseMouseCapture();
  IControl* GetMouseCapture() const { return mCapture; }
  void SetCursorHidden(bool hide, bool keepPosition = true);
  bool CursorHidden() const { return mCursorHidden; }
  void SetMouseCursor(ECursor cursor);
  ECursor GetMouseCursor() const { return mCursor; }

  // Scaling with the corner resizer: the drag changes the draw scale, never the size in units.
  void SetResizeModeScale() { mResizeModeScale = true; }
  bool ResizeModeScale() const { return mResizeModeScale; }
  void StartResizeGesture();
  bool ResizeGestureInProgress() const { return mResizeGesture; }

  // Prompts, menus and dialogs drawn inside the editor.
  /** A menu of a list parameter's entries (current one ticked) at bounds, else the text entry over
      bounds pre-filled with the display text. */
  void AskUserForValue(IControl& control, int valIdx, const IRect& bounds);
  void CreateTextEntry(IControl& control, const ITextStyle& style, const IRect& bounds, const char* text,
                       int valIdx);
  /** Opens the menu at bounds; the choice goes to control.OnPopupMenuResult. */
  void OpenPopupMenu(IControl& control, IPopupMenu& menu, const IRect& bounds, int valIdx);
  /** Shows a modal box over the editor and returns at once; completion gets the button pressed. */
  void ShowMessageDialog(const char* text, const char* caption, EMsgBoxType buttons,
                         IMsgBoxCompletionHandlerFunc completion = nullptr);

  // Desktop services. When the program a service needs is missing, the editor says what to install.
  /** True when the address went to the opener. */
  bool OpenWebAddress(const char* address);
  /** Shows the platform's file dialog and returns at once: the editor keeps running beside it. When
      it ends (seen by OnTimer), fileName is the chosen path, empty when cancelled, folder the chosen
      file's folder, and completion runs. Both texts must outlive the dialog: a control's own members
      do, since the context ends an open dialog before it deletes its controls. False, and nothing
      will run, while another dialog is open or when none can be shown. */
  bool AskForFile(IString& fileName, IString& folder, EFileAction action, const char* ext,
                  IFileDialogCompletionHandlerFunc completion = nullptr);
  bool FileDialogOpen() const { return mFileDialog != nullptr; }
  void SetShellServices(IShellServices* services) { mShell = services; }
  void SetWindow(IGraphicsWindow* window) { mWindow = window; }

  /** Hands the value a control pushed to the other controls of that parameter. */
  void UpdatePeers(IControl* caller, int paramIdx, double normalized);
  /** Runs a user's change of a control between the start and end of a host gesture. */
  void SetValueFromUserWithGesture(IControl& control, double value, int valIdx);

private:
  void ForAllControls(const std::function<void(IControl&)>& f);
  void CreateSurface();
  IControl* ControlUnder(float x, float y) const;
  bool ModalOverlayTakesMouse() const;
  void BeginCaptureGestures(IControl& control);
  void EndCaptureGestures();
  /** A press or a double click: modal overlays first, then the control under the mouse. */
  void OnPress(float x, float y, const IMouseModifiers& mod, bool doubleClick);
  void PressControl(IControl& control, float x, float y, const IMouseModifiers& mod, bool doubleClick);
  void DragResize(float x, float y);
  void UpdateHover(float x, float y, const IMouseModifiers& mod);
  void HideTooltip();
  void UpdateTooltip(double nowMs);
  void DrawRegion(const IPixelRect& px);
  IShellServices& Shell() const;
  /** Ends the file dialog's wait when the dialog has ended. */
  void PollFileDialog();

  IGEditorDelegate& mDelegate;
  int mWidth;
  int mHeight;
  int mFPS;
  float mDrawScale;
  float mScreenScale = 1.f;
  float mMinScale = 0.1f;
  float mMaxScale = 10.f;
  cairo_surface_t* mSurface = nullptr;
  cairo_t* mCairo = nullptr;
  cairo_t* mMeasure = nullptr;

  ResourceTable mResources;
  std::unique_ptr<BitmapCache> mOwnBitmaps;
  BitmapCache* mBitmaps;
  // Keeps a shared cache's images while the context lives; goes after the controls that show them.
  BitmapCache::Holder mBitmapsHold;
  std::unique_ptr<FontFaces> mOwnFonts;
  FontFaces* mFontFaces;
  FontRegistry mFonts;

  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  std::unique_ptr<IPopupMenuControl> mPopupMenu;
  std::unique_ptr<ITextEntryControl> mTextEntry;
  std::unique_ptr<IMessageBoxControl> mMessageBox;
  std::unique_ptr<ITooltipControl> mTooltip;
  IPopupMenu mPromptMenu;

  IControl* mCapture = nullptr;
  std::vector<int> mCaptureGestures;
  IControl* mMouseOverControl = nullptr;
  float mMouseX = 0.f;
  float mMouseY = 0.f;
  bool mMouseOverEnabled = false;
  bool mTooltipsEnabled = true;
  bool mMultiTouch = false;
  bool mCursorHidden = false;
  ECursor mCursor = ECursor::Arrow;
  bool mResizeModeScale = false;
  bool mResizeGesture = false;
  bool mTextEntryPressed = false;
  float mResizeOffsetX = 0.f;
  float mResizeOffsetY = 0.f;
  double mHoverStartMs = -1.0;
  bool mHoverPending = false;

  double mLastFrameMs = -1e300;
  IRectList mPendingDirty;
  std::vector<IPixelRect> mPainted;

  IGraphicsWindow* mWindow = nullptr;
  IShellServices* mShell = nullptr;
  std::unique_ptr<IFileDialog> mFileDialog;
  IString* mDialogFileName = nullptr;
  IString* mDialogFolder = nullptr;
  IFileDialogCompletionHandlerFunc mDialogCompletion;
};

} // namespace iplug::igraphics
