/*
 * Builds the audio side from the config: channel configurations parsed from the channel-I/O text,
 * the widest input and output counts, the latency, and scratch buffers sized for the default
 * block.
 */
#include "framework/core/iplug_processor.h"

namespace iplug
{

IPlugProcessor::IPlugProcessor(const PluginConfig& config)
    : mIOConfigs(ParseChannelIO(config.channelIOStr)), mMaxIn(iplug::MaxNChannels(mIOConfigs, true)),
      mMaxOut(iplug::MaxNChannels(mIOConfigs, false)), mLatency(config.latency)
{
  SetBlockSize(kDefaultBlockSize);
}

void IPlugProcessor::SetBlockSize(int blockSize)
{
  mBlockSize = std::max(blockSize, 1);
  // Scratch holds one slice per channel: a block of 8192 frames is given 4096-frame buffers.
  mSliceFrames = std::min(mBlockSize, kMaxSliceFrames);
  mScratchIn.assign(size_t(mMaxIn), std::vector<double>(size_t(mSliceFrames), 0.0));
  mScratchOut.assign(size_t(mMaxOut), std::vector<double>(size_t(mSliceFrames), 0.0));
  mInPtrs.assign(size_t(mMaxIn), nullptr);
  mOutPtrs.assign(size_t(mMaxOut), nullptr);
}

} // namespace iplug
