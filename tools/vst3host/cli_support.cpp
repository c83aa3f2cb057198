/*
 * Helpers the vst3host subcommands share: failing results and loads become thrown Error messages,
 * speaker arrangements, bus types and parameter flags get printable names, and the buses of one
 * direction are listed with their arrangement or channel count.
 */
#include "vst3host/cli_support.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <cstdio>

namespace vst3host::cli
{
using namespace Steinberg;
using namespace Steinberg::Vst;

// The message joins what with the result's name, as "setActive failed: " followed by resultName.
void check(tresult result, const std::string& what)
{
  if (result != kResultOk) throw Error(what + " failed: " + resultName(result));
}

Module loadModule(const std::string& bundle)
{
  std::string error;
  auto module = Module::load(bundle, error);
  if (!module) throw Error("cannot load " + bundle + ": " + error);
  return std::move(*module);
}

std::unique_ptr<Instance> createEffect(const Module& module, HostContext& host)
{
  const auto index = module.findAudioEffectClass();
  // The category text is a string literal joined into the message at compile time.
  if (!index) throw Error("the module has no class of category \"" kVstAudioEffectClass "\"");
  std::string error;
  auto instance = module.createInstance(*index, host, error);
  if (!instance)
    throw Error("cannot create an instance of \"" + module.classes()[*index].name + "\": " + error);
  return instance;
}

std::string arrangementName(SpeakerArrangement arrangement)
{
  if (arrangement == SpeakerArr::kMono) return "mono";
  if (arrangement == SpeakerArr::kStereo) return "stereo";
  if (arrangement == SpeakerArr::kEmpty) return "empty";
  // Any other arrangement prints as unpadded hex followed by its channel count.
  return hex(arrangement) + " (" + std::to_string(SpeakerArr::getChannelCount(arrangement)) + " channels)";
}

std::string busTypeName(BusType type)
{
  switch (type)
  {
  case kMain:
    return "main";
  case kAux:
    return "aux";
  default:
    return "type " + std::to_string(type);
  }
}

// Names are joined by commas without spaces: kCanAutomate with kIsList gives "automate,list"; no
// listed flag gives "-".
std::string parameterFlagNames(int32 flags)
{
  static constexpr struct
  {
    int32 flag;
    const char* name;
  } kNames[] = {
      {ParameterInfo::kCanAutomate, "automate"}, {ParameterInfo::kIsReadOnly, "read-only"},
      {ParameterInfo::kIsWrapAround, "wrap"},    {ParameterInfo::kIsList, "list"},
      {ParameterInfo::kIsHidden, "hidden"},      {ParameterInfo::kIsProgramChange, "program-change"},
      {ParameterInfo::kIsBypass, "bypass"}};
  std::string names;
  for (const auto& [flag, name] : kNames)
  {
    if ((flags & flag) == 0) continue;
    if (!names.empty()) names += ',';
    names += name;
  }
  return names.empty() ? "-" : names;
}

// digits is a minimum width padded with zeros, 0 meaning none: hex(255, 4) gives "0x00FF".
std::string hex(std::uint64_t value, int digits)
{
  char text[32];
  std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

// One entry per bus in index order. Only the first bus whose info reads as main gets `main`; a bus
// whose info cannot be read is never taken as main, and a bus whose current arrangement cannot be
// read also falls back to `main`.
std::vector<SpeakerArrangement> arrangementsWithMain(const Instance& instance, BusDirection dir,
                                                     SpeakerArrangement main)
{
  std::vector<SpeakerArrangement> arrangements;
  bool mainSet = false;
  for (int32 i = 0; i < instance.busCount(dir); ++i)
  {
    BusDescription bus;
    SpeakerArrangement current = SpeakerArr::kEmpty;
    const bool known = instance.busInfo(dir, i, bus) == kResultOk;
    if (known && bus.busType == kMain && !mainSet)
    {
      arrangements.push_back(main);
      mainSet = true;
      continue;
    }
    if (instance.getBusArrangement(dir, i, current) != kResultOk) current = main;
    arrangements.push_back(current);
  }
  return arrangements;
}

std::vector<int32> channelCounts(const Instance& instance, BusDirection dir)
{
  std::vector<int32> counts;
  for (int32 i = 0; i < instance.busCount(dir); ++i)
  {
    BusDescription bus;
    // A bus whose info cannot be read counts as 0 channels.
    counts.push_back(instance.busInfo(dir, i, bus) == kResultOk ? bus.channelCount : 0);
  }
  return counts;
}

} // namespace vst3host::cli
