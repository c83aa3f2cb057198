// The plug-in's own presets: records built from (index, value) pairs or from preset files, the
// user presets of the data folder, and the copy of a record into the framework's preset slot.
#include "plugin/ferrolun2.h"

#include "framework/core/text_encoding.h"
#include "presets/preset_records.h"
#include "presets/state_chunk.h"

namespace
{

// Every entry the preset does not set takes its parameter's default, then the chunk is written.
void WriteRecord(const Ferrolun2& plugin, PresetRecord& record, std::vector<double>& values)
{
  // The test is exact equality with kNotInPreset, so any entry holding that very value counts as
  // unset and takes the default.
  for (int i = 0; i < plugin.NParams(); ++i)
    if (values[size_t(i)] == ferrolun2::kNotInPreset) values[size_t(i)] = plugin.GetParam(i)->GetDefault();
  // The header must go before the text and be ended after it: EndStateChunk measures both sizes
  // from the positions BeginStateChunk recorded, so the XML text lands inside both spans.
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
  // Pairs with an index outside 0 to NParams() - 1 are dropped; of two pairs for one index the
  // later wins.
  for (const PresetPair& pair : pairs)
    if (pair.index >= 0 && pair.index < NParams()) values[size_t(pair.index)] = pair.value;
  WriteRecord(*this, record, values);
}

void Ferrolun2::AddFactoryPreset(const char* name, std::span<const PresetPair> pairs)
{
  // While factory presets are not being collected the call adds nothing.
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
  // Parameters the file leaves unset keep kNotInPreset and take their defaults in WriteRecord.
  LoadPresetXML2ParamArray(*this, path, values.data(), name, presetParamsOnly);
  record->SetName(iplug::AnsiToUtf8(name));
  WriteRecord(*this, *record, values);
}

bool Ferrolun2::ReadUserPreset(const std::string& path, UserPreset& preset) const
{
  // Reset first so values from an earlier read of the same preset cannot remain.
  preset.mValues.assign(size_t(NParams()), ferrolun2::kNotInPreset);
  std::string name;
  if (!LoadPresetXML2ParamArray(*this, path, preset.mValues.data(), name, false)) return false;
  // Cut as a slot name here so the menu shows the name the record will carry.
  preset.mName = PresetRecord::SlotName(iplug::AnsiToUtf8(name));
  return true;
}

void Ferrolun2::MakeUserPresetRecord(const UserPreset& preset, PresetRecord& record) const
{
  record.mInitialized = true;
  record.SetName(preset.mName);
  std::vector<double> values = preset.mValues;
  // Makes the vector NParams() long whatever mValues holds: extra entries dropped, missing ones
  // marked unset.
  values.resize(size_t(NParams()), ferrolun2::kNotInPreset);
  WriteRecord(*this, record, values);
}

void Ferrolun2::RescanUserPresets()
{
  // Without a data folder the empty name cannot be stamped, so the list becomes empty; when the
  // scan goes to the background the old list stays until CollectUserPresets.
  mUserPresetScan.Refresh(HasDataFolder() ? mDataFolder.Get() : "");
  mPresetLists.mUserPresets = mUserPresetScan.Presets();
}

bool Ferrolun2::CollectUserPresets()
{
  if (!mUserPresetScan.Collect()) return false;
  mPresetLists.mUserPresets = mUserPresetScan.Presets();
  return true;
}

void CopyPresetToSlot0(iplug::IPluginBase& plugin, const PresetRecord& record)
{
  // Without a slot 0 nothing is copied; the slot is cleared first so it holds only this record's
  // chunk.
  iplug::IPreset* slot = plugin.GetPreset(0);
  if (!slot) return;
  slot->mChunk.Clear();
  slot->mChunk.PutChunk(record.mChunk);
  slot->mInitialized = true;
  slot->SetName(record.mName);
}
