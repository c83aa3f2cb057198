#pragma once

#include <string_view>
#include <vector>

namespace iplug
{

/** One supported channel configuration: channels per input bus and per output bus. */
struct IOConfig
{
  std::vector<int> inputBuses; // main input first, then the side-chain
  std::vector<int> outputBuses;

  int NChannels(bool input) const;
  int NBuses(bool input) const { return static_cast<int>((input ? inputBuses : outputBuses).size()); }
  int BusChannels(bool input, int bus) const;
  bool operator==(const IOConfig&) const = default;
};

/**
 * Parses a channel-I/O text such as "1.1-1 1.2-1 2.2-2": configurations separated by blanks,
 * inputs and outputs by "-", buses by ".". Returns an empty list when the text is malformed.
 */
std::vector<IOConfig> ParseChannelIO(std::string_view text);

/** The largest channel count of a direction over all configurations. */
int MaxNChannels(const std::vector<IOConfig>& configs, bool input);

/** The largest number of buses of a direction over all configurations. */
int MaxNBuses(const std::vector<IOConfig>& configs, bool input);

/** The largest channel count of one bus over all configurations (0 when no configuration has it). */
int MaxBusChannels(const std::vector<IOConfig>& configs, bool input, int bus);

} // namespace iplug
