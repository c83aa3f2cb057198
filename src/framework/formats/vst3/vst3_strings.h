#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <cstddef>
#include <string>

namespace iplug::vst3
{

/** Copies 8-bit text into a char field of n bytes, cut to fit and zero-filled. */
void CopyToChars(char* dst, std::size_t n, const char* text);
/** A UTF-16 field of at most maxUnits units (terminated or not) as UTF-8. */
std::string ToUtf8(const Steinberg::char16* text, std::size_t maxUnits);
/** UTF-8 into a UTF-16 field of n units, cut to fit (never inside a surrogate pair) and zero-filled. */
void Utf8ToUnits(Steinberg::char16* dst, std::size_t n, const std::string& text);

} // namespace iplug::vst3
