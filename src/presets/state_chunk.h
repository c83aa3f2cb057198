#pragma once

// The plug-in's state as bytes: a tagged header of 32-bit little-endian words followed by the XML
// text. Offsets from the header's start P:
//   0 "RIFF", 4 outer size (from 8 to the end, pad included), 8 outer version 1, 12 "KVCM",
//   16 "KVCS", 20 inner size (from 24 to the end of the text), 24 inner version 1,
//   28 text length n, 32 the n bytes of the text, then one zero byte when n is odd.

#include "framework/core/ichunk.h"

namespace ferrolun2
{

/** Where the size words of a state being written stand. */
struct StateChunkHeader
{
  int outerSizePos = 0;
  int innerSizePos = 0;
  bool appended = false; // every header append grew the chunk
};

/** Appends the header with both sizes 0, to be filled by EndStateChunk once the text is appended. */
StateChunkHeader BeginStateChunk(iplug::IChunkBuffer& chunk);
/** Fills both sizes and adds the pad byte. */
void EndStateChunk(iplug::IChunkBuffer& chunk, const StateChunkHeader& header);

/** What reading a header at P found. */
struct StateChunkRead
{
  int result = 0;     // where the caller goes on (-1: a header cut off)
  bool whole = false; // the header is whole and its sizes hold the text: it is read at textPos
  int textPos = 0;    // the text length word
};

/**
 * Reads the header at `start` as the state reader decides; touches no parameter. Sizes that do not
 * hold what they cover (the header's own words, the inner span, the text) are refused.
 */
StateChunkRead ReadStateChunkHeader(const iplug::IChunkBuffer& chunk, int start);

} // namespace ferrolun2
