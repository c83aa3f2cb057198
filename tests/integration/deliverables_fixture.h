#pragma once

// Both built deliverables, loaded as hosts load them, and instances of each as Ardour makes them.

#include "host_audio/preset_file.h"
#include "vst2host/effect.h"
#include "vst3host/host_context.h"
#include "vst3host/instance.h"
#include "vst3host/module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ferrolun2::test
{

using Bytes = std::vector<std::uint8_t>;

/** The plug-in's data folder in the test's own data home. */
inline std::filesystem::path DataFolder()
{
  return std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Ferrolun2";
}

/** A preset file's text wrapped into a state, as the project's VST3 host hands `--preset` over. */
inline Bytes AsState(const std::string& text)
{
  return host_audio::presetFileAsState(Bytes(text.begin(), text.end()));
}

class Deliverables : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string error;
    vst3 = vst3host::Module::load(FERROLUN2_VST3_BUNDLE_PATH, error);
    ASSERT_TRUE(vst3) << error;
    vst2 = vst2host::Library::open(FERROLUN2_VST2_LIBRARY_PATH, error);
    ASSERT_TRUE(vst2) << error;
  }
  /** What a test left in the data folder would change the next test's instances. */
  void TearDown() override
  {
    for (const char* file : {"plugin.ini", "VST3/default.kvp", "VST2/default.kvp"})
      std::filesystem::remove(DataFolder() / file);
  }

  std::unique_ptr<vst3host::Instance> Vst3Instance()
  {
    std::string error;
    auto instance = vst3->createInstance(0, vst3Host, error);
    EXPECT_TRUE(instance) << error;
    return instance;
  }
  /** An opened effect. */
  std::unique_ptr<vst2host::Effect> Vst2Effect()
  {
    std::string error;
    auto effect = vst2host::Effect::create(vst2, vst2->entry("VSTPluginMain"), vst2Host, error);
    EXPECT_TRUE(effect) << error;
    if (effect) effect->open();
    return effect;
  }
  static Bytes StateOf(vst3host::Instance& instance)
  {
    Bytes state;
    EXPECT_EQ(instance.getState(state), Steinberg::kResultOk);
    return state;
  }

  vst3host::HostContext vst3Host{"Ardour"};
  vst2host::Host vst2Host{"Ardour"};
  std::optional<vst3host::Module> vst3;
  std::shared_ptr<vst2host::Library> vst2;
};

} // namespace ferrolun2::test
