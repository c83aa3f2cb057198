#pragma once

#include "framework/graphics/embedded_resource.h"

namespace ferrolun2
{

/**
 * The editor's bitmaps (PNG at double resolution, frames stacked vertically) and its three TrueType
 * fonts, carried inside the library and found by file name ("background.png", "verdanab.ttf", ...).
 */
iplug::ResourceTable EditorResources();

} // namespace ferrolun2
