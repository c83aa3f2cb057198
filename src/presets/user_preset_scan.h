#pragma once

#include "presets/preset_lists.h"

#include <atomic>
#include <functional>
#include <memory>
#include <pthread.h>
#include <string>

namespace ferrolun2
{

/** What a scan found, and what the next one needs to tell what changed since. */
struct UserPresetScanState;

/** A scan in progress: the listing of the folder and the files still to be read. */
class UserPresetScanJob;

/**
 * Keeps the list of user presets (files ending in ".kvp" in the data folder) up to date without
 * holding up the UI thread.
 *
 * A refresh does nothing while the folder is as the last scan found it (same folder, same time of
 * last change: every save replaces its file through a rename, which changes the folder). Otherwise
 * the folder is listed again and only the files that are new or changed since are read. A small
 * change is read at once; a large folder, or many or big files to read, go to a background scan
 * whose list the UI thread takes over (Collect) once it is finished.
 *
 * All calls come from the UI thread. The background scan calls only the reader given here, never
 * the host, and hands its list over through one release store.
 */
class UserPresetScan
{
public:
  /** Reads one preset file into a preset (name, values); false when it is not a preset. Any thread. */
  using Reader = std::function<bool(const std::string& path, UserPreset& preset)>;

  // Read on the UI thread at once: a listing of at most this many entries, then at most this many
  // new or changed files and bytes; a larger scan goes to the background.
  static constexpr size_t kInlineEntries = 2048;
  static constexpr size_t kInlineFiles = 32;
  static constexpr std::int64_t kInlineBytes = 4 * 1024 * 1024;

  /**
   * File times come from a clock that ticks in steps of a few milliseconds: a file or folder that
   * changed less than `settleNs` before a scan looked at it is looked at again by the next.
   */
  static constexpr std::int64_t kSettleNs = 2'000'000'000;

  explicit UserPresetScan(Reader reader, std::int64_t settleNs = kSettleNs);
  /** Stops a background scan and waits for it: at most the reading of one file. */
  ~UserPresetScan();
  UserPresetScan(const UserPresetScan&) = delete;
  UserPresetScan& operator=(const UserPresetScan&) = delete;

  /** Brings the list up to date with the folder, at once or through a background scan. */
  void Refresh(const std::string& folder);
  /** Takes over the list of a finished background scan; true when it did. */
  bool Collect();
  /** A background scan is running: the list may still change. */
  bool Scanning() const { return mWorkerRunning; }
  /** The list the last finished scan found. */
  const std::shared_ptr<const UserPresetList>& Presets() const { return mPresets; }

private:
  void Adopt(UserPresetScanJob& job);
  static void* RunWorker(void* self);

  Reader mReader;
  std::int64_t mSettleNs;
  std::shared_ptr<const UserPresetScanState> mState;
  std::shared_ptr<const UserPresetList> mPresets;
  std::unique_ptr<UserPresetScanJob> mJob; // the worker's while it runs
  std::atomic<bool> mStop{false};
  std::atomic<bool> mDone{false};
  pthread_t mWorker{};
  bool mWorkerRunning = false;
  bool mWorkerListed = false; // the UI thread listed the folder already
};

} // namespace ferrolun2
