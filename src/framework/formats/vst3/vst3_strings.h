#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <cstddef>
#include <string>

namespace iplug::vst3
{

/** Copies 8-bit text into a UTF-16 field of n units, cut to fit and zero-filled. */
void CopyToUnits(Steinberg::char16* dst, std::size_t n, const std::string& text);
/** Copies 8-bit text into a char field of n bytes, cut to fit and zero-filled. */
void CopyToChars(char* dst, std::size_t n, const char* text);
/** UTF-16 to UTF-8, at most maxUnits units. */
std::string ToUtf8(const Steinberg::char16* text, std::size_t maxUnits);
/** UTF-8 to UTF-16 into a field of n units (characters outside the BMP become '?'). */
void Utf8ToUnits(Steinberg::char16* dst, std::size_t n, const std::string& text);

} // namespace iplug::vst3
