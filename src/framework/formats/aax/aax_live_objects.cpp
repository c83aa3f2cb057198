/*
 * Holds the one shared live-object counter, created on first use so objects built during static
 * initialisation still find it.
 */
#include "framework/formats/aax/aax_live_objects.h"

namespace iplug
{

std::atomic<int>& AaxLiveObject::Count()
{
  static std::atomic<int> sCount{0};
  return sCount;
}

} // namespace iplug
