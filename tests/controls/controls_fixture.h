#pragma once

#include "graphics_test_support.h"

#include <gtest/gtest.h>

namespace kvtest
{

using namespace iplug::igraphics;
using gfxtest::IColor;

/** Parameters of a small plug-in, shaped like the editor's. */
enum TestParam
{
  kAttack = 0, // 1..5000 ms, step 1, power curve 2, default 100
  kPower,      // list "Off", "On", default 1
  kMode,       // list "Off", "Write", "Read", default 0
  kTarget,     // -72..0 db, step 0.1, default -18
  kMinGain,    // -24..24 db, default -6
  kMaxGain,    // -24..24 db, default 6
  kSteps,      // 0..10, step 0.5, stepped, default 5
  kFilter,     // list of 10
  kNumTestParams
};

/** Frame k (1-based) of a test bitmap has the colour (255, 2k, 40, 255 - 2k): its red tells it. */
std::vector<IColor> NumberedFrames(int n);
/** The frame whose colour is at the editor point, 0 when none is. */
int FrameAt(const IGraphics& g, float x, float y);

/** An editor on a delegate with the test parameters, the test font and numbered test bitmaps. */
class ControlsFixture : public ::testing::Test
{
protected:
  ControlsFixture();

  IBitmapHandle Bitmap(const char* name, int frames) { return f.graphics->LoadBitmapResource(name, frames); }
  template <typename T>
  T* Add(std::unique_ptr<T> control)
  {
    T* c = control.get();
    f.graphics->AddControl(std::move(control));
    f.delegate.PushParamValueToEditor(
        c->GetParamIdx(),
        f.delegate.GetParam(c->GetParamIdx()) ? f.delegate.GetParam(c->GetParamIdx())->Value() : 0.0, false);
    return c;
  }
  iplug::IParam& Param(int i) { return *f.delegate.GetParam(i); }
  void Click(float x, float y, IMouseModifiers mod = {true})
  {
    f.graphics->OnMouseDown(x, y, mod);
    f.graphics->OnMouseUp(x, y, mod);
  }
  void Drag(float x, float y, float dy, IMouseModifiers mod = {true}, int steps = 1)
  {
    f.graphics->OnMouseDown(x, y, mod);
    for (int i = 0; i < steps; ++i)
      f.graphics->OnMouseDrag(x, y + dy * float(i + 1) / float(steps), 0.f, dy / float(steps), mod);
    f.graphics->OnMouseUp(x, y + dy, mod);
  }
  std::vector<std::string>& Log() { return f.delegate.log; }

  gfxtest::GraphicsFixture f{626, 504, 1.f, kNumTestParams};
};

/** A window that records what the editor asks of it. */
class RecordingWindow : public IGraphicsWindow
{
public:
  void EditorResized(int w, int h) override { sizes.emplace_back(w, h); }
  void HideMouseCursor(bool hide, bool) override { cursor.push_back(hide ? "hide" : "show"); }
  void SetMouseCursor(ECursor) override {}
  std::vector<std::pair<int, int>> sizes;
  std::vector<std::string> cursor;
};

} // namespace kvtest
