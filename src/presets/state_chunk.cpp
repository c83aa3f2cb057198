#include "presets/state_chunk.h"

#include <cstdint>
#include <cstring>

namespace ferrolun2
{

namespace
{

constexpr std::int32_t kVersion = 1;
// What each size must at least cover: the outer size its version, both tags, the inner size word and
// the inner span; the inner size its version and the text length word.
constexpr std::int32_t kOuterBytesBeforeInnerSpan = 16;
constexpr std::int32_t kInnerBytesBeforeText = 8;

std::int32_t Tag(const char (&text)[5])
{
  std::int32_t tag = 0;
  std::memcpy(&tag, text, 4);
  return tag;
}

} // namespace

StateChunkHeader BeginStateChunk(iplug::IChunkBuffer& chunk)
{
  StateChunkHeader header;
  const std::int32_t zero = 0;
  bool grew = chunk.Put(Tag("RIFF")) > 0;
  header.outerSizePos = chunk.Size();
  chunk.Put(zero);
  grew = chunk.Put(kVersion) > 0 && grew;
  grew = chunk.Put(Tag("KVCM")) > 0 && grew;
  grew = chunk.Put(Tag("KVCS")) > 0 && grew;
  header.innerSizePos = chunk.Size();
  chunk.Put(zero);
  grew = chunk.Put(kVersion) > 0 && grew;
  header.appended = grew;
  return header;
}

void EndStateChunk(iplug::IChunkBuffer& chunk, const StateChunkHeader& header)
{
  // Each size counts from the version word behind it.
  const std::int32_t inner = chunk.Size() - (header.innerSizePos + 4);
  chunk.PutAt(header.innerSizePos, inner);
  if (inner % 2 != 0) chunk.Put(std::uint8_t{0});
  const std::int32_t outer = chunk.Size() - (header.outerSizePos + 4);
  chunk.PutAt(header.outerSizePos, outer);
}

StateChunkRead ReadStateChunkHeader(const iplug::IChunkBuffer& chunk, int start)
{
  const int p = start;
  const auto word = [&](int pos, std::int32_t& value) { return chunk.Get(value, pos) >= 0; };
  std::int32_t tag = 0, outerSize = 0, outerVersion = 0, innerSize = 0, innerVersion = 0;
  if (chunk.Size() == 0) return {p};
  if (!word(p, tag) || tag != Tag("RIFF")) return {p};
  if (!word(p + 4, outerSize) || !word(p + 8, outerVersion)) return {-1};
  // A chunk cut short (or one whose size lies) is refused as a whole, before anything is applied.
  if (outerSize < 0 || std::int64_t(outerSize) > std::int64_t(chunk.Size()) - (std::int64_t(p) + 8))
    return {-1};
  if (outerVersion != kVersion) return {p + 12};
  if (!word(p + 12, tag) || tag != Tag("KVCM")) return {p + 12};
  if (!word(p + 16, tag) || tag != Tag("KVCS")) return {p + 16};
  if (!word(p + 20, innerSize) || !word(p + 24, innerVersion)) return {-1};
  if (innerSize == 0 || innerVersion != kVersion) return {p + 28};
  // Sizes that lie low are refused as those that lie high: the outer span must hold the header's own
  // words and the inner span, and the inner span its version and the text length word.
  if (innerSize < kInnerBytesBeforeText || innerSize > outerSize - kOuterBytesBeforeInnerSpan) return {-1};
  const int next = p + 8 + outerSize + (outerSize % 2 != 0 ? 1 : 0);
  // A text that reaches past its inner span is refused like one that reaches past the chunk; the
  // text's own length is checked against the chunk where the text is read.
  std::int32_t textLength = 0;
  if (!word(p + 28, textLength) || std::int64_t(textLength) > std::int64_t(innerSize) - kInnerBytesBeforeText)
    return {next};
  return {next, true, p + 28};
}

} // namespace ferrolun2
