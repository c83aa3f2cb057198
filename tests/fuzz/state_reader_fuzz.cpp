// libFuzzer target: any bytes a host may hand over as the plug-in's state, read at any position.
#include "plugin/ferrolun2.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static Ferrolun2* const plugin = CreatePluginInstance(iplug::InstanceInfo{});
  iplug::IChunkBuffer chunk;
  chunk.Put(data, static_cast<int>(size));
  plugin->ReadStateChunk(chunk, 0);
  if (size > 0) plugin->ReadStateChunk(chunk, data[0] % static_cast<int>(size));
  // What was read must write back as a state the reader takes whole.
  iplug::IChunkBuffer written;
  plugin->WriteStateChunk(written);
  if (plugin->ReadStateChunk(written, 0) != written.Size()) __builtin_trap();
  return 0;
}
