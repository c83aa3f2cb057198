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

bool Ferrolun2::RestoreState(const iplug::IChunkBuffer& chunk)
{
  bool applied = false;
  return ReadStateChunk(chunk, 0, applied) > 0 && applied;
}

int Ferrolun2::ReadStateChunk(const iplug::IChunkBuffer& chunk, int startPos)
{
  bool applied = false;
  return ReadStateChunk(chunk, startPos, applied);
}

int Ferrolun2::ReadStateChunk(const iplug::IChunkBuffer& chunk, int startPos, bool& applied)
{
  const ferrolun2::StateChunkRead read = ferrolun2::ReadStateChunkHeader(chunk, startPos);
  // A whole header moves the position past the state even when its text is refused.
  applied = read.whole &&
            UnSerializeXMLString2Params(*this, chunk, read.textPos, mPresetParamsOnly, mPresetParamTable) > 0;
  return read.result;
}
