/*
 * Turns a channel I/O description into one configuration per item and answers channel and bus
 * counts across those configurations. Items are separated by spaces and have the form
 * inputs-outputs, each side a dot-separated list of channel counts, one per bus. For example, "2-2
 * 1.1-2" gives two configurations: 2 in and 2 out on one bus each, then two 1-channel input buses
 * with one 2-channel output bus. Any malformed item makes the whole result empty. Each Max
 * function takes the largest value over all configurations, and 0 for an empty list.
 */
#include "framework/core/channel_io.h"

#include <algorithm>

namespace iplug
{

int IOConfig::NChannels(bool input) const
{
  int n = 0;
  for (const int c : input ? inputBuses : outputBuses) n += c;
  return n;
}

int IOConfig::BusChannels(bool input, int bus) const
{
  const auto& buses = input ? inputBuses : outputBuses;
  // A bus outside the list counts as 0 channels, so callers may ask about any index.
  return bus >= 0 && bus < static_cast<int>(buses.size()) ? buses[static_cast<size_t>(bus)] : 0;
}

namespace
{

bool ParseBusList(std::string_view text, std::vector<int>& buses)
{
  if (text.empty()) return false;
  size_t pos = 0;
  while (true)
  {
    const size_t dot = text.find('.', pos);
    const std::string_view item = text.substr(pos, dot == std::string_view::npos ? text.npos : dot - pos);
    // Empty items, as in "2..2" or a trailing dot, are rejected, and so are items of more than two
    // digits, so a bus holds 0 to 99 channels.
    if (item.empty() || item.size() > 2) return false;
    int channels = 0;
    for (const char c : item)
    {
      if (c < '0' || c > '9') return false;
      channels = channels * 10 + (c - '0');
    }
    buses.push_back(channels);
    if (dot == std::string_view::npos) return true;
    pos = dot + 1;
  }
}

} // namespace

std::vector<IOConfig> ParseChannelIO(std::string_view text)
{
  std::vector<IOConfig> configs;
  size_t pos = 0;
  while (pos < text.size())
  {
    if (text[pos] == ' ')
    {
      ++pos;
      continue;
    }
    const size_t end = std::min(text.find(' ', pos), text.size());
    const std::string_view item = text.substr(pos, end - pos);
    // Only the first dash splits the item; a second dash ends up in the output list and fails the
    // digit check.
    const size_t dash = item.find('-');
    IOConfig config;
    if (dash == std::string_view::npos || !ParseBusList(item.substr(0, dash), config.inputBuses) ||
        !ParseBusList(item.substr(dash + 1), config.outputBuses))
      return {};
    configs.push_back(std::move(config));
    pos = end;
  }
  return configs;
}

int MaxNChannels(const std::vector<IOConfig>& configs, bool input)
{
  int n = 0;
  for (const auto& c : configs) n = std::max(n, c.NChannels(input));
  return n;
}

int MaxNBuses(const std::vector<IOConfig>& configs, bool input)
{
  int n = 0;
  for (const auto& c : configs) n = std::max(n, c.NBuses(input));
  return n;
}

int MaxBusChannels(const std::vector<IOConfig>& configs, bool input, int bus)
{
  int n = 0;
  for (const auto& c : configs) n = std::max(n, c.BusChannels(input, bus));
  return n;
}

} // namespace iplug
