#pragma once

#include <memory>

// Sets of channel buffers: an array of channel pointers, each to an array of doubles. Null
// channel pointers are allowed; the copy helpers skip them.
namespace ChannelBuffers
{
// Frees each channel and then the array.
void Free(double** channels, int channelCount);

struct Deleter
{
  int channelCount = 0;
  void operator()(double** channels) const { Free(channels, channelCount); }
};
using Owned = std::unique_ptr<double*[], Deleter>;

// channelCount channels of samplesPerChannel zeroed doubles each.
Owned Allocate(int samplesPerChannel, int channelCount);
void Clear(double* const* channels, int samples, int channelCount);
// Copies the first samples of every source channel into its destination channel from
// destinationOffset on.
void Copy(const double* const* source, double* const* destination, int samples, int channelCount,
          int destinationOffset);
void CopyChannel(const double* source, double* destination, int samples, int destinationOffset);
} // namespace ChannelBuffers
