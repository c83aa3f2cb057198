/*
 * Builds the buses a VST3 host sees from the channel-I/O configurations and keeps each bus's
 * channel count and active flag per direction. The constructor fixes the bus counts and starts
 * from the widest configuration. SetArrangement replaces the counts only when Accepts finds an
 * exact match, and ConnectedChannels adds up what the active buses carry.
 */
#include "framework/formats/vst3/vst3_bus_layout.h"

#include <algorithm>

namespace iplug
{

Vst3BusLayout::Vst3BusLayout(const std::vector<IOConfig>& configs) : mConfigs(configs)
{
  for (const auto& c : mConfigs)
  {
    // Each bus count is the largest any configuration has, capped at kMaxBuses, so one
    // configuration with a side-chain gives every arrangement two input buses.
    mNInBuses = std::max(mNInBuses, std::min(c.NBuses(true), kMaxBuses));
    mNOutBuses = std::max(mNOutBuses, std::min(c.NBuses(false), kMaxBuses));
  }
  // Start with the widest configuration; only the main buses start active.
  const IOConfig* widest = nullptr;
  // The comparison is strict, so of two configurations with the same channel total the earlier one
  // is kept.
  for (const auto& c : mConfigs)
    if (!widest ||
        c.NChannels(true) + c.NChannels(false) > widest->NChannels(true) + widest->NChannels(false))
      widest = &c;
  for (int b = 0; b < kMaxBuses; ++b)
  {
    mInChannels[size_t(b)] = widest ? widest->BusChannels(true, b) : 0;
    mOutChannels[size_t(b)] = widest ? widest->BusChannels(false, b) : 0;
  }
  // Only bus 0 starts active, so a side-chain stays off until the host activates it.
  mInActive[0] = mNInBuses > 0;
  mOutActive[0] = mNOutBuses > 0;
}

int Vst3BusLayout::BusChannels(bool input, int bus) const
{
  if (bus < 0 || bus >= NBuses(input)) return 0;
  return (input ? mInChannels : mOutChannels)[size_t(bus)];
}

bool Vst3BusLayout::IsBusActive(bool input, int bus) const
{
  if (bus < 0 || bus >= NBuses(input)) return false;
  return (input ? mInActive : mOutActive)[size_t(bus)];
}

bool Vst3BusLayout::SetBusActive(bool input, int bus, bool active)
{
  if (bus < 0 || bus >= NBuses(input)) return false;
  (input ? mInActive : mOutActive)[size_t(bus)] = active;
  return true;
}

bool Vst3BusLayout::Accepts(const int* inChannels, int nIn, const int* outChannels, int nOut) const
{
  // The host must give exactly one count per bus, and one configuration that matches every bus in
  // both directions is enough.
  if (nIn != mNInBuses || nOut != mNOutBuses || (nIn > 0 && !inChannels) || (nOut > 0 && !outChannels))
    return false;
  return std::any_of(mConfigs.begin(), mConfigs.end(),
                     [&](const IOConfig& c)
                     {
                       for (int b = 0; b < mNInBuses; ++b)
                         if (c.BusChannels(true, b) != inChannels[b]) return false;
                       for (int b = 0; b < mNOutBuses; ++b)
                         if (c.BusChannels(false, b) != outChannels[b]) return false;
                       return true;
                     });
}

bool Vst3BusLayout::SetArrangement(const int* inChannels, int nIn, const int* outChannels, int nOut)
{
  if (!Accepts(inChannels, nIn, outChannels, nOut)) return false;
  for (int b = 0; b < mNInBuses; ++b) mInChannels[size_t(b)] = inChannels[b];
  for (int b = 0; b < mNOutBuses; ++b) mOutChannels[size_t(b)] = outChannels[b];
  return true;
}

int Vst3BusLayout::ConnectedChannels(bool input) const
{
  int n = 0;
  // Inactive buses add nothing: an active 2-channel main input with an inactive 2-channel
  // side-chain gives 2.
  for (int b = 0; b < NBuses(input); ++b)
    if (IsBusActive(input, b)) n += BusChannels(input, b);
  return n;
}

} // namespace iplug
