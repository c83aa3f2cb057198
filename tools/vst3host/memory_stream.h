// An IBStream over a byte vector, for component and controller state.
#pragma once

#include "vst3host/host_object.h"

#include "pluginterfaces/base/ibstream.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vst3host
{

// Behaves like the SDK's MemoryStream: reads past the end are partial (kResultOk with fewer
// bytes, zero at the end), writes grow the buffer (zero-filling a gap left by a seek past
// the end), seeks clamp at 0 but may go past the end.
class MemoryStream final : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
  MemoryStream() = default;
  explicit MemoryStream(std::span<const std::uint8_t> bytes);
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  virtual ~MemoryStream() = default;

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> takeBytes();
  std::int64_t position() const { return position_; }
  Steinberg::uint32 referenceCount() const { return refs_.value(); }

  Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes,
                                     Steinberg::int32* numBytesRead) override;
  Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                      Steinberg::int32* numBytesWritten) override;
  Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode,
                                     Steinberg::int64* result) override;
  Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;
  Steinberg::tresult PLUGIN_API getStreamSize(Steinberg::int64& size) override;
  Steinberg::tresult PLUGIN_API setStreamSize(Steinberg::int64 size) override;

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return refs_.add(); }
  Steinberg::uint32 PLUGIN_API release() override { return refs_.remove(); }

private:
  std::vector<std::uint8_t> bytes_;
  std::int64_t position_ = 0;
  HostRefCount refs_;
};

} // namespace vst3host
