// Text conversions between the SDK's fixed-size strings and std::string (UTF-8).
#pragma once

#include "pluginterfaces/base/funknown.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vst3host
{

using ClassId = std::array<std::uint8_t, 16>;

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view text);
// UTF-8 to UTF-16; malformed bytes become U+FFFD.
std::u16string toUtf16(std::string_view text);

// A UTF-16 field of at most `capacity` units that need not be terminated.
std::string fromFixedUtf16(const Steinberg::char16* text, std::size_t capacity);
// An 8-bit field of at most `capacity` bytes that need not be terminated.
std::string fromFixedChars(const Steinberg::char8* text, std::size_t capacity);

template <std::size_t N>
std::string fromFixed(const Steinberg::char16 (&text)[N])
{
  return fromFixedUtf16(text, N);
}
template <std::size_t N>
std::string fromFixed(const Steinberg::char8 (&text)[N])
{
  return fromFixedChars(text, N);
}

// The 16 bytes of a class id in memory order, as 32 upper-case hex digits.
std::string toHex(const ClassId& cid);
std::optional<ClassId> classIdFromHex(std::string_view hex);
ClassId toClassId(const Steinberg::TUID tuid);

std::string resultName(Steinberg::tresult result);

} // namespace vst3host
