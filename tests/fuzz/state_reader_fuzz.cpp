// libFuzzer target: any bytes a host may hand over as the plug-in's state, read at any position. A
// state whose text is not applied changes nothing the plug-in would save.
#include "plugin/ferrolun2.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{

bool Same(const iplug::IChunkBuffer& a, const iplug::IChunkBuffer& b)
{
  return a.Size() == b.Size() && std::memcmp(a.GetData(), b.GetData(), size_t(a.Size())) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static Ferrolun2* const plugin = CreatePluginInstance(iplug::InstanceInfo{});
  iplug::IChunkBuffer chunk;
  chunk.Put(data, static_cast<int>(size));
  for (const int start : {0, size > 0 ? data[0] % static_cast<int>(size) : 0})
  {
    iplug::IChunkBuffer before;
    plugin->WriteStateChunk(before);
    bool applied = false;
    plugin->ReadStateChunk(chunk, start, applied);
    iplug::IChunkBuffer after;
    plugin->WriteStateChunk(after);
    if (!applied && !Same(before, after)) __builtin_trap();
  }
  // What was read must write back as a state the reader takes whole.
  iplug::IChunkBuffer written;
  plugin->WriteStateChunk(written);
  if (plugin->ReadStateChunk(written, 0) != written.Size()) __builtin_trap();
  return 0;
}
