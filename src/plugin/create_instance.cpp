/*
 * Creates plug-in objects one at a time under a process-wide lock; a failed allocation yields
 * null.
 */
#include "plugin/ferrolun2.h"

#include <new>

iplug::IMutex& CreationMutex()
{
  static iplug::IMutex sCreationMutex;
  return sCreationMutex;
}

Ferrolun2* CreatePluginInstance(const iplug::InstanceInfo& info)
{
  const iplug::IMutexLock lock(CreationMutex());
  return new (std::nothrow) Ferrolun2(info);
}
