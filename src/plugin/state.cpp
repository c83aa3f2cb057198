// The state the host keeps in its project: a tagged header and the XML text of the parameters.
#include "plugin/ferrolun2.h"

#include "presets/state_chunk.h"

bool Ferrolun2::WriteState(iplug::IChunkBuffer& chunk) const
{
  return WriteStateChunk(chunk);
}

int Ferrolun2::ReadState(const iplug::IChunkBuffer& chunk, int startPos)
{
  return ReadStateChunk(chunk, startPos);
}

bool Ferrolun2::WriteStateChunk(iplug::IChunkBuffer& chunk) const
{
  const ferrolun2::StateChunkHeader header = ferrolun2::BeginStateChunk(chunk);
  const bool text = SerializeParams2XMLString(*this, chunk);
  ferrolun2::EndStateChunk(chunk, header);
  return header.appended && text;
}

int Ferrolun2::ReadStateChunk(const iplug::IChunkBuffer& chunk, int startPos)
{
  const ferrolun2::StateChunkRead read = ferrolun2::ReadStateChunkHeader(chunk, startPos);
  if (read.whole)
    UnSerializeXMLString2Params(*this, chunk, read.textPos, mPresetParamsOnly, mPresetParamTable);
  return read.result;
}
