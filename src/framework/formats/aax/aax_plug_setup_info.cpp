/*
 * Sets the defaults of a processing description; name strings, aux stems and meter IDs stay empty,
 * and hybrid formats start as none rather than mono.
 */
#include "framework/formats/aax/aax_plug_setup_info.h"

AAXPlugSetupInfo::AAXPlugSetupInfo()
    : mInputStemFormat(AAX_eStemFormat_Mono), mOutputStemFormat(AAX_eStemFormat_Mono),
      mHybridInputStemFormat(AAX_eStemFormat_None), mHybridOutputStemFormat(AAX_eStemFormat_None),
      mManufacturerID(0), mProductID(0), mPluginID(0), mAudiosuiteID(0), mWantsSideChain(false),
      mNeedsGlobalMIDI(false), mGlobalMIDIEventMask(0), mNeedsInputMIDI(false), mInputMIDIChannelMask(0),
      mNumAdditionalInputMIDINodes(0), mNeedsOutputMIDI(false), mOutputMIDIChannelMask(0),
      mNeedsTransport(false), mLatency(0), mFlag60(true)
{
}
