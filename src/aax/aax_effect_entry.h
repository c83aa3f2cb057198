#pragma once

// The AAX library's own share: the description of its one effect and the creation of its objects.

#include "framework/formats/aax/aax_description.h"
#include "framework/formats/aax/aax_effect.h"

#include <string_view>
#include <vector>

/**
 * Describes the effect into the host's collection: names, category, one processing description
 * per side-chain configuration, the creation functions, then (only when every step succeeded) the
 * effect itself, and always the maker's name and the package version. Returns 0, -20004 when the
 * collection gives no descriptor, else the bitwise OR of the failed steps' results.
 */
AAX_Result DescribeAaxEffects(AAX_ICollection* collection);

/** Makes a new plug-in object; returns its effect-parameters part, or null when none was made. */
AAX_CEffectParameters* CreateAaxEffectParameters();

/** The names of a "\n"-separated name text, up to its first empty one. */
std::vector<std::string_view> EffectNameSegments(std::string_view names);
