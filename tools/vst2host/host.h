// The host side of the VST2 interface: what the project's host answers an effect, and the record of
// every call an effect made to it.
#pragma once

#include "framework/formats/vst2/vst2_abi.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vst2host
{

class Effect;

/** One call of an effect to its host, with the thread it came from. */
struct HostCall
{
  int32_t opcode = 0;
  int32_t index = 0;
  intptr_t value = 0;
  float opt = 0.0f;
  std::thread::id thread;
};

/**
 * Answers the effects created with it as a simple Linux host does. Every call is recorded, from
 * whichever thread it comes; the record may be read from any thread.
 */
class Host
{
public:
  explicit Host(std::string productString = "Ferrolun2 Host", std::string vendorString = "Ferrolun2");
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  /** Texts the host gives for its product and vendor; an empty one is not given (the call fails). */
  std::string productString;
  std::string vendorString;
  /**
   * Runs on the calling thread after a call is recorded and before it is answered: a test host's own
   * reaction, such as suspending and resuming the effect when it hears of a latency change.
   */
  std::function<void(Effect&, const HostCall&)> reaction;

  std::vector<HostCall> calls() const;
  void clearCalls();

  /** The host callback every effect gets; it finds the effect's host through the effect record. */
  static intptr_t callback(iplug::vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                           void* ptr, float opt);

private:
  friend class Effect;
  // The effect whose entry runs on this thread: calls made before the host has its record come here.
  static thread_local Effect* creating_;

  intptr_t answer(Effect& effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

  mutable std::mutex mutex_;
  std::vector<HostCall> calls_;
};

} // namespace vst2host
