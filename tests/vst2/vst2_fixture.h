#pragma once

// Loads the built VST2 library through the project's host, as a Linux host does.

#include "vst2host/effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ferrolun2::test
{

inline const char* Vst2LibraryPath()
{
  return FERROLUN2_VST2_LIBRARY_PATH;
}

class Vst2Fixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string error;
    library = vst2host::Library::open(Vst2LibraryPath(), error);
    ASSERT_TRUE(library) << error;
  }

  /** A new effect from the library's entry (VSTPluginMain unless another is named); not opened. */
  std::unique_ptr<vst2host::Effect> Create(vst2host::Host& host, const char* entry = "VSTPluginMain")
  {
    std::string error;
    auto effect = vst2host::Effect::create(library, library->entry(entry), host, error);
    EXPECT_TRUE(effect) << error;
    return effect;
  }

  std::shared_ptr<vst2host::Library> library;
};

/** Moves every parameter far from its value, so that a restored state shows. */
inline void MoveEveryParameter(vst2host::Effect& effect)
{
  for (int32_t i = 0; i < effect.parameterCount(); ++i)
    effect.setParameter(i, effect.getParameter(i) < 0.5f ? 0.9f : 0.1f);
}

} // namespace ferrolun2::test
