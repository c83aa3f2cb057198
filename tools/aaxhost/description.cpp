/*
 * Reads back what the collection recorded: a property looked up by ID, the nodes of one type, and
 * the first creation function of a kind, converted to its typed pointer.
 */
#include "aaxhost/description.h"

#include <algorithm>

namespace aaxhost
{

std::optional<std::int32_t> ProcessingDescription::property(AAX_EProperty id) const
{
  std::optional<std::int32_t> found;
  for (const auto& [key, value] : properties)
  {
    if (key != id) continue;
    // A second occurrence empties the answer; for example, properties (A,1),(B,2),(A,3) give
    // nothing for A and 2 for B.
    if (found) return std::nullopt;
    found = value;
  }
  return found;
}

std::vector<Node> ProcessingDescription::nodesOf(AAX_ENode type) const
{
  std::vector<Node> found;
  std::copy_if(nodes.begin(), nodes.end(), std::back_inserter(found),
               [type](const Node& node) { return node.type == type; });
  return found;
}

namespace
{
// Only the first function of the kind counts, and later ones of that kind are ignored.
AAX_Proc firstOfKind(const std::vector<CreationFunction>& functions, AAX_EProcPtrID kind)
{
  const auto it = std::find_if(functions.begin(), functions.end(),
                               [kind](const CreationFunction& f) { return f.kind == kind; });
  return it == functions.end() ? nullptr : it->proc;
}
} // namespace

AAX_CreateEffectParametersProc EffectDescription::createEffectParameters() const
{
  // The kind says which type the library gave; converting back restores the function.
  return reinterpret_cast<AAX_CreateEffectParametersProc>(
      firstOfKind(creationFunctions, AAX_eProcPtrID_Create_EffectParameters));
}

// Null when no GUI creation function was added.
AAX_CreateEffectGUIProc EffectDescription::createEffectGUI() const
{
  return reinterpret_cast<AAX_CreateEffectGUIProc>(
      firstOfKind(creationFunctions, AAX_eProcPtrID_Create_EffectGUI));
}

} // namespace aaxhost
