#pragma once

// A plug-in object made directly, without a host, for tests of its own logic.

#include "plugin/ferrolun2.h"

#include "framework/graphics/igraphics.h"

#include <memory>
#include <vector>

namespace ferrolun2::test
{

/** Deletes a plug-in object the way its last reference would. */
struct PluginDeleter
{
  void operator()(Ferrolun2* p) const { p->release(); }
};
using PluginPtr = std::unique_ptr<Ferrolun2, PluginDeleter>;

inline PluginPtr MakePlugin()
{
  return PluginPtr(CreatePluginInstance(iplug::InstanceInfo{}));
}

/**
 * Opens an editor on an off-screen graphics context with nothing laid out, for the behaviour that
 * depends on an open editor alone.
 */
inline void OpenBareEditor(Ferrolun2& plugin)
{
  plugin.CreateGraphicsFunction = [&plugin]
  { return new iplug::igraphics::IGraphics(plugin, 626, 504, 60, 1.f); };
  plugin.LayoutFunction = nullptr;
  plugin.OpenEditor();
}

/** Channel buffers of one block: four inputs, two outputs. */
struct Block
{
  explicit Block(int frames)
      : in(4, std::vector<double>(size_t(frames))), out(2, std::vector<double>(size_t(frames)))
  {
    for (auto& c : in) inPtrs.push_back(c.data());
    for (auto& c : out) outPtrs.push_back(c.data());
  }
  std::vector<std::vector<double>> in;
  std::vector<std::vector<double>> out;
  std::vector<double*> inPtrs;
  std::vector<double*> outPtrs;
};

} // namespace ferrolun2::test
