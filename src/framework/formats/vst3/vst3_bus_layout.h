#pragma once

#include "framework/core/channel_io.h"

#include <array>
#include <vector>

namespace iplug
{

/**
 * The audio buses a VST3 host sees, made from the channel-I/O configurations: a main input, a
 * side-chain input when some configuration has one, and a main output. An arrangement is accepted
 * only when it matches one configuration exactly.
 */
class Vst3BusLayout
{
public:
  static constexpr int kMaxBuses = 2;

  explicit Vst3BusLayout(const std::vector<IOConfig>& configs);

  int NBuses(bool input) const { return input ? mNInBuses : mNOutBuses; }
  int BusChannels(bool input, int bus) const;
  bool IsBusActive(bool input, int bus) const;
  /** False when the bus does not exist. */
  bool SetBusActive(bool input, int bus, bool active);

  /** Whether these channel counts, one per bus, form a configuration of the build. */
  bool Accepts(const int* inChannels, int nIn, const int* outChannels, int nOut) const;
  /** Takes the counts when they are accepted; otherwise keeps the current arrangement. */
  bool SetArrangement(const int* inChannels, int nIn, const int* outChannels, int nOut);

  /** Channels of the active buses of a direction, main bus first. */
  int ConnectedChannels(bool input) const;

private:
  std::vector<IOConfig> mConfigs;
  int mNInBuses = 0;
  int mNOutBuses = 0;
  std::array<int, kMaxBuses> mInChannels{};
  std::array<int, kMaxBuses> mOutChannels{};
  std::array<bool, kMaxBuses> mInActive{};
  std::array<bool, kMaxBuses> mOutActive{};
};

} // namespace iplug
