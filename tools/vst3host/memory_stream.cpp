/*
 * Byte-vector stream used to pass component and controller state. read, write and seek share one
 * cursor, position_, over bytes_. Writes grow the vector, reads stop at its end, and the cursor is
 * clamped to [0, int32 max]. That clamp keeps the size arithmetic in write within range.
 */
#include "vst3host/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace vst3host
{
using namespace Steinberg;

MemoryStream::MemoryStream(std::span<const std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}

std::vector<std::uint8_t> MemoryStream::takeBytes()
{
  // The cursor is reset so the emptied stream starts again at offset zero.
  position_ = 0;
  return std::exchange(bytes_, {});
}

tresult PLUGIN_API MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
  if (numBytesRead) *numBytesRead = 0;
  // A zero-byte request with a null buffer is allowed; only a positive count needs a buffer.
  if (numBytes < 0 || (numBytes > 0 && !buffer)) return kInvalidArgument;
  const auto size = static_cast<std::int64_t>(bytes_.size());
  // A cursor beyond the end gives zero available bytes, so such a read returns kResultOk with
  // nothing read.
  const auto available = std::max<std::int64_t>(0, size - position_);
  const auto count = static_cast<int32>(std::min<std::int64_t>(numBytes, available));
  if (count > 0)
  {
    std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(count));
    position_ += count;
  }
  if (numBytesRead) *numBytesRead = count;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
  if (numBytesWritten) *numBytesWritten = 0;
  if (numBytes < 0 || (numBytes > 0 && !buffer)) return kInvalidArgument;
  // Cannot overflow: position_ is at most int32 max after seek and numBytes is a non-negative
  // int32.
  const auto end = static_cast<std::size_t>(position_) + static_cast<std::size_t>(numBytes);
  try
  {
    // Resizing zero-fills any gap left by a seek past the end; even a zero-byte write there
    // extends the buffer to the cursor.
    if (end > bytes_.size()) bytes_.resize(end, 0);
  }
  catch (const std::bad_alloc&)
  {
    return kOutOfMemory;
  }
  if (numBytes > 0) std::memcpy(bytes_.data() + position_, buffer, static_cast<std::size_t>(numBytes));
  position_ += numBytes;
  if (numBytesWritten) *numBytesWritten = numBytes;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
  std::int64_t base = 0;
  switch (mode)
  {
  case kIBSeekSet:
    base = 0;
    break;
  case kIBSeekCur:
    base = position_;
    break;
  case kIBSeekEnd:
    base = static_cast<std::int64_t>(bytes_.size());
    break;
  default:
    return kInvalidArgument;
  }
  // A stream over a vector cannot address more than int32 bytes per write anyway; keep the
  // cursor where later size arithmetic cannot overflow.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  // Any mode can land out of range; for example seek(-5, kIBSeekCur) at position 3 gives -2,
  // clamped to 0.
  position_ = std::clamp<std::int64_t>(base + pos, 0, kLimit);
  if (result) *result = position_;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell(int64* pos)
{
  if (!pos) return kInvalidArgument;
  *pos = position_;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::getStreamSize(int64& size)
{
  size = static_cast<int64>(bytes_.size());
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::setStreamSize(int64 size)
{
  // The int32 cap matches the cursor limit in seek.
  if (size < 0 || size > std::numeric_limits<std::int32_t>::max()) return kInvalidArgument;
  try
  {
    bytes_.resize(static_cast<std::size_t>(size), 0);
  }
  catch (const std::bad_alloc&)
  {
    return kOutOfMemory;
  }
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::queryInterface(const TUID queried, void** obj)
{
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (queryAs<IBStream>(queried, this, obj) || queryAs<ISizeableStream>(queried, this, obj)) return kResultOk;
  // A plain FUnknown query returns the IBStream base, because the class has two FUnknown bases and
  // a direct cast would be ambiguous.
  if (FUnknownPrivate::iidEqual(queried, FUnknown::iid))
  {
    addRef();
    *obj = static_cast<IBStream*>(this);
    return kResultOk;
  }
  return kNoInterface;
}

} // namespace vst3host
