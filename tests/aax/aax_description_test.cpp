// What an AAX host learns of the library when it registers it.
#include "aax_registration.h"

#include <algorithm>
#include <iterator>
#include <ostream>

namespace ferrolun2::test
{
namespace
{

using aaxhost::ProcessingDescription;

class AaxDescription : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(reg.module);
    ASSERT_EQ(reg.result, AAX_SUCCESS);
    ASSERT_EQ(reg.description().effects.size(), 1u);
  }
  const aaxhost::Effect& effect() const { return reg.description().effects.front(); }

  Registration reg;
};

TEST_F(AaxDescription, HandsTheHostTheCompleteCollectionAndReportsNothing)
{
  // The definition the library hands back is the collection object the host offered.
  EXPECT_EQ(reg.definition, static_cast<AAX_IPluginDefinition*>(&reg.collection));
  // Registering reports no assertion failures and no traces to the host.
  EXPECT_TRUE(reg.host.assertFailures().empty());
  EXPECT_TRUE(reg.host.traces().empty());
  // Exactly one effect descriptor is made.
  EXPECT_EQ(reg.collection.descriptorsMade(), 1);
}

TEST_F(AaxDescription, OneDynamicsEffectUnderItsIdentifierWithOneNameThatIsAlsoThePackageName)
{
  EXPECT_EQ(effect().id, "com.Korvel.aax.Ferrolun2");
  EXPECT_EQ(effect().description.names, std::vector<std::string>{"Ferrolun2"});
  EXPECT_EQ(reg.description().packageNames, std::vector<std::string>{"Ferrolun2"});
  EXPECT_EQ(effect().description.categories, std::vector<std::uint32_t>{2});
}

TEST_F(AaxDescription, MakerAndPackageVersionTwoZeroNineteen)
{
  EXPECT_EQ(reg.description().manufacturerName, "Korvel");
  EXPECT_EQ(reg.description().packageVersion, 0x00020013u);
}

struct ProcessingCase
{
  AAX_EStemFormat stem;
  std::uint32_t nativeType;
  std::uint32_t audioSuiteType;
};

// gtest uses this to label each case by its channel count.
void PrintTo(const ProcessingCase& c, std::ostream* os)
{
  *os << AAX_StemFormatChannelCount(c.stem) << " channels";
}

// Only the side-chain configurations are described, in the order of the channel-I/O text
// "1.1-1 2.1-2": mono, then stereo.
constexpr ProcessingCase kProcessing[] = {
    {AAX_eStemFormat_Mono, Code("IEF1"), Code("IEA1")},
    {AAX_eStemFormat_Stereo, Code("IEF2"), Code("IEA2")},
};

TEST_F(AaxDescription, DescribesTheTwoSideChainConfigurationsInTextOrder)
{
  const auto& processing = effect().description.processing;
  // ASSERT so the indexed loop cannot read past the end of kProcessing.
  ASSERT_EQ(processing.size(), std::size(kProcessing));
  for (size_t i = 0; i < processing.size(); ++i)
  {
    // Each failure is labelled with the case's channel count.
    SCOPED_TRACE(testing::PrintToString(kProcessing[i]));
    const ProcessingDescription& p = processing[i];
    EXPECT_EQ(p.property(AAX_eProperty_InputStemFormat), kProcessing[i].stem);
    EXPECT_EQ(p.property(AAX_eProperty_OutputStemFormat), kProcessing[i].stem);
    EXPECT_EQ(p.property(AAX_eProperty_PlugInID_Native), std::int32_t(kProcessing[i].nativeType));
    EXPECT_EQ(p.property(AAX_eProperty_PlugInID_AudioSuite), std::int32_t(kProcessing[i].audioSuiteType));
    EXPECT_EQ(p.property(AAX_eProperty_ManufacturerID), std::int32_t(Code("KRVL")));
    EXPECT_EQ(p.property(AAX_eProperty_ProductID), std::int32_t(Code("KV58")));
    // Each configuration carries exactly one side-chain input node.
    EXPECT_EQ(p.nodesOf(AAX_eNode_SideChainIn).size(), 1u);
  }
}

