#pragma once

// The VST 2.4 binary interface as a Linux x86-64 host and plug-in share it: the effect record the
// plug-in fills and the host keeps, the calls in both directions, and the opcode, flag and text-size
// numbers this project uses. Written from the interface's published description; the layout is
// pinned by the checks at the end. Only what the plug-in layer and the project's host need is here.

#include <cstddef>
#include <cstdint>

namespace iplug::vst2
{

struct AEffect;

/** The host's function the plug-in calls: opcode, index, value, pointer and float argument. */
using HostCallback = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt);
using DispatcherProc = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                    float opt);
using ProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, int32_t sampleFrames);
using ProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs, int32_t sampleFrames);
using SetParameterProc = void (*)(AEffect* effect, int32_t index, float value);
using GetParameterProc = float (*)(AEffect* effect, int32_t index);
/** What the library exports as VSTPluginMain (and main): one new effect per call, or null. */
using PluginEntry = AEffect* (*)(HostCallback host);

/** The four characters "VstP", first in the most significant byte. */
inline constexpr int32_t kEffectMagic = 0x56737450;
/** The interface version a 2.4 plug-in and host report. */
inline constexpr int32_t kVstVersion = 2400;

/**
 * One effect instance as the host sees it. The plug-in owns and fills it; the host keeps a pointer
 * to it until it closes the effect. The fields marked for the host are never written by the plug-in
 * once the host has the record.
 */
struct AEffect
{
  int32_t magic;
  DispatcherProc dispatcher;
  ProcessProc process; // accumulating processing, deprecated in 2.4
  SetParameterProc setParameter;
  GetParameterProc getParameter;
  int32_t numPrograms;
  int32_t numParams;
  int32_t numInputs;
  int32_t numOutputs;
  int32_t flags;
  intptr_t resvd1; // the host's
  intptr_t resvd2; // the host's
  int32_t initialDelay;
  int32_t realQualities; // unused
  int32_t offQualities;  // unused
  float ioRatio;
  void* object; // the plug-in's
  void* user;
  int32_t uniqueID;
  int32_t version;
  ProcessProc processReplacing;
  ProcessDoubleProc processDoubleReplacing;
  char future[56]; // reserved
};

/** Flags of AEffect::flags. */
enum EffectFlags : int32_t
{
  effFlagsHasEditor = 1 << 0,
  effFlagsCanReplacing = 1 << 4,
  effFlagsProgramChunks = 1 << 5,
  effFlagsIsSynth = 1 << 8,
  effFlagsNoSoundInStop = 1 << 9,
  effFlagsCanDoubleReplacing = 1 << 12,
};

/** Host to plug-in: the dispatcher's opcodes. */
enum EffectOpcode : int32_t
{
  effOpen = 0,
  effClose = 1,
  effSetProgram = 2,
  effGetProgram = 3,
  effSetProgramName = 4,
  effGetProgramName = 5,
  effGetParamLabel = 6,
  effGetParamDisplay = 7,
  effGetParamName = 8,
  effGetVu = 9,
  effSetSampleRate = 10,
  effSetBlockSize = 11,
  effMainsChanged = 12,
  effEditGetRect = 13,
  effEditOpen = 14,
  effEditClose = 15,
  effEditIdle = 19,
  effEditTop = 20,
  effIdentify = 22,
  effGetChunk = 23,
  effSetChunk = 24,
  effProcessEvents = 25,
  effCanBeAutomated = 26,
  effString2Parameter = 27,
  effGetProgramNameIndexed = 29,
  effGetInputProperties = 33,
  effGetOutputProperties = 34,
  effGetPlugCategory = 35,
  effSetSpeakerArrangement = 42,
  effSetBypass = 44,
  effGetEffectName = 45,
  effGetVendorString = 47,
  effGetProductString = 48,
  effGetVendorVersion = 49,
  effVendorSpecific = 50,
  effCanDo = 51,
  effGetTailSize = 52,
  effIdle = 53,
  effGetParameterProperties = 56,
  effGetVstVersion = 58,
  effEditKeyDown = 59,
  effEditKeyUp = 60,
  effBeginSetProgram = 67,
  effEndSetProgram = 68,
  effGetSpeakerArrangement = 69,
  effShellGetNextPlugin = 70,
  effStartProcess = 71,
  effStopProcess = 72,
  effSetTotalSampleToProcess = 73,
  effSetPanLaw = 74,
  effBeginLoadBank = 75,
  effBeginLoadProgram = 76,
  effSetProcessPrecision = 77,
  effGetNumMidiInputChannels = 78,
  effGetNumMidiOutputChannels = 79,
};

