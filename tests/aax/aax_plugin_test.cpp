// The plug-in object the AAX creation function makes, looked at from inside the library.
#include "aax/aax_effect_entry.h"
#include "framework/core/channel_io.h"
#include "plugin/ferrolun2.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace ferrolun2::test
{
namespace
{

// Effect objects are released through Destroy, not delete.
struct DestroyEffect
{
  void operator()(AAX_CEffectParameters* p) const { p->Destroy(); }
};
using EffectPtr = std::unique_ptr<AAX_CEffectParameters, DestroyEffect>;

// The pointer names the AAX_CEffectParameters part, so the casts pass through AAX_CIPlugParameters
// to reach Ferrolun2.
Ferrolun2& PluginOf(AAX_CEffectParameters* effect)
{
  return static_cast<Ferrolun2&>(static_cast<iplug::AAX_CIPlugParameters&>(*effect));
}

class AaxPlugin : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(effect); }

  EffectPtr effect{CreateAaxEffectParameters()};
};

TEST_F(AaxPlugin, TheCreationFunctionGivesTheEffectParametersPartNotTheObjectsStart)
{
  const Ferrolun2& plugin = PluginOf(effect.get());
  EXPECT_NE(static_cast<const void*>(effect.get()), static_cast<const void*>(&plugin));
  // The effect part does not sit at the start of the plug-in object, yet it is exactly the
  // plug-in's AAX_CEffectParameters base.
  EXPECT_EQ(static_cast<const AAX_CEffectParameters*>(&plugin), effect.get());
}

TEST_F(AaxPlugin, IsAnAaxBuildWithTheMonoAndStereoSideChainConfigurations)
{
  const Ferrolun2& plugin = PluginOf(effect.get());
  EXPECT_EQ(plugin.GetAPI(), iplug::kAPIAAX);
  EXPECT_STREQ(plugin.GetApiName(), "AAX");
  // Mono with a mono side-chain to mono; stereo with a mono side-chain to stereo.
  const std::vector<iplug::IOConfig> expected{{{1, 1}, {1}}, {{2, 1}, {2}}};
  EXPECT_EQ(plugin.IOConfigs(), expected);
  // Taken from the larger configuration: 2 main inputs plus 1 side-chain make 3 in, with 2 out.
  EXPECT_EQ(plugin.MaxNChannels(0), 3);
  EXPECT_EQ(plugin.MaxNChannels(1), 2);
  EXPECT_EQ(plugin.NParams(), 24);
  EXPECT_EQ(plugin.GetPluginName(), "Ferrolun2");
  EXPECT_EQ(plugin.GetPluginVersion(), 0x00020013);
}

TEST_F(AaxPlugin, EffectInitialisationIdentifiesTheHostAsProTools)
{
  const Ferrolun2& plugin = PluginOf(effect.get());
  // -1 until Initialize identifies the host. Afterwards it is 2, named "ProTools".
  EXPECT_EQ(plugin.GetHost(), -1);
  ASSERT_EQ(effect->Initialize(), AAX_SUCCESS);
  EXPECT_EQ(plugin.GetHost(), 2);
  EXPECT_EQ(plugin.GetHostName(), "ProTools");
  // A second initialisation changes nothing.
  ASSERT_EQ(effect->Initialize(), AAX_SUCCESS);
  EXPECT_EQ(plugin.GetHost(), 2);
}

TEST_F(AaxPlugin, EachCreationMakesItsOwnObject)
{
  const EffectPtr other{CreateAaxEffectParameters()};
  ASSERT_TRUE(other);
  EXPECT_NE(&PluginOf(other.get()), &PluginOf(effect.get()));
  // Each object has its own mRider, not one shared between objects.
  EXPECT_NE(&PluginOf(other.get()).mRider, &PluginOf(effect.get()).mRider);
}

TEST(AaxDescribe, NoCollectionIsNoDescriptor)
{
  EXPECT_EQ(DescribeAaxEffects(nullptr), AAX_ERROR_NULL_OBJECT);
}

struct NamesCase
{
  const char* text;
  std::vector<std::string_view> expected;
};

void PrintTo(const NamesCase& c, std::ostream* os)
{
  *os << '"';
  // Newlines are printed as \n so each case's label stays on one line.
  for (const char* t = c.text; *t; ++t) *os << (*t == '\n' ? std::string("\\n") : std::string(1, *t));
  *os << '"';
}

class AaxEffectNames : public ::testing::TestWithParam<NamesCase>
{
};

TEST_P(AaxEffectNames, SegmentsUpToTheFirstEmptyOne)
{
  EXPECT_EQ(EffectNameSegments(GetParam().text), GetParam().expected);
}

// Text splits at each '\n'. A trailing newline adds nothing, and an empty segment ends the list,
// so "A\n\nB" gives only "A". A leading newline or empty text gives no names.
INSTANTIATE_TEST_SUITE_P(Texts, AaxEffectNames,
                         ::testing::Values(NamesCase{"Ferrolun2", {"Ferrolun2"}},
                                           NamesCase{"Ferrolun2\nFL2", {"Ferrolun2", "FL2"}},
                                           NamesCase{"Ferrolun2\n", {"Ferrolun2"}},
                                           NamesCase{"A\n\nB", {"A"}}, NamesCase{"\nA", {}},
                                           NamesCase{"", {}}));

} // namespace
} // namespace ferrolun2::test
