/*
 * Converts parameter values into the XML text that state chunks and preset records carry, and
 * back, through BuildPresetTree, PrintTree and ReadPresetText. The writers build a tree from a
 * value source (live parameters or a given array), print it and append the text to the chunk. The
 * reader takes a 4-byte length at start, checks it against the bytes left, parses the text, then
 * sets the values and notifies the plug-in once.
 */
#include "presets/ixml_parameters.h"

#include "presets/xml_tree_text.h"

#include <cstdint>
#include <string_view>

namespace
{

bool AppendText(iplug::IChunkBuffer& chunk, const std::string& text)
{
  // An empty printed tree appends nothing, so the chunk is left as it was and the caller sees
  // false.
  if (text.empty()) return false;
  chunk.PutStr(text);
  return true;
}

} // namespace

bool IXMLParameters::SerializeParams2XMLString(const iplug::IPluginBase& plugin,
                                               iplug::IChunkBuffer& chunk) const
{
  // The tree carries the name of preset slot 0, or an empty name when there is no such slot.
  const iplug::IPreset* slot = plugin.GetPreset(0);
  const TiXmlDocument document = ferrolun2::BuildPresetTree(
      plugin, slot ? slot->mName : std::string(), [&](int i) { return plugin.GetParam(i)->Value(); });
  return AppendText(chunk, ferrolun2::PrintTree(document));
}

bool IXMLParameters::SerializePresetParams2XMLString(const iplug::IPluginBase& plugin, const double* values,
                                                     iplug::IChunkBuffer& chunk,
                                                     const std::string& presetName) const
{
  const TiXmlDocument document =
      ferrolun2::BuildPresetTree(plugin, presetName, [&](int i) { return values[i]; });
  return AppendText(chunk, ferrolun2::PrintTree(document));
}

int IXMLParameters::UnSerializeXMLString2Params(iplug::IPlugAPIBase& plugin, const iplug::IChunkBuffer& chunk,
                                                int start, bool presetParamsOnly,
                                                const ferrolun2::PresetParamInfo* table) const
{
  std::int32_t length = 0;
  // A negative result means no length could be read at start, so nothing is applied.
  if (chunk.Get(length, start) < 0) return 0;
  // A length that points past the chunk, or none at all, leaves an empty text, which does not parse.
  std::string_view text;
  // Remaining is counted from behind the 4-byte length field, so a text that would run past the
  // chunk's end is never read.
  if (length > 0 && length <= chunk.Remaining(start + 4))
    text = std::string_view(reinterpret_cast<const char*>(chunk.GetData()) + start + 4, size_t(length));

  ferrolun2::PresetValues preset;
  const auto ownName = [&](const char* name) { return plugin.GetPluginName() == name; };
  // Only the plug-in's own name is accepted here, unlike preset files, which also accept the
  // listed names; the text is capped at kMaxStateBytes.
  if (!ferrolun2::ReadPresetText(text, iplug::kMaxStateBytes, plugin, ownName, preset)) return 0;
  if (iplug::IPreset* slot = plugin.GetPreset(0)) slot->SetName(preset.name);
  for (const auto& [index, value] : preset.values)
    if (!presetParamsOnly || ferrolun2::TableLists(table, index)) plugin.GetParam(index)->SetValue(value);
  plugin.OnAllParamsChanged(iplug::kSourcePreset);
  // The position behind the text: a length of 500 at start 10 gives 514.
  return start + 4 + length;
}
