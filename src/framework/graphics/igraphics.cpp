/*
 * Implements the editor's graphics context. It owns the controls, a Cairo image surface sized from
 * the logical size and the total scale, the bitmap and font stores, and the overlay controls for
 * text entry, menus, message boxes, tooltips and corner resizing. Size and scale changes rebuild
 * the surface, then tell the controls and the window. A value prompt turns a list parameter into a
 * menu of its steps and any other parameter into a text entry. Values the user picks pass through
 * SetValueFromUserWithGesture, which brackets the change with begin and end calls to the delegate,
 * and UpdatePeers keeps other controls on the same parameter in step. File dialogs start here and
 * finish when PollFileDialog sees them done.
 */
#include "framework/graphics/igraphics.h"

#include "framework/core/iparam.h"
#include "framework/graphics/control_bases.h"
#include "framework/graphics/ig_editor_delegate.h"
#include "framework/graphics/message_box_control.h"
#include "framework/graphics/popup_menu_control.h"
#include "framework/graphics/text_entry_control.h"
#include "framework/os/shell_services.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace iplug::igraphics
{

namespace
{

float ValidScale(float scale, float fallback)
{
  // Rejects NaN, infinities, zero and negative scales.
  return std::isfinite(scale) && scale > 0.f ? scale : fallback;
}

} // namespace

void AddDirtyRect(IRectList& rects, const IRect& r)
{
  if (r.Degenerate()) return;
  IRect merged = r;
  // The regions kept in the list never overlap: a new rectangle absorbs every region it meets
  // before it is stored.
  for (std::size_t i = 0; i < rects.size();)
  {
    if (rects[i].Intersects(merged))
    {
      merged = merged.Union(rects[i]);
      rects.erase(rects.begin() + std::ptrdiff_t(i));
      // The scan restarts after each merge, because the grown rectangle may now meet regions
      // already passed; e.g. with A(0,0,10,10) and B(20,0,30,10) stored, adding C(5,0,25,10)
      // absorbs A, and the union then meets B, leaving one region (0,0,30,10).
      i = 0;
    }
    else
    {
      ++i;
    }
  }
  rects.push_back(merged);
  // Many scattered regions cost more to clip than one that covers them all.
  constexpr std::size_t kMaxRegions = 16;
  // Above 16 regions, the whole list collapses into one rectangle bounding them all.
  if (rects.size() > kMaxRegions)
  {
    IRect all;
    for (const IRect& each : rects) all = all.Union(each);
    rects.assign(1, all);
  }
}

// Width and height are at least 1, an fps of 0 or less becomes 60 and an invalid scale becomes 1.
IGraphics::IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : mDelegate(dlg), mWidth(std::max(1, w)), mHeight(std::max(1, h)), mFPS(fps > 0 ? fps : 60),
      mDrawScale(ValidScale(scale, 1.f)), mOwnBitmaps(std::make_unique<BitmapCache>()),
      mBitmaps(mOwnBitmaps.get()), mOwnFonts(std::make_unique<FontFaces>(FontFaces::Bytes::kCopied)),
      mFontFaces(mOwnFonts.get()), mTooltip(std::make_unique<ITooltipControl>())
{
  // The limits are members declared after the scale: clamp once they are set.
  mDrawScale = std::clamp(mDrawScale, mMinScale, mMaxScale);
  // A 1×1 surface backs a context used only for measuring; the Cairo context keeps its own
  // reference to its target, so the surface handle is released at once.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  mMeasure = cairo_create(scratch);
  cairo_surface_destroy(scratch);
  mMessageBox = std::make_unique<IMessageBoxControl>();
  mMessageBox->SetGraphics(this, kNoTag);
  mTooltip->SetGraphics(this, kNoTag);
  // Runs last, once the scale, limits and sizes it reads are set.
  CreateSurface();
}

IGraphics::~IGraphics()
{
  // An open file dialog ends before the controls whose texts it would fill.
  mFileDialog.reset();
  mControls.clear();
  mCornerResizer.reset();
  mPopupMenu.reset();
  mTextEntry.reset();
  mMessageBox.reset();
  mTooltip.reset();
  if (mMeasure) cairo_destroy(mMeasure);
  if (mSurface) cairo_surface_destroy(mSurface);
}

void IGraphics::ForAllControls(const std::function<void(IControl&)>& f)
{
  for (std::size_t i = 0; i < mControls.size(); ++i) f(*mControls[i]);
  // The corner resizer is not in the control list but is still visited, after every other control.
  if (mCornerResizer) f(static_cast<IControl&>(*mCornerResizer));
}

// Size and scale --------------------------------------------------------------------------------

int IGraphics::PixelWidth() const
{
  // Logical size times the total scale, rounded and at least 1; e.g. 300 wide at total scale 1.5
  // gives 450 pixels.
  return std::max(1, int(std::lround(float(mWidth) * GetTotalScale())));
}
int IGraphics::PixelHeight() const
{
  return std::max(1, int(std::lround(float(mHeight) * GetTotalScale())));
}

void IGraphics::CreateSurface()
{
  if (mSurface) cairo_surface_destroy(mSurface);
  mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, PixelWidth(), PixelHeight());
  // A surface that fails to be created leaves mSurface null.
  if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(mSurface);
    mSurface = nullptr;
  }
  // Nothing on the new surface is drawn yet, so every control must redraw.
  SetAllControlsDirty();
}

