// One VST2 effect instance and the host calls made on it.
#pragma once

#include "vst2host/host.h"
#include "vst2host/library.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace vst2host
{

/** What a host learns of a parameter. */
struct ParameterDescription
{
  int index = 0;
  std::string name;      // the long name when the effect gives its properties, else its short name
  std::string shortName; // effGetParamName
  std::string label;
  std::string display;
  float value = 0.0f;
  bool automatable = false;
};

/**
 * An effect made by a library's entry. The host keeps its own pointer in the record's first reserved
 * field, as Linux hosts do. Threads: the thread that opens the effect is its UI thread; process() may
 * run on another thread, as in a host.
 */
class Effect
{
  struct Key
  {
    explicit Key() = default;
  };

public:
  Effect(Key, std::shared_ptr<Library> library, Host& host);
  /** Calls `entry` (VSTPluginMain or main) of the library, or any entry function when it is null. */
  static std::unique_ptr<Effect> create(std::shared_ptr<Library> library, iplug::vst2::PluginEntry entry,
                                        Host& host, std::string& error);
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;
  /** Suspends when needed and closes the effect. */
  ~Effect();

  /** The record; null after close(). */
  iplug::vst2::AEffect* raw() const { return effect_; }
  Host& host() const { return host_; }
  intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f);

  // Life cycle
  void open();
  void setSampleRate(double rate);
  void setBlockSize(int frames);
  /** Tells the effect the main input and output channel counts; false when it refuses them. */
  bool setSpeakerArrangement(int inputChannels, int outputChannels);
  void resume();
  void suspend();
  bool resumed() const { return resumed_; }
  /** Closes the effect, which ends it; later calls do nothing. */
  void close();
  double sampleRate() const { return sampleRate_; }
  int blockSize() const { return blockSize_; }
  std::thread::id openedOn() const { return openedOn_; }

  // Processing: one pointer per pin of the record; a test may pass null pointers.
  void process(float** inputs, float** outputs, int32_t frames);
  void process(double** inputs, double** outputs, int32_t frames);
  int32_t latency() const { return effect_ ? effect_->initialDelay : 0; }

  // Parameters
  int32_t parameterCount() const { return effect_ ? effect_->numParams : 0; }
  float getParameter(int32_t index) const;
  void setParameter(int32_t index, float value);
  ParameterDescription parameter(int32_t index);
  std::vector<ParameterDescription> parameters();

  // Texts
  std::string effectName();
  std::string vendorString();
  std::string productString();
  std::string programName();

  // State
  std::vector<std::uint8_t> getChunk(bool program = true);
  bool setChunk(std::span<const std::uint8_t> bytes, bool program = true);

private:
  std::string text(int32_t opcode, int32_t index = 0);

  std::shared_ptr<Library> library_; // first declared, last destroyed: the effect's code lives in it
  Host& host_;
  iplug::vst2::AEffect* effect_ = nullptr;
  bool resumed_ = false;
  double sampleRate_ = 44100.0;
  int blockSize_ = 1024;
  std::thread::id openedOn_;
};

} // namespace vst2host
