#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace iplug
{

/** A file carried inside the plug-in library (a bitmap or a font), found by its file name. */
struct EmbeddedResource
{
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

/** The resources of one library, handed to the graphics context that loads from them. */
using ResourceTable = std::span<const EmbeddedResource>;

/** The resource of that exact name, or null. */
inline const EmbeddedResource* FindResource(ResourceTable table, std::string_view name)
{
  for (const EmbeddedResource& r : table)
    if (name == r.name) return &r;
  return nullptr;
}

} // namespace iplug
