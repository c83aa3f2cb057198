#pragma once

// The values an AAX host and a plug-in library exchange while the library describes its effects:
// result codes, stem formats, categories, the kinds of creation functions and the numbers of the
// description's properties and host nodes. Shared by the library and the hosts that load it.

#include <cstdint>

/** The result of every description call: 0 for success, else a negative error code. */
using AAX_Result = std::int32_t;

inline constexpr AAX_Result AAX_SUCCESS = 0;
inline constexpr AAX_Result AAX_ERROR_NULL_OBJECT = -20004;
inline constexpr AAX_Result AAX_ERROR_UNKNOWN_EXCEPTION = -20042;

/** Channel layouts of an audio stream. The low 16 bits hold the number of channels. */
enum AAX_EStemFormat : std::int32_t
{
  AAX_eStemFormat_None = 0,
  AAX_eStemFormat_Mono = 0x0001'0001,
  AAX_eStemFormat_Stereo = 0x0002'0002,
  AAX_eStemFormat_LCR = 0x0003'0003,
  AAX_eStemFormat_Quad = 0x0004'0004,
  AAX_eStemFormat_5_0 = 0x0005'0005,
  AAX_eStemFormat_5_1 = 0x0006'0006,
  AAX_eStemFormat_6_1 = 0x0007'0007,
  AAX_eStemFormat_7_1 = 0x0008'0008,
};

constexpr int AAX_StemFormatChannelCount(AAX_EStemFormat format)
{
  return static_cast<int>(format & 0xFFFF);
}

/** Effect categories (a bit set). */
enum AAX_EPlugInCategory : std::uint32_t
{
  AAX_ePlugInCategory_Dynamics = 0x0000'0002,
};

/** What a creation function of an effect makes. */
enum AAX_EProcPtrID : std::int32_t
{
  AAX_eProcPtrID_Create_EffectParameters = 0,
  AAX_eProcPtrID_Create_EffectGUI = 1,
};

/**
 * Properties of one processing description. Latency and the flag 60 carry the numbers the host
 * reads them by; the others are numbered by these interfaces.
 */
enum AAX_EProperty : std::int32_t
{
  AAX_eProperty_ManufacturerID = 1,
  AAX_eProperty_ProductID = 2,
  AAX_eProperty_PlugInID_Native = 3,
  AAX_eProperty_PlugInID_AudioSuite = 4,
  AAX_eProperty_InputStemFormat = 5,
  AAX_eProperty_OutputStemFormat = 6,
  AAX_eProperty_HybridInputStemFormat = 7,
  AAX_eProperty_HybridOutputStemFormat = 8,
  AAX_eProperty_LatencyContribution = 56,
  AAX_eProperty_Flag60 = 60,
};

/** Host nodes a processing description asks for. */
enum AAX_ENode : std::int32_t
{
  AAX_eNode_SideChainIn = 1,   // value unused
  AAX_eNode_MIDIIn = 2,        // value: channel mask
  AAX_eNode_MIDIOut = 3,       // value: channel mask
  AAX_eNode_GlobalMIDI = 4,    // value: event mask
  AAX_eNode_Transport = 5,     // value unused
  AAX_eNode_AuxOutputStem = 6, // value: stem format
  AAX_eNode_Meter = 7,         // value: meter id
};
