/*
 * Fills one AAX processing description from a set-up record. Properties for the stem formats and
 * identifiers come first, then the host nodes the record asks for, then latency and flag 60. The
 * filled description is then handed to the effect.
 */
#include "framework/formats/aax/aax_ciplug_parameters.h"

#include <cstdint>

namespace iplug
{

namespace
{

constexpr const char* kTransportNodeName = "Transport";

// Keeps the bits of the unsigned code; codes above 0x7FFFFFFF become negative property values.
std::int32_t PropertyValue(std::uint32_t code)
{
  return static_cast<std::int32_t>(code);
}

} // namespace

AAX_Result AAX_CIPlugParameters::DescribeAlgorithm(AAX_IEffectDescriptor& effect,
                                                   const AAXPlugSetupInfo& setup)
{
  AAX_IProcessingDescriptor* processing = effect.NewProcessingDescriptor();
  if (!processing) return AAX_ERROR_NULL_OBJECT;

  AAX_Result err = AAX_SUCCESS;
  // Results are ORed, so later calls still run after a failure; a nonzero err no longer names a
  // single error code.
  const auto property = [&](AAX_EProperty id, std::int32_t value)
  { err |= processing->AddProperty(id, value); };
  const auto node = [&](AAX_ENode id, const std::string& name, std::uint32_t value)
  { err |= processing->AddNode(id, name.c_str(), value); };

  property(AAX_eProperty_InputStemFormat, setup.mInputStemFormat);
  property(AAX_eProperty_OutputStemFormat, setup.mOutputStemFormat);
  // Hybrid stem properties are added only when the record sets a format.
  if (setup.mHybridInputStemFormat != AAX_eStemFormat_None)
    property(AAX_eProperty_HybridInputStemFormat, setup.mHybridInputStemFormat);
  if (setup.mHybridOutputStemFormat != AAX_eStemFormat_None)
    property(AAX_eProperty_HybridOutputStemFormat, setup.mHybridOutputStemFormat);
  property(AAX_eProperty_ManufacturerID, PropertyValue(setup.mManufacturerID));
  property(AAX_eProperty_ProductID, PropertyValue(setup.mProductID));
  property(AAX_eProperty_PlugInID_Native, PropertyValue(setup.mPluginID));
  property(AAX_eProperty_PlugInID_AudioSuite, PropertyValue(setup.mAudiosuiteID));

  if (setup.mWantsSideChain) node(AAX_eNode_SideChainIn, "", 0);
  if (setup.mNeedsGlobalMIDI)
    node(AAX_eNode_GlobalMIDI, setup.mGlobalMIDINodeName, setup.mGlobalMIDIEventMask);
  if (setup.mNeedsInputMIDI)
  {
    // The <= adds one node beyond the additional count: a count of 2 gives three MIDI input nodes.
    for (int i = 0; i <= setup.mNumAdditionalInputMIDINodes; ++i)
      node(AAX_eNode_MIDIIn, setup.mInputMIDINodeName, setup.mInputMIDIChannelMask);
  }
  if (setup.mNeedsOutputMIDI)
    node(AAX_eNode_MIDIOut, setup.mOutputMIDINodeName, setup.mOutputMIDIChannelMask);
  if (setup.mNeedsTransport) node(AAX_eNode_Transport, kTransportNodeName, 0);
  for (const auto& stem : setup.mAuxOutputStems)
    node(AAX_eNode_AuxOutputStem, stem.name, static_cast<std::uint32_t>(stem.format));
  for (const std::uint32_t meter : setup.mMeterIDs) node(AAX_eNode_Meter, "", meter);

  property(AAX_eProperty_LatencyContribution, setup.mLatency);
  property(AAX_eProperty_Flag60, setup.mFlag60 ? 1 : 0);

  // The description is added even when an earlier property or node call failed.
  err |= effect.AddProcessingDescriptor(processing);
  return err;
}

} // namespace iplug