void IGraphics::SetScaleLimits(float lo, float hi)
{
  // Limits given in either order are sorted; an invalid bound keeps the old limit.
  mMinScale = ValidScale(std::min(lo, hi), mMinScale);
  mMaxScale = ValidScale(std::max(lo, hi), mMaxScale);
  // ResizeEditor clamps the current scale into the new limits; the size stays the same.
  if (mDrawScale < mMinScale || mDrawScale > mMaxScale) ResizeEditor(mWidth, mHeight, mDrawScale);
}

void IGraphics::ResizeEditor(int w, int h, float scale)
{
  // An invalid scale keeps the current one, and the result is then clamped into the limits.
  const float newScale = std::clamp(ValidScale(scale, mDrawScale), mMinScale, mMaxScale);
  w = std::max(1, w);
  h = std::max(1, h);
  const bool sizeChanged = w != mWidth || h != mHeight;
  const bool scaleChanged = newScale != mDrawScale;
  // An unchanged size and scale skip the surface rebuild and all notifications.
  if (!sizeChanged && !scaleChanged) return;
  mWidth = w;
  mHeight = h;
  mDrawScale = newScale;
  CreateSurface();
  // The surface is rebuilt first so controls already see the new pixel size; OnResize runs only
  // for a size change and OnScaleChanged only for a scale change.
  if (sizeChanged) ForAllControls([](IControl& c) { c.OnResize(); });
  if (scaleChanged) ForAllControls([](IControl& c) { c.OnScaleChanged(); });
  if (mWindow) mWindow->EditorResized(PixelWidth(), PixelHeight());
  SetAllControlsDirty();
}

void IGraphics::SetScreenScale(float scale)
{
  scale = ValidScale(scale, mScreenScale);
  // The same scale again rebuilds nothing; CreateSurface marks every control dirty otherwise.
  if (scale == mScreenScale) return;
  mScreenScale = scale;
  CreateSurface();
  // The logical size is unchanged, so controls get OnScaleChanged but not OnResize.
  ForAllControls([](IControl& c) { c.OnScaleChanged(); });
  if (mWindow) mWindow->EditorResized(PixelWidth(), PixelHeight());
}

// Resources -------------------------------------------------------------------------------------

void IGraphics::SetResources(ResourceTable table, BitmapCache* sharedBitmaps, FontFaces* sharedFonts)
{
  mResources = table;
  if (sharedBitmaps)
  {
    // A shared cache is held through mBitmapsHold and the private cache is dropped; without one,
    // the hold is reset and a fresh private cache replaces the old one.
    mBitmapsHold = BitmapCache::Holder(*sharedBitmaps);
    mOwnBitmaps.reset();
    mBitmaps = sharedBitmaps;
  }
  else
  {
    mBitmapsHold.Reset();
    mOwnBitmaps = std::make_unique<BitmapCache>();
    mBitmaps = mOwnBitmaps.get();
  }
  // Registered faces hold references of their own: they outlive a store replaced here.
  if (sharedFonts)
  {
    mOwnFonts.reset();
    mFontFaces = sharedFonts;
  }
  else
  {
    mOwnFonts = std::make_unique<FontFaces>(FontFaces::Bytes::kCopied);
    mFontFaces = mOwnFonts.get();
  }
}

IBitmapHandle IGraphics::LoadBitmapResource(const char* name, int nFrames, bool framesAreHorizontal,
                                            int /*targetScale*/)
{
  const std::string fileName = name ? name : "";
  // The double-resolution variant is the only one stored; it serves every scale.
  std::string variant = fileName;
  const std::size_t dot = variant.rfind('.');
  variant.insert(dot == std::string::npos ? variant.size() : dot, "@2x");
  const EmbeddedResource* res = FindResource(mResources, variant);
  if (!res) res = FindResource(mResources, fileName);
  // A resource that cannot be found yields a handle with a null image.
  std::shared_ptr<const BitmapImage> image = res ? mBitmaps->Get(mResources, *res) : nullptr;
  // The handle keeps the plain file name, which ReloadBitmapForScale later passes back here.
  return IBitmapHandle(std::move(image), nFrames, framesAreHorizontal, fileName, 2);
}

