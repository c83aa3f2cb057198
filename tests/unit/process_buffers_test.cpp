/*
 * Tests how IPlugProcessor's ProcessBuffers hands host buffers to ProcessAudioBlock. Longer blocks
 * are cut into slices of the block size, in-place double buffers come back intact, and absent
 * channels read silence while their output is discarded. An empty block still reaches the plug-in.
 * A recording processor logs each slice length and the connected channel counts, and writes an
 * output that identifies its channel. A last test checks that ScopedFlushDenormals turns subnormal
 * results into zero inside its scope and restores MXCSR afterwards.
 */
#include "framework/core/denormals.h"
#include "framework/core/iplug_processor.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{

iplug::PluginConfig StereoConfig()
{
  iplug::PluginConfig c;
  // The widest configuration, 2.2-2, has four input channels and two outputs. That is why the
  // tests pass four input pointers.
  c.channelIOStr = "1.1-1 2.2-2";
  return c;
}

/** Records every block it gets and writes input + 1000 * channel to each output. */
class RecordingProcessor : public iplug::IPlugProcessor
{
public:
  explicit RecordingProcessor(int blockSize) : IPlugProcessor(StereoConfig()) { SetBlockSize(blockSize); }

  void ProcessAudioBlock(double** inputs, double** outputs, int nFrames) override
  {
    blocks.push_back(nFrames);
    connected.emplace_back(ConnectedChannelCount(0), ConnectedChannelCount(1));
    // Writes every output channel of the widest configuration, including ones the host left null.
    // The missing-channel test shows that those writes are discarded.
    for (int c = 0; c < MaxNChannels(1); ++c)
      for (int i = 0; i < nFrames; ++i) outputs[c][i] = inputs[c][i] + 1000.0 * c;
  }

  template <typename T>
  void Run(const T* const* in, T* const* out, int n, int nIn = 2, int nOut = 2)
  {
    // nIn and nOut are the channel counts the host connects, defaulting to a stereo pair.
    ProcessBuffers<T>(in, out, 0, n, nIn, nOut);
  }

  std::vector<int> blocks;
  std::vector<std::pair<int, int>> connected;
};

template <typename T>
std::vector<T> Ramp(int n, T start)
{
  std::vector<T> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), start);
  return v;
}

TEST(ProcessBuffers, BlocksLargerThanTheBlockSizeArriveInSlices)
{
  RecordingProcessor p(64);
  auto l = Ramp<float>(200, 0.0f), r = Ramp<float>(200, 0.5f);
  std::vector<float> ol(200, -1.0f), or_(200, -1.0f);
  const float* in[] = {l.data(), r.data(), nullptr, nullptr};
  float* out[] = {ol.data(), or_.data()};
  p.Run<float>(in, out, 200);
  // 200 frames at a block size of 64 make three full slices plus 200 - 192 = 8.
  EXPECT_EQ(p.blocks, (std::vector<int>{64, 64, 64, 8}));
  for (int i = 0; i < 200; ++i)
  {
    ASSERT_EQ(ol[size_t(i)], l[size_t(i)]);
    // The right channel is channel 1, so it gains 1000.
    ASSERT_EQ(or_[size_t(i)], r[size_t(i)] + 1000.0f);
  }
}

TEST(ProcessBuffers, DoubleBuffersAreProcessedInPlace)
{
  RecordingProcessor p(16);
  auto buf = Ramp<double>(40, 1.0);
  const auto original = buf;
  std::vector<double> right(40, 0.0);
  const double* in[] = {buf.data(), right.data(), nullptr, nullptr};
  double* out[] = {buf.data(), right.data()};
  p.Run<double>(in, out, 40);
  // The left output is the input buffer itself. Channel 0 adds nothing, so the buffer must come
  // back unchanged, while right[39] = 0 + 1000.
  EXPECT_EQ(buf, original);
  EXPECT_EQ(right[39], 1000.0);
  // 40 frames at a block size of 16 make slices of 16, 16 and 8.
  EXPECT_EQ(p.blocks, (std::vector<int>{16, 16, 8}));
}

TEST(ProcessBuffers, MissingChannelsReadSilenceAndDiscardOutput)
{
  RecordingProcessor p(32);
  auto l = Ramp<float>(10, 3.0f);
  std::vector<float> ol(10, -1.0f);
  const float* in[] = {l.data(), nullptr, nullptr, nullptr};
  float* out[] = {ol.data(), nullptr};
  p.Run<float>(in, out, 10, 1, 1);
  // Only one input and one output channel are connected. The processor's write to output 1 must
  // not reach the null pointer.
  EXPECT_EQ(ol, l);
  ASSERT_EQ(p.connected.size(), 1u);
  EXPECT_EQ(p.connected[0], (std::pair<int, int>{1, 1}));
}

TEST(ProcessBuffers, AnEmptyBlockStillReachesThePlugIn)
{
  RecordingProcessor p(32);
  p.Run<float>(nullptr, nullptr, 0, 0, 0);
  // Zero frames still produce one call, with nFrames of 0.
  EXPECT_EQ(p.blocks, (std::vector<int>{0}));
}

} // namespace

namespace
{
TEST(ScopedFlushDenormals, FlushesInsideAndRestoresAfter)
{
  // volatile stops the compiler from folding the products at compile time, so they run under the
  // current MXCSR. The product 1e-300 * 1e-20 is about 1e-320, below the smallest normal double.
  volatile double tiny = 1e-300;
  volatile double scale = 1e-20;
  const unsigned before = _mm_getcsr();
  {
    const iplug::ScopedFlushDenormals flush;
    EXPECT_EQ(tiny * scale, 0.0) << "a subnormal result is flushed to zero";
    volatile double subnormal = 5e-320; // read as zero too
    EXPECT_EQ(subnormal * 1.0, 0.0);
  }
  EXPECT_EQ(_mm_getcsr(), before);
  EXPECT_GT(tiny * scale, 0.0) << "outside the block, arithmetic is as before";
}
} // namespace
