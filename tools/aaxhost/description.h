// What the host recorded of a library's description.
#pragma once

#include "framework/formats/aax/aax_effect.h"
#include "framework/formats/aax/aax_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace aaxhost
{

struct Node
{
  AAX_ENode type{};
  std::string name;
  std::uint32_t value = 0;
};

struct ProcessingDescription
{
  // In the order the library gave them.
  std::vector<std::pair<AAX_EProperty, std::int32_t>> properties;
  std::vector<Node> nodes;

  // The value of a property given exactly once; nothing when it was not given or given twice.
  std::optional<std::int32_t> property(AAX_EProperty id) const;
  std::vector<Node> nodesOf(AAX_ENode type) const;
};

struct CreationFunction
{
  AAX_Proc proc = nullptr;
  AAX_EProcPtrID kind{};
};

struct EffectDescription
{
  std::vector<std::string> names;
  std::vector<std::uint32_t> categories;
  std::vector<ProcessingDescription> processing;
  std::vector<CreationFunction> creationFunctions;

  // The first creation function of each kind, converted back to its type; null when there is none.
  AAX_CreateEffectParametersProc createEffectParameters() const;
  AAX_CreateEffectGUIProc createEffectGUI() const;
};

struct Effect
{
  std::string id;
  EffectDescription description;
};

struct PluginDescription
{
  std::vector<std::string> packageNames;
  std::vector<Effect> effects;
  std::optional<std::string> manufacturerName;
  std::optional<std::uint32_t> packageVersion;
};

} // namespace aaxhost