/** Plug-in to host: the host callback's opcodes. */
enum HostOpcode : int32_t
{
  audioMasterAutomate = 0,
  audioMasterVersion = 1,
  audioMasterCurrentId = 2,
  audioMasterIdle = 3,
  audioMasterGetTime = 7,
  audioMasterProcessEvents = 8,
  audioMasterIOChanged = 13,
  audioMasterSizeWindow = 15,
  audioMasterGetSampleRate = 16,
  audioMasterGetBlockSize = 17,
  audioMasterGetInputLatency = 18,
  audioMasterGetOutputLatency = 19,
  audioMasterGetCurrentProcessLevel = 23,
  audioMasterGetAutomationState = 24,
  audioMasterGetVendorString = 32,
  audioMasterGetProductString = 33,
  audioMasterGetVendorVersion = 34,
  audioMasterVendorSpecific = 35,
  audioMasterCanDo = 37,
  audioMasterGetLanguage = 38,
  audioMasterGetDirectory = 41,
  audioMasterUpdateDisplay = 42,
  audioMasterBeginEdit = 43,
  audioMasterEndEdit = 44,
};

/** Sizes of the host's text buffers in bytes, the terminating zero included. Parameter names,
    labels, value texts and program names: what hosts take today; the protocol's first limit of 8
    bytes cut names to 7 characters. */
inline constexpr int kProgNameSize = 25;
inline constexpr int kParamNameSize = 33;
inline constexpr int kParamTextSize = 25; // label and value text
inline constexpr int kMaxEffectNameLen = 32;
inline constexpr int kMaxVendorStrLen = 64;
inline constexpr int kMaxProductStrLen = 64;
inline constexpr int kMaxLabelLen = 64;
inline constexpr int kMaxShortLabelLen = 8;
inline constexpr int kMaxCategLabelLen = 24;

/** effGetPlugCategory answers. */
enum PlugCategory : int32_t
{
  kPlugCategUnknown = 0,
  kPlugCategEffect = 1,
  kPlugCategSynth = 2,
};

/** effSetProcessPrecision values. */
enum ProcessPrecision : int32_t
{
  kProcessPrecision32 = 0,
  kProcessPrecision64 = 1,
};

/** Speaker arrangement types of pins and arrangements. */
enum SpeakerArrangementType : int32_t
{
  kSpeakerArrUserDefined = -2,
  kSpeakerArrEmpty = -1,
  kSpeakerArrMono = 0,
  kSpeakerArrStereo = 1,
};

/** One input or output pin, filled by the plug-in for effGetInputProperties / effGetOutputProperties. */
struct VstPinProperties
{
  char label[kMaxLabelLen];
  int32_t flags;
  int32_t arrangementType;
  char shortLabel[kMaxShortLabelLen];
  char future[48];
};

enum PinFlags : int32_t
{
  kVstPinIsActive = 1 << 0,
  kVstPinIsStereo = 1 << 1, // the pin is the first of a stereo pair
  kVstPinUseSpeaker = 1 << 2,
};

/** One parameter, filled by the plug-in for effGetParameterProperties. */
struct VstParameterProperties
{
  float stepFloat;
  float smallStepFloat;
  float largeStepFloat;
  char label[kMaxLabelLen];
  int32_t flags;
  int32_t minInteger;
  int32_t maxInteger;
  int32_t stepInteger;
  int32_t largeStepInteger;
  char shortLabel[kMaxShortLabelLen];
  int16_t displayIndex;
  int16_t category;
  int16_t numParametersInCategory;
  int16_t reserved;
  char categoryLabel[kMaxCategLabelLen];
  char future[16];
};

enum ParameterFlags : int32_t
{
  kVstParameterIsSwitch = 1 << 0,
  kVstParameterUsesIntegerMinMax = 1 << 1,
  kVstParameterUsesFloatStep = 1 << 2,
  kVstParameterUsesIntStep = 1 << 3,
  kVstParameterSupportsDisplayIndex = 1 << 4,
  kVstParameterSupportsDisplayCategory = 1 << 5,
  kVstParameterCanRamp = 1 << 6,
};

/**
 * The start of a speaker arrangement, which the host passes to effSetSpeakerArrangement: its type and
 * channel count. Per-speaker records follow in the host's memory; this layer reads only these two.
 */
struct VstSpeakerArrangementHead
{
  int32_t type;
  int32_t numChannels;
};

/** The rectangle effEditGetRect hands out, in pixels. */
struct ERect
{
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};

// The layout every Linux x86-64 host expects.
static_assert(sizeof(void*) == 8, "the record is laid out for 64-bit hosts");
static_assert(offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, numPrograms) == 40);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, resvd1) == 64);
static_assert(offsetof(AEffect, initialDelay) == 80);
static_assert(offsetof(AEffect, ioRatio) == 92);
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, uniqueID) == 112);
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(offsetof(AEffect, processDoubleReplacing) == 128);
static_assert(offsetof(AEffect, future) == 136);
static_assert(sizeof(AEffect) == 192);
static_assert(sizeof(VstPinProperties) == 128);
static_assert(sizeof(VstParameterProperties) == 152);
static_assert(sizeof(ERect) == 8);

} // namespace iplug::vst2
