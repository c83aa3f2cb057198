/*
 * Test helpers that build resources, read pixels back and record what the editor sends. Bitmaps
 * are drawn with cairo and encoded to PNG bytes in memory. Resource tables point into bytes the
 * helpers own. The logging delegate records gesture, send and change calls as text and still
 * forwards sends to the base delegate. The fixture opens a real editor whose layout step installs
 * the resource table and the test font.
 */
#include "graphics_test_support.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace gfxtest
{

std::vector<unsigned char> MakeFramesPNG(int w, int h, const std::vector<IColor>& frames, bool horizontal)
{
  const int n = int(frames.size());
  // Pixel size is twice the editor units. For example, 101 vertical 62 x 62 frames give a 124 x
  // 12524 surface.
  const int pw = 2 * w * (horizontal ? n : 1);
  const int ph = 2 * h * (horizontal ? 1 : n);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(s);
  for (int k = 0; k < n; ++k)
  {
    const IColor& c = frames[std::size_t(k)];
    cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
    if (horizontal)
      cairo_rectangle(cr, 2 * w * k, 0, 2 * w, ph);
    else
      cairo_rectangle(cr, 0, 2 * h * k, pw, 2 * h);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  std::vector<unsigned char> bytes;
  // cairo hands the PNG over in chunks. The callback appends each chunk to the vector passed as
  // the closure.
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int length)
      {
        auto* out = static_cast<std::vector<unsigned char>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  cairo_surface_destroy(s);
  return bytes;
}

std::vector<unsigned char> ReadFile(const char* path)
{
  std::ifstream in(path, std::ios::binary);
  // If the file cannot be opened, both iterators compare equal, so the result is empty.
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<unsigned char> TestFontBytes()
{
  // The font path comes from a build-time macro.
  return ReadFile(FERROLUN2_TEST_FONT);
}

void TestResources::Add(const std::string& name, std::vector<unsigned char> bytes)
{
  // The table handed out stays valid: entries never move.
  if (mEntries.size() == mEntries.capacity()) std::abort();
  // The deques keep element addresses on push_back, so the name and data pointers stored in the
  // entry stay valid as more resources are added.
  mNames.push_back(name);
  mBytes.push_back(std::move(bytes));
  mEntries.push_back({mNames.back().c_str(), mBytes.back().data(), mBytes.back().size()});
}

IColor PixelAtPixel(const IGraphics& g, int px, int py)
{
  cairo_surface_t* s = g.GetSurface();
  // Flushes pending drawing so the raw bytes match what has been drawn.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  // An ARGB32 pixel is one native 32-bit word with alpha in the top byte and premultiplied colour
  // below.
  const auto word = *reinterpret_cast<const std::uint32_t*>(data + py * stride + px * 4);
  const int a = int(word >> 24);
  auto un = [a](std::uint32_t v)
  { return a == 0 ? 0 : int((v * 255 + std::uint32_t(a) / 2) / std::uint32_t(a)); };
  return IColor(a, un((word >> 16) & 0xFF), un((word >> 8) & 0xFF), un(word & 0xFF));
}

IColor PixelAt(const IGraphics& g, float x, float y)
{
  const float s = g.GetTotalScale();
  // Converts editor units to surface pixels and truncates. At scale 2, the point (12, 34) reads
  // pixel (24, 68).
  return PixelAtPixel(g, int(x * s), int(y * s));
}

bool Near(const IColor& a, const IColor& b, int tolerance)
{
  // Each channel must fall within the tolerance on its own; differences are not summed.
  return std::abs(a.A - b.A) <= tolerance && std::abs(a.R - b.R) <= tolerance &&
         std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
}

TestDelegate::TestDelegate(int nParams) : IGEditorDelegate(nParams) {}

void TestDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  char text[64];
  std::snprintf(text, sizeof text, "send %d %.3f", paramIdx, normalizedValue);
  log.emplace_back(text);
  sentValues.push_back(normalizedValue);
  // Forwarding to the base delegate is what changes the parameter, so tests can read the new value
  // back.
  IGEditorDelegate::SendParameterValueFromUI(paramIdx, normalizedValue);
}

void TestDelegate::BeginInformHostOfParamChangeFromUI(int paramIdx)
{
  // Gesture begin and end are only logged here; nothing is forwarded.
  log.push_back("begin " + std::to_string(paramIdx));
}

void TestDelegate::EndInformHostOfParamChangeFromUI(int paramIdx)
{
  log.push_back("end " + std::to_string(paramIdx));
}

void TestDelegate::OnParamChange(int paramIdx, iplug::ParamSource source, int /*sampleOffset*/)
{
  // Only changes that come from the UI are logged. Values pushed from the plug-in side leave the
  // log empty.
  if (source == iplug::kSourceUI) log.push_back("change " + std::to_string(paramIdx));
}

GraphicsFixture::GraphicsFixture(int w, int h, float scale, int nParams) : delegate(nParams)
{
  // The font is added before the editor opens, because layout registers it as the default font.
  resources.Add("test-font.ttf", TestFontBytes());
  delegate.CreateGraphicsFunction = [this, w, h, scale] { return new IGraphics(delegate, w, h, 60, scale); };
  delegate.LayoutFunction = [this](IGraphics* g)
  {
    g->SetResources(resources.Table());
    g->RegisterFont(kDefaultFontID, "test-font.ttf");
  };
  // Opening runs the layout function, so after construction the context exists and has the
  // resource table.
  graphics = delegate.OpenEditor();
}

void GraphicsFixture::AddResource(const std::string& name, std::vector<unsigned char> bytes)
{
  resources.Add(name, std::move(bytes));
  // The table is handed over again because the context was given the earlier set of entries.
  graphics->SetResources(resources.Table());
}

bool GraphicsFixture::Frame(double ms)
{
  // The clock is cumulative, so Frame(20) followed by Frame(300) puts it at 320 ms.
  now += ms;
  return graphics->OnTimer(now);
}

} // namespace gfxtest
