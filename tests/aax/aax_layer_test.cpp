// The framework's AAX layer: set-up record defaults, processing descriptions and stem formats.
#include "aaxhost/collection.h"
#include "collection_faults.h"
#include "framework/formats/aax/aax_ciplug_parameters.h"
#include "framework/formats/aax/aax_stem_format.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ferrolun2::test
{
namespace
{

using aaxhost::Node;
using aaxhost::ProcessingDescription;

/** Describes one set-up record into a host collection's fresh descriptor. */
struct Described
{
  // The collection is declared first, so it exists before the descriptor is taken from it. The
  // member order is therefore required.
  explicit Described(const AAXPlugSetupInfo& setup, aaxhost::CollectionFaults faults = {})
      : collection(std::move(faults)), descriptor(*collection.NewDescriptor())
  {
    result = iplug::AAX_CIPlugParameters::DescribeAlgorithm(descriptor, setup);
    // Processing is copied only when AddEffect succeeds, so an empty processing list means the
    // effect was never added.
    if (collection.AddEffect("test", &descriptor) == AAX_SUCCESS)
      processing = collection.description().effects.front().description.processing;
  }

  aaxhost::Collection collection;
  AAX_IEffectDescriptor& descriptor;
  AAX_Result result = AAX_SUCCESS;
  std::vector<ProcessingDescription> processing;
};

// A default record gives mono in and out, zero identifiers, latency 0, property 60 set to 1 and no
// nodes at all.
TEST(AaxSetupInfo, DefaultsDescribeMonoWithoutCodesNodesOrLatency)
{
  const Described d{AAXPlugSetupInfo()};
  ASSERT_EQ(d.result, AAX_SUCCESS);
  ASSERT_EQ(d.processing.size(), 1u);
  const ProcessingDescription& p = d.processing.front();
  EXPECT_EQ(p.property(AAX_eProperty_InputStemFormat), AAX_eStemFormat_Mono);
  EXPECT_EQ(p.property(AAX_eProperty_OutputStemFormat), AAX_eStemFormat_Mono);
  for (const AAX_EProperty id : {AAX_eProperty_ManufacturerID, AAX_eProperty_ProductID,
                                 AAX_eProperty_PlugInID_Native, AAX_eProperty_PlugInID_AudioSuite})
    EXPECT_EQ(p.property(id), 0) << id;
  EXPECT_EQ(p.property(AAX_eProperty_LatencyContribution), 0);
  EXPECT_EQ(p.property(AAX_eProperty_Flag60), 1);
  // EXPECT_FALSE accepts an absent hybrid property as well as a zero one.
  EXPECT_FALSE(p.property(AAX_eProperty_HybridInputStemFormat));
  EXPECT_FALSE(p.property(AAX_eProperty_HybridOutputStemFormat));
  EXPECT_TRUE(p.nodes.empty());
}

// Every field of the record is set, so each one must show up in the description.
TEST(AaxSetupInfo, EveryRequestBecomesANodeOrProperty)
{
  AAXPlugSetupInfo setup;
  setup.mInputStemFormat = AAX_eStemFormat_5_1;
  setup.mOutputStemFormat = AAX_eStemFormat_Stereo;
  setup.mHybridInputStemFormat = AAX_eStemFormat_Quad;
  setup.mHybridOutputStemFormat = AAX_eStemFormat_LCR;
  setup.mWantsSideChain = true;
  setup.mNeedsGlobalMIDI = true;
  setup.mGlobalMIDINodeName = "global";
  setup.mGlobalMIDIEventMask = 0xFF;
  setup.mNeedsInputMIDI = true;
  setup.mInputMIDINodeName = "in";
  setup.mInputMIDIChannelMask = 3;
  // One additional input MIDI node produces a second MIDIIn with the same name and mask.
  setup.mNumAdditionalInputMIDINodes = 1;
  setup.mNeedsOutputMIDI = true;
  setup.mOutputMIDINodeName = "out";
  setup.mOutputMIDIChannelMask = 5;
  setup.mNeedsTransport = true;
  setup.mAuxOutputStems = {{"aux", AAX_eStemFormat_Stereo}};
  setup.mMeterIDs = {7, 9};
  setup.mLatency = 480;
  setup.mFlag60 = false;

  const Described d{setup};
  ASSERT_EQ(d.result, AAX_SUCCESS);
  ASSERT_EQ(d.processing.size(), 1u);
  const ProcessingDescription& p = d.processing.front();
  EXPECT_EQ(p.property(AAX_eProperty_InputStemFormat), AAX_eStemFormat_5_1);
  EXPECT_EQ(p.property(AAX_eProperty_OutputStemFormat), AAX_eStemFormat_Stereo);
  EXPECT_EQ(p.property(AAX_eProperty_HybridInputStemFormat), AAX_eStemFormat_Quad);
  EXPECT_EQ(p.property(AAX_eProperty_HybridOutputStemFormat), AAX_eStemFormat_LCR);
  // The latency of 480 appears as property 56, and mFlag60 = false appears as property 60 equal to
  // 0.
  EXPECT_EQ(p.property(AAX_EProperty(56)), 480);
  EXPECT_EQ(p.property(AAX_EProperty(60)), 0);

  // Comparing tuples of type, name and value checks the nodes' order as well as their content.
  const auto summary = [](const Node& n) { return std::make_tuple(n.type, n.name, n.value); };
  std::vector<std::tuple<AAX_ENode, std::string, std::uint32_t>> nodes;
  for (const Node& n : p.nodes) nodes.push_back(summary(n));
  // The order is side-chain, global MIDI, MIDI inputs, MIDI output, transport, aux stems, then
  // meters. An aux node's value is its stem format. A meter node has an empty name and its ID as
  // the value.
  const std::vector<std::tuple<AAX_ENode, std::string, std::uint32_t>> expected{
      {AAX_eNode_SideChainIn, "", 0},
      {AAX_eNode_GlobalMIDI, "global", 0xFF},
      {AAX_eNode_MIDIIn, "in", 3},
      {AAX_eNode_MIDIIn, "in", 3},
      {AAX_eNode_MIDIOut, "out", 5},
      {AAX_eNode_Transport, "Transport", 0},
      {AAX_eNode_AuxOutputStem, "aux", std::uint32_t(AAX_eStemFormat_Stereo)},
      {AAX_eNode_Meter, "", 7},
      {AAX_eNode_Meter, "", 9},
  };
  EXPECT_EQ(nodes, expected);
}

// AddProperty fails with 0x10 and AddProcessingDescriptor with 0x01, and the returned result 0x11
// carries both.
TEST(AaxSetupInfo, DescribeAlgorithmMakesEveryCallAndCombinesTheirResults)
{
  const Described d{AAXPlugSetupInfo(),
                    FailingCalls({{"AddProperty", 0x10}, {"AddProcessingDescriptor", 0x01}})};
  EXPECT_EQ(d.result, 0x11);
  const auto& calls = d.collection.calls();
  // All 8 property calls of a default record are still made even though property calls fail, so a
  // failure does not cut the description short.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "AddProperty"), 8);
}

// When the host gives no processing descriptor, the result is AAX_ERROR_NULL_OBJECT and no
// processing is recorded.
TEST(AaxSetupInfo, NoProcessingDescriptionFromTheHost)
{
  const Described d{AAXPlugSetupInfo(), NoProcessingDescriptor()};
  EXPECT_EQ(d.result, AAX_ERROR_NULL_OBJECT);
  EXPECT_TRUE(d.processing.empty());
}

class AaxStemFormat : public ::testing::TestWithParam<int>
{
};

TEST_P(AaxStemFormat, HasAsManyChannelsAsAsked)
{
  const AAX_EStemFormat format = iplug::GetStemFormatForChannels(GetParam());
  EXPECT_NE(format, AAX_eStemFormat_None);
  EXPECT_EQ(AAX_StemFormatChannelCount(format), GetParam());
}

// Range(1, 9) yields the counts 1 through 8.
INSTANTIATE_TEST_SUITE_P(OneToEight, AaxStemFormat, ::testing::Range(1, 9));

TEST(AaxStemFormatOutside, OtherCountsHaveNone)
{
  // Counts outside 1 to 8 give no stem format. One and two channels must give mono and stereo
  // specifically.
  for (const int n : {-1, 0, 9, 64}) EXPECT_EQ(iplug::GetStemFormatForChannels(n), AAX_eStemFormat_None) << n;
  EXPECT_EQ(iplug::GetStemFormatForChannels(1), AAX_eStemFormat_Mono);
  EXPECT_EQ(iplug::GetStemFormatForChannels(2), AAX_eStemFormat_Stereo);
}

} // namespace
} // namespace ferrolun2::test
