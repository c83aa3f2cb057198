// The plug-in's own presets: records built from (index, value) pairs or from preset files, the
// user presets of the data folder, and the copy of a record into the framework's preset slot.
#include "plugin/ferrolun2.h"

#include "framework/core/text_encoding.h"
#include "presets/preset_records.h"
#include "presets/state_chunk.h"

#include <dirent.h>
#include <sys/stat.h>

namespace
{

// Every entry the preset does not set takes its parameter's default, then the chunk is written.
void WriteRecord(const Ferrolun2& plugin, PresetRecord& record, std::vector<double>& values)
{
  for (int i = 0; i < plugin.NParams(); ++i)
    if (values[size_t(i)] == ferrolun2::kNotInPreset) values[size_t(i)] = plugin.GetParam(i)->GetDefault();
  const ferrolun2::StateChunkHeader header = ferrolun2::BeginStateChunk(record.mChunk);
  plugin.SerializePresetParams2XMLString(plugin, values.data(), record.mChunk, record.mName);
  ferrolun2::EndStateChunk(record.mChunk, header);
}

} // namespace

void Ferrolun2::MakePresetChunk(PresetRecord& record, const char* name, std::span<const PresetPair> pairs)
{
  record.mInitialized = true;
  record.SetName(name ? name : "");
  std::vector<double> values(size_t(NParams()), ferrolun2::kNotInPreset);
  for (const PresetPair& pair : pairs)
    if (pair.index >= 0 && pair.index < NParams()) values[size_t(pair.index)] = pair.value;
  WriteRecord(*this, record, values);
}

void Ferrolun2::AddFactoryPreset(const char* name, std::span<const PresetPair> pairs)
{
  if (!mCollectFactoryPresets) return;
  mPresetLists.mFactoryPresets.push_back(std::make_unique<PresetRecord>());
  MakePresetChunk(*mPresetLists.mFactoryPresets.back(), name, pairs);
}

void Ferrolun2::MakeUserPresetEntry(PresetRecord* record, const std::string& path, bool presetParamsOnly)
{
  if (!record) return;
  record->mInitialized = true;
  std::vector<double> values(size_t(NParams()), ferrolun2::kNotInPreset);
  std::string name;
  LoadPresetXML2ParamArray(*this, path, values.data(), name, presetParamsOnly);
  record->SetName(iplug::AnsiToUtf8(name));
  WriteRecord(*this, *record, values);
}

void Ferrolun2::RescanUserPresets()
{
  mPresetLists.mUserPresets.clear();
  dirent** entries = nullptr;
  // Name order by the locale's collation, as the user sees names listed.
  const int n = scandir(mDataFolder.Get(), &entries, nullptr, alphasort);
  if (n < 0) return;
  // A listing holds "." and ".." at least; less is a failed one.
  for (int i = 0; i < n; ++i)
  {
    const std::string name = entries[i]->d_name;
    free(entries[i]);
    if (n < 2 || name.find(".kvp") == std::string::npos) continue;
    const std::string path = std::string(mDataFolder.Get()) + "/" + name;
    struct stat info
    {
    };
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    std::string presetName;
    if (!_LoadPresetXML(*this, path, presetName, false, true)) continue;
    auto record = std::make_unique<PresetRecord>();
    MakeUserPresetEntry(record.get(), path, mPresetParamsOnly);
    mPresetLists.mUserPresets.push_back(std::move(record));
  }
  free(entries);
}

void CopyPresetToSlot0(iplug::IPluginBase& plugin, const PresetRecord& record)
{
  iplug::IPreset* slot = plugin.GetPreset(0);
  if (!slot) return;
  slot->mChunk.Clear();
  slot->mChunk.PutChunk(record.mChunk);
  slot->mInitialized = true;
  slot->SetName(record.mName);
}
