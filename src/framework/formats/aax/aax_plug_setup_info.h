#pragma once

#include "framework/formats/aax/aax_types.h"

#include <cstdint>
#include <string>
#include <vector>

/** What one processing description of an effect asks of the host. */
struct AAXPlugSetupInfo
{
  struct AuxOutputStem
  {
    std::string name;
    AAX_EStemFormat format = AAX_eStemFormat_Mono;
  };

  /** Mono in and out, no codes, no side-chain, no MIDI, no transport, no latency, flag 60 on. */
  AAXPlugSetupInfo();

  AAX_EStemFormat mInputStemFormat;
  AAX_EStemFormat mOutputStemFormat;
  /** Formats of the hybrid streams; none unless set. */
  AAX_EStemFormat mHybridInputStemFormat;
  AAX_EStemFormat mHybridOutputStemFormat;

  std::uint32_t mManufacturerID;
  std::uint32_t mProductID;
  /** Type identifiers of the native and the AudioSuite processing. */
  std::uint32_t mPluginID;
  std::uint32_t mAudiosuiteID;

  bool mWantsSideChain;

  bool mNeedsGlobalMIDI;
  std::string mGlobalMIDINodeName;
  std::uint32_t mGlobalMIDIEventMask;

  bool mNeedsInputMIDI;
  std::string mInputMIDINodeName;
  std::uint32_t mInputMIDIChannelMask;
  /** More MIDI inputs like the first, only with mNeedsInputMIDI. */
  int mNumAdditionalInputMIDINodes;

  bool mNeedsOutputMIDI;
  std::string mOutputMIDINodeName;
  std::uint32_t mOutputMIDIChannelMask;

  /** Asks for the host's transport node. */
  bool mNeedsTransport;

  std::vector<AuxOutputStem> mAuxOutputStems;
  std::vector<std::uint32_t> mMeterIDs;

  /** Samples of latency the processing adds. */
  std::int32_t mLatency;
  /** Passed to the host as property 60. */
  bool mFlag60;
};