bool IGraphics::RegisterFont(const char* fontID, const char* fileName)
{
  if (!fontID) return false;
  // A font ID already registered counts as success without loading again.
  if (mFonts.Has(fontID)) return true;
  const EmbeddedResource* res = FindResource(mResources, fileName ? fileName : "");
  // Fails when the file is not among the resources or the registration refuses the face.
  return res && mFonts.Register(fontID, mFontFaces->Get(*res));
}

// Controls --------------------------------------------------------------------------------------

IControl* IGraphics::AddControl(std::unique_ptr<IControl> control, int tag)
{
  if (!control) return nullptr;
  IControl* c = control.get();
  // The control is attached before OnSetUp so that setup can already reach the delegate and
  // parameters; OnSetUp then OnResize follows the order IControl documents.
  c->SetGraphics(this, tag);
  mControls.push_back(std::move(control));
  c->OnSetUp();
  c->OnResize();
  return c;
}

IControl* IGraphics::ControlAt(int index) const
{
  return index >= 0 && index < ControlCount() ? mControls[std::size_t(index)].get() : nullptr;
}

IControl* IGraphics::ControlByTag(int tag) const
{
  // kNoTag never matches; with duplicate tags the earliest added control wins.
  if (tag == kNoTag) return nullptr;
  for (const auto& c : mControls)
    if (c->GetTag() == tag) return c.get();
  return nullptr;
}

void IGraphics::InstallCornerResizer(std::unique_ptr<ICornerResizerControl> resizer)
{
  // A second resizer is ignored while one is installed.
  if (mCornerResizer || !resizer) return;
  mCornerResizer = std::move(resizer);
  mCornerResizer->SetGraphics(this, kNoTag);
  // Installing a resizer switches the resize mode to scaling.
  SetResizeModeScale();
  mCornerResizer->OnSetUp();
  mCornerResizer->OnResize();
  mCornerResizer->OnScaleChanged();
}

void IGraphics::InstallTextEntry()
{
  if (mTextEntry) return;
  mTextEntry = std::make_unique<ITextEntryControl>();
  mTextEntry->SetGraphics(this, kNoTag);
}

void IGraphics::InstallPopupMenuControl(const ITextStyle& style, const IRect& bounds)
{
  // Made once on first use; later calls, including with another style or bounds, reuse the
  // existing menu.
  if (mPopupMenu) return;
  mPopupMenu = std::make_unique<IPopupMenuControl>(style, bounds);
  mPopupMenu->SetGraphics(this, kNoTag);
}

void IGraphics::SetTooltipsEnabled(bool enabled)
{
  if (enabled == mTooltipsEnabled) return;
  mTooltipsEnabled = enabled;
  RefreshTooltipWindow();
}

void IGraphics::RefreshTooltipWindow()
{
  HideTooltip();
  // Restarts the hover delay if the mouse is over a control, so the tooltip can show again; −1
  // marks the start time as unset.
  mHoverPending = mMouseOverControl != nullptr;
  mHoverStartMs = -1.0;
}

std::string IGraphics::ShownTooltip() const
{
  return mTooltip->IsShown() ? mTooltip->GetText() : std::string();
}

void IGraphics::HideTooltip()
{
  mTooltip->Hide();
}

void IGraphics::UpdateTooltip(double nowMs)
{
  constexpr double kTooltipDelayMs = 600.0;
  if (!mHoverPending) return;
  // The first tick after hovering only records the start, so the delay counts from that tick, not
  // from the mouse move.
  if (mHoverStartMs < 0.0)
  {
    mHoverStartMs = nowMs;
    return;
  }
  if (nowMs - mHoverStartMs < kTooltipDelayMs) return;
  // Cleared whether or not a tooltip shows: one attempt per hover.
  mHoverPending = false;
  // No tooltip while the mouse is captured or a modal overlay takes it.
  const bool busy = mCapture || ModalOverlayTakesMouse();
  if (mTooltipsEnabled && !busy && mMouseOverControl && !mMouseOverControl->GetTooltip().empty())
    mTooltip->Show(mMouseOverControl->GetTooltip(), mMouseX, mMouseY);
}

// Prompts, menus, dialogs -----------------------------------------------------------------------

