// What the library tells an AAX host about its effect.
#include "aax/aax_effect_entry.h"

#include "framework/core/channel_io.h"
#include "framework/formats/aax/aax_ciplug_parameters.h"
#include "framework/formats/aax/aax_effect_gui_iplug.h"
#include "framework/formats/aax/aax_host_services.h"
#include "framework/formats/aax/aax_plug_setup_info.h"
#include "framework/formats/aax/aax_stem_format.h"
#include "plugin/plugin_info.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

namespace
{

// The expression text handed to the host's assertion report whenever the accumulated result is not
// success.
constexpr const char* kSuccessCheck = "err == AAX_SUCCESS";
// The build stops here if the category in the plug-in information is changed to anything but the
// dynamics category.
static_assert(ferrolun2::kAaxCategory == AAX_ePlugInCategory_Dynamics);

// Keeps the bit pattern of a four-character code and turns it into the unsigned 32-bit identifier
// that the setup record takes.
std::uint32_t Code(int fourChars)
{
  return static_cast<std::uint32_t>(fourChars);
}

} // namespace

// The views refer into names, so names must outlive them. Example: "A\nBc\n\nD" gives "A" and
// "Bc", and "A\n" gives only "A", because pos then reaches the end.
std::vector<std::string_view> EffectNameSegments(std::string_view names)
{
  std::vector<std::string_view> segments;
  size_t pos = 0;
  while (pos < names.size())
  {
    // When no newline is left, find gives npos, and min clamps that to the end so the last name
    // runs to the end of the text.
    const size_t end = std::min(names.find('\n', pos), names.size());
    // An empty name, from a leading "\n" or from "\n\n", ends the list.
    if (end == pos) break;
    segments.push_back(names.substr(pos, end - pos));
    pos = end + 1;
  }
  return segments;
}

AAX_Result DescribeAaxEffects(AAX_ICollection* collection)
{
  using namespace ferrolun2;

  // With no collection or no descriptor, nothing at all is described or set.
  AAX_IEffectDescriptor* descriptor = collection ? collection->NewDescriptor() : nullptr;
  if (!descriptor) return AAX_ERROR_NULL_OBJECT;

  AAX_Result err = AAX_SUCCESS;
  // Only the descriptor's results are counted; the result of AddPackageName is not checked.
  for (const std::string_view segment : EffectNameSegments(kPluginName))
  {
    // Copied because a view carries no terminating NUL for c_str-style calls.
    const std::string name(segment);
    err |= descriptor->AddName(name.c_str());
    collection->AddPackageName(name.c_str());
  }
  err |= descriptor->AddCategory(kAaxCategory);

  // With side-chain buses in the text, only the configurations with main and side-chain input are
  // described; the k-th described one takes the k-th type identifiers.
  const std::vector<iplug::IOConfig> configs = iplug::ParseChannelIO(kChannelIO);
  // True when any configuration has at least two input buses.
  const bool sideChain = iplug::MaxNBuses(configs, true) >= 2;
  const int nTypeIds = static_cast<int>(std::size(kAaxNativeTypeIds));
  int described = 0;
  for (int i = 0; i < static_cast<int>(configs.size()); ++i)
  {
    const iplug::IOConfig& config = configs[size_t(i)];
    if (sideChain && config.NBuses(true) != 2) continue;
    // Example with a side chain: configurations with 1, 2 and 2 input buses give skip, k = 0 and k
    // = 1. Without a side chain, k is simply i.
    const int k = sideChain ? described++ : i;
    if (k < nTypeIds)
    {
      AAXPlugSetupInfo setup;
      // Only the channel counts of the first input bus and the first output bus decide the stem
      // formats.
      setup.mInputStemFormat = iplug::GetStemFormatForChannels(config.BusChannels(true, 0));
      setup.mOutputStemFormat = iplug::GetStemFormatForChannels(config.BusChannels(false, 0));
      setup.mManufacturerID = Code(kMfrID);
      setup.mProductID = Code(kUniqueID);
      setup.mPluginID = Code(kAaxNativeTypeIds[k]);
      setup.mAudiosuiteID = Code(kAaxAudioSuiteTypeIds[k]);
      setup.mWantsSideChain = sideChain;
      setup.mNeedsInputMIDI = false;
      setup.mInputMIDINodeName = kAaxMidiNodeName;
      setup.mInputMIDIChannelMask = 1;
      setup.mNeedsOutputMIDI = false;
      setup.mOutputMIDINodeName = kAaxMidiNodeName;
      setup.mOutputMIDIChannelMask = 1;
      setup.mNeedsTransport = true;
      // No auxiliary output stems, meters or hybrid streams: the record's defaults.
      setup.mLatency = MakeConfig().latency;
      setup.mFlag60 = true;
      err |= iplug::AAX_CIPlugParameters::DescribeAlgorithm(*descriptor, setup);
    }
    else
    {
      // More configurations than type identifiers: this one cannot be told apart by the host.
      err |= AAX_ERROR_NULL_OBJECT;
    }
    // err keeps its failed bits, so once one configuration fails, every later one reports the
    // failure again.
    if (err != AAX_SUCCESS) AAX_HostAssertFailure(kSuccessCheck);
  }

  // The creation functions are added even after an earlier failure, and their results are ORed in.
  err |=
      descriptor->AddProcPtr(AAX_ProcOf(&CreateAaxEffectParameters), AAX_eProcPtrID_Create_EffectParameters);
  err |= descriptor->AddProcPtr(AAX_ProcOf(&iplug::AAX_CEffectGUI_IPLUG::Create),
                                AAX_eProcPtrID_Create_EffectGUI);

  // The result of AddEffect replaces err rather than being ORed into it.
  if (err == AAX_SUCCESS) err = collection->AddEffect(kAaxEffectId, descriptor);
  if (err != AAX_SUCCESS) AAX_HostAssertFailure(kSuccessCheck);

  // These two are set on every path past the descriptor check, and their results are not checked.
  collection->SetManufacturerName(kMfrName);
  collection->SetPackageVersion(static_cast<std::uint32_t>(kVersion));
  return err;
}
