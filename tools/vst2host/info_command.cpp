// `info`: the effect record and what a host learns from the dispatcher.
#include "vst2host/cli_support.h"
#include "vst2host/commands.h"

#include <cstring>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace vst2host::cli
{
using namespace iplug::vst2;

namespace
{

// Settings of the info subcommand; an empty chunk path means no chunk is loaded before the effect
// is queried.
struct InfoOptions
{
  std::string library;
  std::string hostName = host_audio::kDefaultHostName;
  std::string chunk;
};

// Each value option fills its field through the captured lambda; the remaining positional
// arguments go to onlyPlugin, which yields the library path.
InfoOptions parseInfo(const std::vector<std::string>& args)
{
  InfoOptions options;
  const auto positional = host_audio::CommandOptions("info")
                              .value("--host-name", [&](const std::string& v) { options.hostName = v; })
                              .value("--load-chunk", [&](const std::string& v) { options.chunk = v; })
                              .parse(args);
  options.library = host_audio::onlyPlugin(positional, "info", kPlugin);
  return options;
}

// Always eight uppercase, zero-padded digits: 255 gives "0x000000FF".
std::string hex(std::uint32_t value)
{
  std::ostringstream text;
  text << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << value;
  return text.str();
}

// Names only the six listed flags, in this fixed order, joined by ", ": editor plus synth gives
// "editor, synth". Other set bits appear only in the hex value printRecord shows; no listed flag
// set gives "-".
std::string flagNames(int32_t flags)
{
  std::string names;
  const auto add = [&](int32_t flag, const char* name)
  {
    if ((flags & flag) == 0) return;
    if (!names.empty()) names += ", ";
    names += name;
  };
  add(effFlagsHasEditor, "editor");
  add(effFlagsCanReplacing, "32-bit replacing");
  add(effFlagsProgramChunks, "program chunks");
  add(effFlagsIsSynth, "synth");
  add(effFlagsNoSoundInStop, "no sound in stop");
  add(effFlagsCanDoubleReplacing, "64-bit replacing");
  return names.empty() ? "-" : names;
}

// Arrangements outside the three named ones print as their number, such as "type 5".
std::string arrangementName(int32_t type)
{
  switch (type)
  {
  case kSpeakerArrMono:
    return "mono";
  case kSpeakerArrStereo:
    return "stereo";
  case kSpeakerArrEmpty:
    return "empty";
  default:
    return "type " + std::to_string(type);
  }
}

// Null for any opcode not listed, which runInfo prints as "opcode N" instead.
const char* hostCallName(int32_t opcode)
{
  switch (opcode)
  {
  case audioMasterAutomate:
    return "audioMasterAutomate";
  case audioMasterVersion:
    return "audioMasterVersion";
  case audioMasterIOChanged:
    return "audioMasterIOChanged";
  case audioMasterGetVendorString:
    return "audioMasterGetVendorString";
  case audioMasterGetProductString:
    return "audioMasterGetProductString";
  case audioMasterUpdateDisplay:
    return "audioMasterUpdateDisplay";
  case audioMasterBeginEdit:
    return "audioMasterBeginEdit";
  case audioMasterEndEdit:
    return "audioMasterEndEdit";
  default:
    return nullptr;
  }
}

// The unique id is printed both as four characters and in hex, and the flags both in hex and by
// name.
void printRecord(const AEffect& e, std::ostream& out)
{
  out << "Effect record:\n"
      << "  magic          " << fourCharacters(e.magic) << '\n'
      << "  unique id      " << fourCharacters(e.uniqueID) << " ("
      << hex(static_cast<std::uint32_t>(e.uniqueID)) << ")\n"
      << "  version        " << e.version << '\n'
      << "  programs       " << e.numPrograms << '\n'
      << "  parameters     " << e.numParams << '\n'
      << "  inputs         " << e.numInputs << '\n'
      << "  outputs        " << e.numOutputs << '\n'
      << "  flags          " << hex(static_cast<std::uint32_t>(e.flags)) << " (" << flagNames(e.flags)
      << ")\n"
      << "  initial delay  " << e.initialDelay << '\n'
      << "  I/O ratio      " << e.ioRatio << '\n';
}

// The pin count comes from the record's numInputs or numOutputs, and each pin is then asked for by
// index; a zero dispatcher result means the effect gave no properties for it.
void printPins(Effect& effect, bool input, std::ostream& out)
{
  const int32_t count = input ? effect.raw()->numInputs : effect.raw()->numOutputs;
  out << (input ? "Input pins: " : "Output pins: ") << count << '\n';
  for (int32_t i = 0; i < count; ++i)
  {
    // Zeroed so that fields the effect leaves unwritten read as empty or zero.
    VstPinProperties pin{};
    if (effect.dispatch(input ? effGetInputProperties : effGetOutputProperties, i, 0, &pin) == 0)
    {
      out << "  [" << i << "] (no properties)\n";
      continue;
    }
    // strnlen bounds the label by its array, so a label filling the whole array without a
    // terminator is still cut at its size.
    out << "  [" << i << "] \"" << std::string(pin.label, strnlen(pin.label, sizeof pin.label)) << "\" "
        << arrangementName(pin.arrangementType) << ((pin.flags & kVstPinIsStereo) ? ", first of a pair" : "")
        << ((pin.flags & kVstPinIsActive) ? "" : ", inactive") << '\n';
  }
}

} // namespace

// The chunk is loaded before anything is printed, so every value shown is the state after the
// chunk; the host calls are listed last, so they include those made while loading and during all
// the queries above.
void runInfo(const std::vector<std::string>& args, std::ostream& out)
{
  const auto options = parseInfo(args);
  // The host name becomes the host's product string; the vendor string keeps its default.
  Host host(options.hostName);
  auto loaded = loadEffect(options.library, host);
  Effect& effect = *loaded.effect;
  if (!options.chunk.empty()) loadChunk(effect, options.chunk);

  out << "Library: " << loaded.library->path().string() << '\n';
  printRecord(*effect.raw(), out);
  out << "Effect name:    \"" << effect.effectName() << "\"\n"
      << "Vendor:         \"" << effect.vendorString() << "\"\n"
      << "Product:        \"" << effect.productString() << "\"\n"
      << "Vendor version: " << effect.dispatch(effGetVendorVersion) << '\n'
      << "VST version:    " << effect.dispatch(effGetVstVersion) << '\n'
      << "Category:       " << effect.dispatch(effGetPlugCategory) << '\n'
      << "Tail:           " << effect.dispatch(effGetTailSize) << '\n';
  printPins(effect, true, out);
  printPins(effect, false, out);

  out << "Programs: " << effect.raw()->numPrograms << '\n';
  for (int32_t i = 0; i < effect.raw()->numPrograms; ++i)
  {
    // Zeroed so that a program the effect does not name prints as an empty string.
    char name[kProgNameSize] = {};
    effect.dispatch(effGetProgramNameIndexed, i, 0, name);
    out << "  [" << i << "] \"" << name << "\"\n";
  }

  const auto parameters = effect.parameters();
  out << "Parameters: " << parameters.size() << '\n';
  for (const auto& p : parameters)
  {
    out << "  [" << p.index << "] \"" << p.name << "\"" << (p.label.empty() ? "" : " [" + p.label + "]")
        << " value " << p.value << " (" << p.display << ")" << (p.automatable ? "" : ", not automatable")
        << '\n';
  }
  // Only the size is printed; the chunk bytes themselves are not shown.
  out << "Chunk: " << effect.getChunk().size() << " bytes\n";

  out << "Host calls:";
  // calls() hands back a copy taken under the host's lock, in the order the calls arrived.
  for (const auto& call : host.calls())
  {
    const char* name = hostCallName(call.opcode);
    out << ' ' << (name ? std::string(name) : "opcode " + std::to_string(call.opcode));
  }
  out << '\n';
}

} // namespace vst2host::cli