void IGraphics::AskUserForValue(IControl& control, int valIdx, const IRect& bounds)
{
  const int vi = valIdx < 0 ? 0 : valIdx;
  const IParam* param = control.GetParam(vi);
  if (!param) return;
  // The value in real units, compared with each menu entry and shown in the text entry.
  const double current = param->FromNormalized(control.GetValue(vi));
  if (ParamIsList(param))
  {
    mPromptMenu.RemoveAllItems();
    // Step count plus one entries; e.g. min 0, step 1 and step count 2 give entries 0, 1 and 2.
    const int n = param->GetStepCount() + 1;
    for (int i = 0; i < n; ++i)
    {
      const double value = param->GetMin() + i * param->GetStep();
      // An entry is checked only on exact equality with the current value.
      mPromptMenu.AppendItem(param->GetDisplay(value).c_str(), value == current ? kItemChecked : 0);
    }
    OpenPopupMenu(control, mPromptMenu, bounds, vi);
  }
  else
  {
    CreateTextEntry(control, control.GetTextStyle(), bounds, param->GetDisplay(current).c_str(), vi);
  }
}

void IGraphics::CreateTextEntry(IControl& control, const ITextStyle& style, const IRect& bounds,
                                const char* text, int valIdx)
{
  InstallTextEntry();
  HideTooltip();
  mTextEntry->Begin(control, style, bounds, text, valIdx, control.GetTextEntryLength());
}

void IGraphics::OpenPopupMenu(IControl& control, IPopupMenu& menu, const IRect& bounds, int valIdx)
{
  InstallPopupMenuControl();
  HideTooltip();
  mPopupMenu->Open(control, menu, bounds, valIdx);
}

void IGraphics::ShowMessageDialog(const char* text, const char* caption, EMsgBoxType buttons,
                                  IMsgBoxCompletionHandlerFunc completion)
{
  HideTooltip();
  mMessageBox->Show(text, caption, buttons, std::move(completion));
}

IShellServices& IGraphics::Shell() const
{
  // Without injected shell services, the default desktop ones are used.
  return mShell ? *mShell : DesktopShellServices::Default();
}

bool IGraphics::OpenWebAddress(const char* address)
{
  const EOpenResult result = Shell().OpenWebAddress(address);
  // Only a missing opener gets a message; any result other than kOpened returns false.
  if (result == EOpenResult::kOpenerMissing)
    ShowMessageDialog("Nothing can be opened: xdg-open is not installed.\n"
                      "Install the package \"xdg-utils\", which provides it.",
                      "Missing program", kMB_OK);
  return result == EOpenResult::kOpened;
}

bool IGraphics::AskForFile(IString& fileName, IString& folder, EFileAction action, const char* ext,
                           IFileDialogCompletionHandlerFunc completion)
{
  // One dialog at a time: a second request returns false and starts nothing.
  if (mFileDialog) return false;
  mFileDialog = Shell().StartFileDialog(folder.Get(), action, ext);
  if (!mFileDialog)
  {
    ShowMessageDialog("No file dialog can be shown: neither zenity nor kdialog is installed.\n"
                      "Install the package \"zenity\" or \"kdialog\".",
                      "Missing program", kMB_OK);
    return false;
  }
  // The caller's strings are kept by address until PollFileDialog fills them, so they must outlive
  // the dialog.
  mDialogFileName = &fileName;
  mDialogFolder = &folder;
  mDialogCompletion = std::move(completion);
  return true;
}

void IGraphics::PollFileDialog()
{
  // Does nothing until Poll reports the dialog finished, having filled the name and folder.
  if (!mFileDialog || !mFileDialog->Poll(*mDialogFileName, *mDialogFolder)) return;
  mFileDialog.reset();
  // Cleared before the completion runs, so it can start a new dialog.
  mDialogFileName = mDialogFolder = nullptr;
  // The completion may start another dialog.
  const IFileDialogCompletionHandlerFunc completion = std::move(mDialogCompletion);
  mDialogCompletion = nullptr;
  if (completion) completion();
}

void IGraphics::UpdatePeers(IControl* caller, int paramIdx, double normalized)
{
  for (const auto& c : mControls)
  {
    // The caller already holds the value.
    if (c.get() == caller) continue;
    for (int vi = 0; vi < c->NVals(); ++vi)
      if (c->GetParamIdx(vi) == paramIdx) c->SetValueFromDelegate(normalized, vi);
  }
}

void IGraphics::SetValueFromUserWithGesture(IControl& control, double value, int valIdx)
{
  const int paramIdx = control.GetParamIdx(valIdx);
  // Begin and end are sent only for a bound value; an unbound value changes without telling the
  // host.
  if (paramIdx > kNoParameter) mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
  control.SetValueFromUser(value, valIdx);
  if (paramIdx > kNoParameter) mDelegate.EndInformHostOfParamChangeFromUI(paramIdx);
}

} // namespace iplug::igraphics
