/*
 * Allocates, frees, clears and copies sets of double channel buffers. Allocate returns an Owned
 * array whose Deleter remembers the channel count, so Free releases exactly the channels that were
 * made.
 */
#include "aax/utils/channel_buffers.h"

#include <algorithm>

namespace ChannelBuffers
{
void Free(double** channels, int channelCount)
{
  // Null channel entries are harmless here, since delete[] on null does nothing.
  if (!channels) return;
  for (int c = 0; c < channelCount; ++c) delete[] channels[c];
  delete[] channels;
}

Owned Allocate(int samplesPerChannel, int channelCount)
{
  // Negative counts become 0; Allocate(-4, 2) gives two channels that hold no samples.
  const int count = std::max(channelCount, 0);
  const int samples = std::max(samplesPerChannel, 0);
  // Zeroed, so that a channel nothing was copied into reads as silence.
  Owned channels(
      new double* [count](), Deleter { count });
  for (int c = 0; c < count; ++c) channels[c] = new double[samples]();
  return channels;
}

void Clear(double* const* channels, int samples, int channelCount)
{
  if (!channels || samples <= 0) return;
  for (int c = 0; c < channelCount; ++c)
    if (channels[c]) std::fill_n(channels[c], samples, 0.0);
}

void Copy(const double* const* source, double* const* destination, int samples, int channelCount,
          int destinationOffset)
{
  // Only the outer arrays are checked here; a null single channel is skipped in CopyChannel.
  if (!source || !destination) return;
  for (int c = 0; c < channelCount; ++c) CopyChannel(source[c], destination[c], samples, destinationOffset);
}

void CopyChannel(const double* source, double* destination, int samples, int destinationOffset)
{
  if (!source || !destination || samples <= 0) return;
  // The offset moves only the destination; the caller must make sure it has destinationOffset +
  // samples room.
  std::copy_n(source, samples, destination + destinationOffset);
}
} // namespace ChannelBuffers
