#pragma once

#include "framework/core/channel_io.h"
#include "framework/core/plugin_config.h"

#include <algorithm>
#include <atomic>
#include <type_traits>
#include <vector>

namespace iplug
{

/** The audio side of a plug-in: sample rate, block size, channels, latency and the block entry. */
class IPlugProcessor
{
public:
  static constexpr double kDefaultSampleRate = 44100.0;
  static constexpr int kDefaultBlockSize = 1024;
  /** The longest slice ProcessAudioBlock is given; longer host blocks arrive in slices. */
  static constexpr int kMaxSliceFrames = 4096;

  explicit IPlugProcessor(const PluginConfig& config);
  virtual ~IPlugProcessor() = default;
  IPlugProcessor(const IPlugProcessor&) = delete;
  IPlugProcessor& operator=(const IPlugProcessor&) = delete;

  /** One block of audio: a pointer per channel of the widest configuration, main channels first. */
  virtual void ProcessAudioBlock(double** inputs, double** outputs, int nFrames) = 0;
  /** The host prepared or stopped processing; sample rate and block size are already stored. */
  virtual void OnProcessingReset() {}
  /** Stores the latency the host is told; formats override to tell the host. */
  virtual void ChangeLatency(int samples) { mLatency.store(samples, std::memory_order_relaxed); }

  double GetSampleRate() const { return mSampleRate; }
  int GetBlockSize() const { return mBlockSize; }
  int GetLatency() const { return mLatency.load(std::memory_order_relaxed); }

  /** Connected channels of the current block; direction 0 is input, 1 output. */
  int ConnectedChannelCount(int direction) const { return direction == 0 ? mConnectedIn : mConnectedOut; }
  /** Entries of the input (direction 0) or output (1) channel lists: the widest configuration. */
  int MaxNChannels(int direction) const { return direction == 0 ? mMaxIn : mMaxOut; }
  const std::vector<IOConfig>& IOConfigs() const { return mIOConfigs; }

protected:
  void SetSampleRate(double sampleRate) { mSampleRate = sampleRate; }
  /**
   * Sets the largest block the host announced and sizes the conversion buffers (for at most
   * kMaxSliceFrames); never call it on the audio thread.
   */
  void SetBlockSize(int blockSize);

  /**
   * Runs ProcessAudioBlock over the frames [startFrame, startFrame + nFrames) of host buffers of any
   * sample type. A null channel counts as silent input or discarded output. Longer stretches than
   * the block size are processed in slices; an empty one still reaches ProcessAudioBlock.
   */
  template <typename T>
  void ProcessBuffers(const T* const* inputs, T* const* outputs, int startFrame, int nFrames,
                      int nConnectedIn, int nConnectedOut);

private:
  std::vector<IOConfig> mIOConfigs;
  int mMaxIn = 0;
  int mMaxOut = 0;
  double mSampleRate = kDefaultSampleRate;
  int mBlockSize = kDefaultBlockSize;
  int mSliceFrames = kDefaultBlockSize;
  std::atomic<int> mLatency{0};
  int mConnectedIn = 0;
  int mConnectedOut = 0;

  std::vector<std::vector<double>> mScratchIn;
  std::vector<std::vector<double>> mScratchOut;
  std::vector<double*> mInPtrs;
  std::vector<double*> mOutPtrs;
};

template <typename T>
void IPlugProcessor::ProcessBuffers(const T* const* inputs, T* const* outputs, int startFrame, int nFrames,
                                    int nConnectedIn, int nConnectedOut)
{
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
  mConnectedIn = nConnectedIn;
  mConnectedOut = nConnectedOut;
  const int slice = mSliceFrames;
  const int end = startFrame + std::max(nFrames, 0);
  int done = startFrame;
  do
  {
    const int n = std::clamp(end - done, 0, slice);
    for (int c = 0; c < mMaxIn; ++c)
    {
      const T* in = inputs ? inputs[c] : nullptr;
      double* scratch = mScratchIn[size_t(c)].data();
      if constexpr (std::is_same_v<T, double>)
      {
        // Double buffers are used in place; only missing channels need the silent scratch.
        if (in)
        {
          mInPtrs[size_t(c)] = const_cast<double*>(in) + done;
          continue;
        }
      }
      if (in)
        for (int i = 0; i < n; ++i) scratch[i] = static_cast<double>(in[done + i]);
      else
        std::fill_n(scratch, n, 0.0);
      mInPtrs[size_t(c)] = scratch;
    }
    for (int c = 0; c < mMaxOut; ++c)
    {
      T* out = outputs ? outputs[c] : nullptr;
      if constexpr (std::is_same_v<T, double>)
      {
        if (out)
        {
          mOutPtrs[size_t(c)] = out + done;
          continue;
        }
      }
      mOutPtrs[size_t(c)] = mScratchOut[size_t(c)].data();
    }
    ProcessAudioBlock(mInPtrs.data(), mOutPtrs.data(), n);
    if constexpr (std::is_same_v<T, float>)
    {
      for (int c = 0; c < mMaxOut; ++c)
        if (T* out = outputs ? outputs[c] : nullptr)
          for (int i = 0; i < n; ++i) out[done + i] = static_cast<float>(mOutPtrs[size_t(c)][i]);
    }
    done += n;
  } while (done < end);
}

} // namespace iplug
