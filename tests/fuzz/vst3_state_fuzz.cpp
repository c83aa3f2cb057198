// libFuzzer target: any bytes a VST3 host may hand over through setState, into the plug-in's whole
// state entry (stream, size cap, header, text, parameters). A state the call reports as not restored
// must have changed nothing the plug-in would save.
#include "plugin/ferrolun2.h"

#include "public.sdk/source/common/memorystream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{

using Steinberg::MemoryStream;

bool SameBytes(MemoryStream& a, MemoryStream& b)
{
  return a.getSize() == b.getSize() && std::memcmp(a.getData(), b.getData(), size_t(a.getSize())) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static Ferrolun2* const plugin = CreatePluginInstance(iplug::InstanceInfo{});
  Steinberg::Vst::IComponent* component = plugin;
  MemoryStream before;
  if (component->getState(&before) != Steinberg::kResultOk) __builtin_trap();
  MemoryStream input(const_cast<std::uint8_t*>(data), Steinberg::TSize(size));
  const Steinberg::tresult result = component->setState(&input);
  MemoryStream after;
  if (component->getState(&after) != Steinberg::kResultOk) __builtin_trap();
  if (result != Steinberg::kResultOk && !SameBytes(before, after)) __builtin_trap();
  return 0;
}
