#pragma once

#include "framework/core/host_call_queue.h"
#include "framework/core/imutex.h"
#include "framework/core/iplugin_base.h"
#include "framework/core/ui_timer.h"

namespace iplug
{

/** The part of a plug-in that talks to the host's API: host edits, UI timer, host identity. */
class IPlugAPIBase : public IPluginBase
{
public:
  IPlugAPIBase(const PluginConfig& config, PluginApi api);
  ~IPlugAPIBase() override;

  /** Called every 20 ms on the UI side, whether or not an editor is open. */
  virtual void OnPeriodicUpdate() {}

  /** Sets a parameter from the plug-in's own code and tells the host. */
  void SetParamFromNormalized(int paramIdx, double normalized, bool callOnParamChange);

  /** An editor control set a parameter: the plug-in hears of it and the host is told. */
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override { BeginHostEdit(paramIdx); }
  void EndInformHostOfParamChangeFromUI(int paramIdx) override { EndHostEdit(paramIdx); }

  /**
   * Edit gestures and values towards the host. Callable from any thread: they are queued and the
   * format hands them to the host on its UI thread.
   */
  void BeginHostEdit(int paramIdx) { mHostCalls.BeginEdit(paramIdx); }
  void EndHostEdit(int paramIdx) { mHostCalls.EndEdit(paramIdx); }
  void SendParamToHost(int paramIdx, double normalized) { mHostCalls.Edit(paramIdx, normalized); }

  /** Tells the host that every parameter may have a new value (after a state or preset load). */
  void InformHostOfAllParams() { mHostCalls.RequestRestart(HostCallQueue::kRestartParamValues); }

  /** Takes the host's name and, the first time, identifies the host by it. */
  void SetHost(const char* name);

  /** Held by every UI tick and by every editor event. */
  IMutex& GetUILock() { return mUILock; }

protected:
  /** The format layer starts the timer once the plug-in is fully built, and stops it before teardown. */
  void StartUITimerThread() { mTimer.StartThread(); }
  void StopUITimer() { mTimer.StopThread(); }
  bool UITimerOnThread() const { return mTimer.ThreadRunning(); }
  /** A run-loop tick from the host. */
  void TickUITimer() { mTimer.Tick(); }

  /** The framework's work on each tick; formats add theirs and then call this. */
  virtual void OnTimer();

  /** What waits for the host; formats deliver it on the host's UI thread, outside every lock. */
  HostCallQueue& HostCalls() { return mHostCalls; }

private:
  IMutex mUILock;
  HostCallQueue mHostCalls;
  UITimer mTimer;
};

} // namespace iplug
