#pragma once

#include "framework/core/iparam.h"
#include "framework/graphics/ig_editor_delegate.h"
#include "framework/graphics/igraphics.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace gfxtest
{

using namespace iplug::igraphics;

/** A PNG at double resolution: frames of w x h editor units, each filled with its colour, stacked
    vertically (or side by side). */
std::vector<unsigned char> MakeFramesPNG(int w, int h, const std::vector<IColor>& frames,
                                         bool horizontal = false);

/** Bytes of a file; empty when it cannot be read. */
std::vector<unsigned char> ReadFile(const char* path);

/** The font the tests draw text with (a free font installed on the machine). */
std::vector<unsigned char> TestFontBytes();

/** A small resource table whose bytes the test owns. */
class TestResources
{
public:
  TestResources() { mEntries.reserve(64); }
  void Add(const std::string& name, std::vector<unsigned char> bytes);
  iplug::ResourceTable Table() const { return mEntries; }
  /** The bytes of the resource added at that position, to change in place (never to resize). */
  std::vector<unsigned char>& Bytes(std::size_t index) { return mBytes[index]; }

private:
  std::deque<std::string> mNames;
  std::deque<std::vector<unsigned char>> mBytes;
  std::vector<iplug::EmbeddedResource> mEntries;
};

/** The colour of the surface pixel at the editor-unit point (x, y), with alpha undone. */
IColor PixelAt(const IGraphics& g, float x, float y);
IColor PixelAtPixel(const IGraphics& g, int px, int py);
bool Near(const IColor& a, const IColor& b, int tolerance = 2);

/** An editor delegate that logs what controls send it: "begin 2", "send 2 0.500", "end 2",
    "change 26" (commands and parameter changes from the editor). */
class TestDelegate : public IGEditorDelegate
{
public:
  explicit TestDelegate(int nParams = 4);

  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override;
  void EndInformHostOfParamChangeFromUI(int paramIdx) override;
  void OnParamChange(int paramIdx, iplug::ParamSource source, int sampleOffset) override;
  void OnEditorOpened() override { ++opened; }
  void OnEditorClosed() override { ++closed; }

  std::vector<std::string> log;
  std::vector<double> sentValues;
  int opened = 0;
  int closed = 0;
};

/** A control that fills its rectangle with a colour and counts what reaches it. */
class ProbeControl : public IControl
{
public:
  ProbeControl(const IRect& r, IColor color, int paramIdx = kNoParameter)
      : IControl(r, paramIdx), mColor(color)
  {
  }
  void Draw(IGraphics& g) override
  {
    ++draws;
    g.FillRectangle(mColor, GetRect(), &GetBlend());
  }
  void OnMouseDown(float x, float y, const IMouseModifiers& mod) override
  {
    events.push_back("down");
    IControl::OnMouseDown(x, y, mod);
  }
  void OnMouseUp(float, float, const IMouseModifiers&) override { events.push_back("up"); }
  void OnMouseDrag(float, float, float, float dY, const IMouseModifiers&) override
  {
    events.push_back("drag");
    dragDY += dY;
  }
  void OnMouseDoubleClick(float x, float y, const IMouseModifiers& mod) override
  {
    events.push_back("dbl");
    IControl::OnMouseDoubleClick(x, y, mod);
  }
  void OnMouseWheel(float, float, const IMouseModifiers&, float d) override
  {
    events.push_back("wheel");
    wheel += d;
  }
  void OnMouseOver(float x, float y, const IMouseModifiers& mod) override
  {
    if (!GetMouseIsOver()) events.push_back("over");
    IControl::OnMouseOver(x, y, mod);
  }
  void OnMouseOut() override
  {
    events.push_back("out");
    IControl::OnMouseOut();
  }
  void OnResize() override { ++resizes; }
  void OnScaleChanged() override { ++scaleChanges; }

  IColor mColor;
  int draws = 0;
  int resizes = 0;
  int scaleChanges = 0;
  float dragDY = 0.f;
  float wheel = 0.f;
  std::vector<std::string> events;
};

/** An editor opened on a test delegate, with the test font registered as the default font. */
struct GraphicsFixture
{
  explicit GraphicsFixture(int w = 200, int h = 100, float scale = 1.f, int nParams = 4);
  ~GraphicsFixture() { delegate.CloseEditor(); }

  /** Adds a resource and hands the table to the context again. */
  void AddResource(const std::string& name, std::vector<unsigned char> bytes);
  /** Advances the clock past a frame and redraws what changed; true when something was painted. */
  bool Frame(double ms = 20.0);

  TestResources resources;
  TestDelegate delegate;
  IGraphics* graphics = nullptr;
  double now = 0.0;
};

} // namespace gfxtest
