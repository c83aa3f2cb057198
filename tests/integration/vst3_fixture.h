/*
 * A gtest base that loads the built bundle in SetUp and makes instances of its single class on a
 * host context each test supplies. SetUp stops the test when loading fails or the bundle offers
 * other than exactly one class.
 */
#pragma once

// Loads the built VST3 bundle through the project's host, as a Linux host does.

#include "vst3host/host_context.h"
#include "vst3host/instance.h"
#include "vst3host/module.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace ferrolun2::test
{

inline const char* BundlePath()
{
  // The path comes from a macro set at build time, so this header does not compile without it.
  return FERROLUN2_VST3_BUNDLE_PATH;
}

class Vst3Fixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string error;
    module = vst3host::Module::load(BundlePath(), error);
    ASSERT_TRUE(module) << error;
    ASSERT_EQ(module->classes().size(), 1u);
  }

  std::unique_ptr<vst3host::Instance> Create(vst3host::HostContext& host)
  {
    std::string error;
    auto instance = module->createInstance(0, host, error);
    // EXPECT rather than ASSERT, since ASSERT_* cannot be used in a function that returns a value;
    // callers check the returned pointer themselves.
    EXPECT_TRUE(instance) << error;
    return instance;
  }

  std::optional<vst3host::Module> module;
};

} // namespace ferrolun2::test
