// The object a host makes through the creation function the effect registered in its description:
// a Ferrolun2 of the AAX build, set up as the host will use it.
#include "aax/aax_effect_entry.h"
#include "aaxhost/collection.h"
#include "framework/core/channel_io.h"
#include "plugin/ferrolun2.h"

#include <gtest/gtest.h>

#include <memory>

namespace ferrolun2::test
{
namespace
{

struct DestroyEffect
{
  void operator()(AAX_CEffectParameters* p) const { p->Destroy(); }
};
using EffectPtr = std::unique_ptr<AAX_CEffectParameters, DestroyEffect>;

struct ExpectedParam
{
  const char* name;
  double defaultValue;
};

// Written out here rather than read from the plug-in's table, so that a change to either shows.
constexpr ExpectedParam kExpected[] = {
    {"GUI Scale", 1.0},
    {"Toggle Tooltips", 1.0},
    {"Out:Gain", 0.0},
    {"Power Off/On", 1.0},
    {"Link A/R Off/On", 0.0},
    {"Attack ms", 100.0},
    {"Release ms", 2000.0},
    {"Auto Release Off/On", 1.0},
    {"Target Level dB", -18.0},
    {"Output Gain dB", 0.0},
    {"VUMeter Mode", 0.0},
    {"Noise Level dB", -30.0},
    {"Link Min/Max Off/On", 1.0},
    {"Min Gain dB", -6.0},
    {"Max Gain dB", 6.0},
    {"Idle Gain dB", 0.0},
    {"PreDelay Off/On", 0.0},
    {"PreFilter Mode", 0.0},
    {"LowCut Hz", 300.0},
    {"HighCut Hz", 3400.0},
    {"Filter Focus Off/On", 0.0},
    {"Gain Automation Mode", 0.0},
    {"Side Chain Mode", 0.0},
    {"Online Update Check", 1.0},
};

// Describes the effects into a fresh collection, then calls the creation procedure the effect
// registered there, so the object is made as a host would make it.
class AaxRegisteredCreation : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(DescribeAaxEffects(&collection), AAX_SUCCESS);
    ASSERT_EQ(collection.description().effects.size(), 1u);
    const AAX_CreateEffectParametersProc create =
        collection.description().effects.front().description.createEffectParameters();
    ASSERT_NE(create, nullptr);
    // The object is owned from here on and released through Destroy.
    effect.reset(create());
    ASSERT_TRUE(effect);
  }

  Ferrolun2& Plugin() const
  {
    return static_cast<Ferrolun2&>(static_cast<iplug::AAX_CIPlugParameters&>(*effect));
  }

  // Declared before effect, so the effect object is destroyed before the collection.
  aaxhost::Collection collection;
  EffectPtr effect;
};

TEST_F(AaxRegisteredCreation, MakesAnAaxBuildOfTheEffectWithItsSideChainConfigurations)
{
  const Ferrolun2& plugin = Plugin();
  EXPECT_EQ(plugin.GetAPI(), iplug::kAPIAAX);
  EXPECT_EQ(plugin.GetPluginName(), "Ferrolun2");
  const std::vector<iplug::IOConfig> expected{{{1, 1}, {1}}, {{2, 1}, {2}}};
  EXPECT_EQ(plugin.IOConfigs(), expected);
  // Initialize identifies the host as 2.
  ASSERT_EQ(effect->Initialize(), AAX_SUCCESS);
  EXPECT_EQ(plugin.GetHost(), 2);
}

TEST_F(AaxRegisteredCreation, InitialisesTheTwentyFourParametersWithTheirNamesAndDefaults)
{
  const Ferrolun2& plugin = Plugin();
  ASSERT_EQ(effect->Initialize(), AAX_SUCCESS);
  // ASSERT on the count keeps every index below within kExpected.
  ASSERT_EQ(plugin.NParams(), static_cast<int>(std::size(kExpected)));
  for (int i = 0; i < plugin.NParams(); ++i)
  {
    const ExpectedParam& e = kExpected[i];
    const iplug::IParam* p = plugin.GetParam(i);
    ASSERT_NE(p, nullptr) << i;
    EXPECT_EQ(p->GetName(), e.name) << i;
    // After Initialize, the stored default, the current value and the mirror value must all equal
    // the listed default.
    EXPECT_DOUBLE_EQ(p->GetDefault(), e.defaultValue) << e.name;
    EXPECT_DOUBLE_EQ(p->Value(), e.defaultValue) << e.name;
    EXPECT_DOUBLE_EQ(plugin.MirrorValue(i), e.defaultValue) << e.name;
  }
}

} // namespace
} // namespace ferrolun2::test
