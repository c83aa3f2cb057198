#include "presets/user_preset_scan.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <locale.h>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ferrolun2
{

struct UserPresetScanState
{
  std::string folder;
  bool folderSeen = false; // the folder could be looked at
  FileStamp folderStamp;
  // The folder changed so shortly before it was looked at that a further change may carry the same
  // time: the next refresh lists it again.
  bool racy = false;
  std::int64_t timeNs = 0; // when the folder was looked at
  std::shared_ptr<const UserPresetList> presets = std::make_shared<const UserPresetList>();
  std::unordered_map<std::string, FileStamp> refused; // files that are not presets, as they were
};

namespace
{

std::int64_t Ns(const timespec& t)
{
  return std::int64_t(t.tv_sec) * 1'000'000'000 + std::int64_t(t.tv_nsec);
}

FileStamp StampOf(const struct stat& s)
{
  return {std::uint64_t(s.st_dev), std::uint64_t(s.st_ino), std::int64_t(s.st_size), Ns(s.st_mtim),
          Ns(s.st_ctim)};
}

/**
 * Last changed well before a time, so that a later change carries a later time. The status-change
 * time is the one to go by: it is always the time of the change, where a modification time can be
 * set to anything.
 */
bool Settled(const FileStamp& stamp, std::int64_t timeNs, std::int64_t settleNs)
{
  return timeNs - stamp.changedNs >= settleNs;
}

bool FolderStamp(const std::string& folder, FileStamp& stamp)
{
  struct stat s
  {
  };
  if (folder.empty() || stat(folder.c_str(), &s) != 0 || !S_ISDIR(s.st_mode)) return false;
  stamp = StampOf(s);
  return true;
}

/** Only names ending in ".kvp" are presets: not "x.kvp.bak", not a save's temporary "x.kvp.XXXXXX". */
bool IsPresetFileName(std::string_view name)
{
  return name.size() >= 4 && name.substr(name.size() - 4) == ".kvp";
}

/** The collation of the process's locale when the scan began, for a thread that must not read it. */
class Collation
{
public:
  Collation()
  {
    const char* name = std::setlocale(LC_COLLATE, nullptr);
    mLocale = newlocale(LC_COLLATE_MASK, name ? name : "C", locale_t(nullptr));
    if (!mLocale) mLocale = newlocale(LC_COLLATE_MASK, "C", locale_t(nullptr));
  }
  ~Collation()
  {
    if (mLocale) freelocale(mLocale);
  }
  Collation(const Collation&) = delete;
  Collation& operator=(const Collation&) = delete;

  /** Name order as the user sees names listed; names the locale takes as equal by their bytes. */
  bool Less(const std::string& a, const std::string& b) const
  {
    const int c = mLocale ? strcoll_l(a.c_str(), b.c_str(), mLocale) : 0;
    return c != 0 ? c < 0 : a < b;
  }

private:
  locale_t mLocale = locale_t(nullptr);
};

struct DirCloser
{
  void operator()(DIR* d) const { closedir(d); }
};

} // namespace

class UserPresetScanJob
{
public:
  UserPresetScanJob(std::string folder, std::shared_ptr<const UserPresetScanState> previous,
                    const UserPresetScan::Reader& reader, std::int64_t settleNs)
      : mFolder(std::move(folder)), mPrevious(std::move(previous)), mReader(reader), mSettleNs(settleNs)
  {
  }

  /** Lists the folder and looks at each preset file; false when it holds more than `limit` entries. */
  bool List(size_t limit)
  {
    mEntries.clear();
    mUnreadFiles = 0;
    mUnreadBytes = 0;
    mFolderSeen = FolderStamp(mFolder, mFolderStamp);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    mTimeNs = Ns(now);
    mRacy = mFolderSeen && !Settled(mFolderStamp, mTimeNs, mSettleNs);
    if (!mFolderSeen) return true;
    const std::unique_ptr<DIR, DirCloser> dir(opendir(mFolder.c_str()));
    if (!dir) return true;

    // What the previous scan of this folder read stays as it is while its file does.
    std::unordered_map<std::string_view, const UserPreset*> known;
    const bool samePlace = mPrevious && mPrevious->folder == mFolder;
    // A file that changed just before the previous scan looked at it may have changed again since
    // with the same time: it is read again.
    const auto unchanged = [&](const FileStamp& before, const FileStamp& after)
    { return before == after && Settled(before, mPrevious->timeNs, mSettleNs); };
    if (samePlace)
      for (const UserPreset& p : *mPrevious->presets) known.emplace(p.mFileName, &p);
    const std::unordered_map<std::string, FileStamp>* refused = samePlace ? &mPrevious->refused : nullptr;

    size_t seen = 0;
    while (const dirent* e = readdir(dir.get()))
    {
      if (limit != 0 && ++seen > limit) return false;
      if (!IsPresetFileName(e->d_name)) continue;
      struct stat s
      {
      };
      // A link to a preset file counts as the file; folders and other kinds do not count.
      if (fstatat(dirfd(dir.get()), e->d_name, &s, 0) != 0 || !S_ISREG(s.st_mode)) continue;
      Entry entry;
      entry.name = e->d_name;
      entry.stamp = StampOf(s);
      if (const auto k = known.find(entry.name);
          k != known.end() && unchanged(k->second->mStamp, entry.stamp))
        entry.known = k->second;
      else if (refused && refused->contains(entry.name) && unchanged(refused->at(entry.name), entry.stamp))
        entry.refused = true;
      else
      {
        ++mUnreadFiles;
        mUnreadBytes += entry.stamp.size;
      }
      mEntries.push_back(std::move(entry));
    }
    return true;
  }

  size_t UnreadFiles() const { return mUnreadFiles; }
  std::int64_t UnreadBytes() const { return mUnreadBytes; }

  /** Reads the new and changed files and puts the list in name order; false when stopped. */
  bool Finish(const std::atomic<bool>* stop)
  {
    for (Entry& entry : mEntries)
    {
      if (entry.known || entry.refused) continue;
      if (stop && stop->load(std::memory_order_relaxed)) return false;
      entry.read.mFileName = entry.name;
      entry.read.mStamp = entry.stamp;
      entry.refused = !mReader(mFolder + "/" + entry.name, entry.read);
    }
    const Collation collation;
    std::sort(mEntries.begin(), mEntries.end(),
              [&](const Entry& a, const Entry& b) { return collation.Less(a.name, b.name); });

    auto state = std::make_shared<UserPresetScanState>();
    state->folder = mFolder;
    state->folderSeen = mFolderSeen;
    state->folderStamp = mFolderStamp;
    state->racy = mRacy;
    state->timeNs = mTimeNs;
    auto presets = std::make_shared<UserPresetList>();
    presets->reserve(mEntries.size());
    for (Entry& entry : mEntries)
    {
      if (entry.refused)
        state->refused.emplace(std::move(entry.name), entry.stamp);
      else
        presets->push_back(entry.known ? *entry.known : std::move(entry.read));
    }
    state->presets = std::move(presets);
    mResult = std::move(state);
    return true;
  }

  /** The finished scan's state; null when it was stopped. */
  std::shared_ptr<const UserPresetScanState> Result() const { return mResult; }

private:
  struct Entry
  {
    std::string name;
    FileStamp stamp;
    const UserPreset* known = nullptr; // unchanged since the previous scan, which keeps it
    bool refused = false;
    UserPreset read;
  };

  std::string mFolder;
  std::shared_ptr<const UserPresetScanState> mPrevious;
  const UserPresetScan::Reader& mReader;
  std::int64_t mSettleNs;
  bool mFolderSeen = false;
  FileStamp mFolderStamp;
  bool mRacy = false;
  std::int64_t mTimeNs = 0;
  std::vector<Entry> mEntries;
  size_t mUnreadFiles = 0;
  std::int64_t mUnreadBytes = 0;
  std::shared_ptr<const UserPresetScanState> mResult;
};

UserPresetScan::UserPresetScan(Reader reader, std::int64_t settleNs)
    : mReader(std::move(reader)), mSettleNs(settleNs), mPresets(std::make_shared<const UserPresetList>())
{
}

UserPresetScan::~UserPresetScan()
{
  mStop.store(true, std::memory_order_relaxed);
  if (mWorkerRunning) pthread_join(mWorker, nullptr);
}

void* UserPresetScan::RunWorker(void* self)
{
  auto& scan = *static_cast<UserPresetScan*>(self);
  if (!scan.mWorkerListed) scan.mJob->List(0);
  scan.mJob->Finish(&scan.mStop);
  scan.mDone.store(true, std::memory_order_release);
  return nullptr;
}

void UserPresetScan::Refresh(const std::string& folder)
{
  Collect();
  if (mWorkerRunning) return;
  if (mState && mState->folder == folder && !mState->racy)
  {
    FileStamp stamp;
    const bool seen = FolderStamp(folder, stamp);
    if (seen == mState->folderSeen && (!seen || stamp == mState->folderStamp)) return;
  }

  auto job = std::make_unique<UserPresetScanJob>(folder, mState, mReader, mSettleNs);
  const bool listed = job->List(kInlineEntries);
  if (listed && job->UnreadFiles() <= kInlineFiles && job->UnreadBytes() <= kInlineBytes)
  {
    job->Finish(nullptr);
    Adopt(*job);
    return;
  }
  mJob = std::move(job);
  mWorkerListed = listed;
  mStop.store(false, std::memory_order_relaxed);
  mDone.store(false, std::memory_order_relaxed);
  mWorkerRunning = pthread_create(&mWorker, nullptr, &UserPresetScan::RunWorker, this) == 0;
  if (mWorkerRunning) return;
  // No thread to be had: the scan is done here after all.
  RunWorker(this);
  mDone.store(false, std::memory_order_relaxed);
  Adopt(*mJob);
  mJob.reset();
}

bool UserPresetScan::Collect()
{
  if (!mWorkerRunning || !mDone.load(std::memory_order_acquire)) return false;
  pthread_join(mWorker, nullptr);
  mWorkerRunning = false;
  const std::unique_ptr<UserPresetScanJob> job = std::move(mJob);
  if (!job->Result()) return false;
  Adopt(*job);
  return true;
}

void UserPresetScan::Adopt(UserPresetScanJob& job)
{
  mState = job.Result();
  mPresets = mState->presets;
}

} // namespace ferrolun2
