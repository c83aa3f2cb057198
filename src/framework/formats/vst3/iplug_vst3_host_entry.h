#pragma once

#include "framework/formats/vst3/iplug_vst3.h"

namespace iplug
{

/**
 * Marks a call the host makes into the object. On the way out of the outermost such call on the
 * host's UI thread, with the object's work done and no lock held, what waits for the host is
 * handed to it: for a host without a run loop this is the one moment its UI thread is ours.
 */
class IPlugVST3::HostEntry
{
public:
  explicit HostEntry(IPlugVST3& plug) : mPlug(plug), mOnUIThread(plug.OnUIThread())
  {
    if (mOnUIThread) ++mPlug.mUIDepth;
  }
  ~HostEntry()
  {
    if (mOnUIThread && --mPlug.mUIDepth == 0) mPlug.DeliverHostCalls();
  }
  HostEntry(const HostEntry&) = delete;
  HostEntry& operator=(const HostEntry&) = delete;

private:
  IPlugVST3& mPlug;
  const bool mOnUIThread;
};

} // namespace iplug