TEST_F(AaxDescription, AsksForTheTransportButNoMidiMetersOrExtraStreams)
{
  for (const ProcessingDescription& p : effect().description.processing)
  {
    const auto transport = p.nodesOf(AAX_eNode_Transport);
    ASSERT_EQ(transport.size(), 1u);
    EXPECT_EQ(transport.front().name, "Transport");
    for (const AAX_ENode absent : {AAX_eNode_MIDIIn, AAX_eNode_MIDIOut, AAX_eNode_GlobalMIDI, AAX_eNode_Meter,
                                   AAX_eNode_AuxOutputStem})
      EXPECT_TRUE(p.nodesOf(absent).empty()) << absent;
    // A total of two shows that no node exists beyond the side-chain and the transport.
    EXPECT_EQ(p.nodes.size(), 2u); // side-chain and transport
    EXPECT_FALSE(p.property(AAX_eProperty_HybridInputStemFormat));
    EXPECT_FALSE(p.property(AAX_eProperty_HybridOutputStemFormat));
  }
}

// The layer tests show property 56 carrying the set-up record's latency and property 60 its
// mFlag60. Here they must be 0 and 1.
TEST_F(AaxDescription, NoLatencyAsProperty56AndFlag60On)
{
  for (const ProcessingDescription& p : effect().description.processing)
  {
    EXPECT_EQ(p.property(AAX_EProperty(56)), 0);
    EXPECT_EQ(p.property(AAX_EProperty(60)), 1);
  }
}

TEST_F(AaxDescription, CreationFunctionsOfTheEffectParametersThenOfTheGui)
{
  const auto& functions = effect().description.creationFunctions;
  ASSERT_EQ(functions.size(), 2u);
  EXPECT_EQ(functions[0].kind, AAX_eProcPtrID_Create_EffectParameters);
  EXPECT_EQ(functions[1].kind, AAX_eProcPtrID_Create_EffectGUI);
  EXPECT_NE(functions[0].proc, nullptr);
  EXPECT_NE(functions[1].proc, nullptr);
  // The two creation functions must be distinct, non-null procedures.
  EXPECT_NE(functions[0].proc, functions[1].proc);
}

TEST_F(AaxDescription, AddsTheEffectOnlyAfterDescribingItAndSetsMakerAndVersionLast)
{
  const auto& calls = reg.collection.calls();
  // at gives the index of a name's first call, or calls.size() when the name is absent. lastAt
  // gives the index of its last call, or -1 when absent.
  const auto at = [&](const char* name)
  { return std::find(calls.begin(), calls.end(), name) - calls.begin(); };
  const auto lastAt = [&](const char* name)
  { return calls.rend() - std::find(calls.rbegin(), calls.rend(), name) - 1; };
  // The descriptor is made before any other call.
  EXPECT_EQ(at("NewDescriptor"), 0);
  EXPECT_LT(lastAt("AddProcessingDescriptor"), at("AddEffect"));
  EXPECT_LT(lastAt("AddProcPtr"), at("AddEffect"));
  EXPECT_LT(at("AddEffect"), at("SetManufacturerName"));
  EXPECT_LT(at("SetManufacturerName"), at("SetPackageVersion"));
  // Handing back the definition is the collection's final call.
  EXPECT_EQ(calls.back(), "GetPluginDefinition");
}

// A second registration must make the same calls in the same order as the first, so registering
// leaves no state that changes the next one.
TEST(AaxRegistration, KeepsNothingBetweenRegistrations)
{
  const Registration first;
  const Registration second;
  ASSERT_EQ(second.result, AAX_SUCCESS);
  EXPECT_EQ(second.collection.calls(), first.collection.calls());
  EXPECT_EQ(second.description().effects.size(), 1u);
  EXPECT_EQ(second.description().packageNames, first.description().packageNames);
}

} // namespace
} // namespace ferrolun2::test
