#include "presets/ixml_parameters.h"

#include "presets/xml_tree_text.h"

#include <cstdint>
#include <string_view>

namespace
{

bool AppendText(iplug::IChunkBuffer& chunk, const std::string& text)
{
  if (text.empty()) return false;
  chunk.PutStr(text);
  return true;
}

} // namespace

bool IXMLParameters::SerializeParams2XMLString(const iplug::IPluginBase& plugin,
                                               iplug::IChunkBuffer& chunk) const
{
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
  if (chunk.Get(length, start) < 0) return 0;
  // A length that points past the chunk, or none at all, leaves an empty text, which does not parse.
  std::string_view text;
  if (length > 0 && length <= chunk.Remaining(start + 4))
    text = std::string_view(reinterpret_cast<const char*>(chunk.GetData()) + start + 4, size_t(length));

  TiXmlDocument document;
  if (!ferrolun2::ParseTree(document, text)) return 0;
  ferrolun2::PresetTree tree;
  const auto ownName = [&](const char* name) { return plugin.GetPluginName() == name; };
  if (!ferrolun2::ReadPresetTree(document, plugin, ownName, tree)) return 0;
  if (iplug::IPreset* slot = plugin.GetPreset(0)) slot->SetName(tree.preset->FirstAttribute()->Value());

  for (const TiXmlElement* param = tree.parameters->FirstChildElement(); param;
       param = param->NextSiblingElement())
  {
    // Values set before a foreign element stay; nobody is told of them.
    if (std::string_view(param->Value()) != "Param") return 0;
    const char* name = param->Attribute("name");
    if (!name || !*name) continue;
    const int index = ferrolun2::FindParamByName(plugin, name);
    if (index < 0 || (presetParamsOnly && !ferrolun2::TableLists(table, index))) continue;
    plugin.GetParam(index)->SetValue(ferrolun2::ParamValue(*param));
  }
  plugin.OnAllParamsChanged(iplug::kSourcePreset);
  return start + 4 + length;
}
