/*
 * Keeps identifier and face pairs in registration order, each with its own Cairo reference dropped
 * in the destructor; lookups scan linearly.
 */
#include "framework/graphics/font_registry.h"

#include <cairo.h>

namespace iplug::igraphics
{

FontRegistry::~FontRegistry()
{
  for (auto& entry : mFaces) cairo_font_face_destroy(entry.second);
}

bool FontRegistry::Register(const std::string& fontID, cairo_font_face_t* face)
{
  // A known identifier returns true even for a null face, without taking a second reference.
  if (Has(fontID)) return true;
  if (!face) return false;
  mFaces.emplace_back(fontID, cairo_font_face_reference(face));
  return true;
}

cairo_font_face_t* FontRegistry::Find(const std::string& fontID) const
{
  for (const auto& entry : mFaces)
    if (entry.first == fontID) return entry.second;
  return mFaces.empty() ? nullptr : mFaces.front().second;
}

bool FontRegistry::Has(const std::string& fontID) const
{
  for (const auto& entry : mFaces)
    if (entry.first == fontID) return true;
  return false;
}

} // namespace iplug::igraphics
