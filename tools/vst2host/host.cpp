/*
 * Answers the callbacks effects make. The static callback finds the owning Effect in resvd1, or in
 * the thread-local creating_ while an entry is still running, and forwards the call to that
 * Effect's Host. answer() logs each call under mutex_, lets the reaction see it, then replies with
 * the version, id, sample rate, block size, its strings, 1 for edits and display updates, or 0
 * otherwise.
 */
#include "vst2host/host.h"

#include "vst2host/effect.h"

#include <cstring>

namespace vst2host
{
using namespace iplug::vst2;

// Being thread_local, creating_ lets creations running on different threads each see only their
// own Effect.
thread_local Effect* Host::creating_ = nullptr;

namespace
{

intptr_t copyText(void* ptr, int size, const std::string& text)
{
  if (!ptr || text.empty()) return 0;
  auto* dst = static_cast<char*>(ptr);
  // size - 1 leaves room for the NUL; with size 64, a 70-character text keeps 63 characters.
  const auto n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(dst, text.data(), n);
  dst[n] = '\0';
  return 1;
}

} // namespace

Host::Host(std::string productString_, std::string vendorString_)
    : productString(std::move(productString_)), vendorString(std::move(vendorString_))
{
}

std::vector<HostCall> Host::calls() const
{
  const std::lock_guard lock(mutex_);
  return calls_;
}

void Host::clearCalls()
{
  const std::lock_guard lock(mutex_);
  calls_.clear();
}

intptr_t Host::callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
  // The host's own pointer lives in the record's first reserved field from the moment it has the record.
  Effect* owner = effect ? reinterpret_cast<Effect*>(effect->resvd1) : nullptr;
  if (!owner) owner = creating_;
  // Without an owner, only audioMasterVersion gets a non-zero answer.
  if (!owner) return opcode == audioMasterVersion ? kVstVersion : 0;
  return owner->host().answer(*owner, opcode, index, value, ptr, opt);
}

intptr_t Host::answer(Effect& effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
  const HostCall call{opcode, index, value, opt, std::this_thread::get_id()};
  {
    const std::lock_guard lock(mutex_);
    calls_.push_back(call);
  }
  // The reaction runs after the lock is released, so it may call calls() without deadlocking.
  if (reaction) reaction(effect, call);
  switch (opcode)
  {
  case audioMasterVersion:
    return kVstVersion;
  case audioMasterCurrentId:
    return effect.raw() ? effect.raw()->uniqueID : 0;
  case audioMasterGetSampleRate:
    // The rate is truncated to an integer; for example, 44100.5 gives 44100.
    return static_cast<intptr_t>(effect.sampleRate());
  case audioMasterGetBlockSize:
    return effect.blockSize();
  case audioMasterGetProductString:
    return copyText(ptr, kMaxProductStrLen, productString);
  case audioMasterGetVendorString:
    return copyText(ptr, kMaxVendorStrLen, vendorString);
  case audioMasterGetVendorVersion:
    return 1;
  case audioMasterAutomate:
  case audioMasterBeginEdit:
  case audioMasterEndEdit:
  case audioMasterIOChanged:
  case audioMasterUpdateDisplay:
    return 1;
  default:
    return 0;
  }
}

} // namespace vst2host
