/*
 * Helpers for text and class ids: conversion between UTF-8 and UTF-16, reading fixed-size
 * zero-padded character fields, hex forms of class ids, and printable names for result codes.
 */
#include "vst3host/strings.h"

#include "framework/core/text_encoding.h"

#include "pluginterfaces/base/funknown.h"

#include <cstring>

namespace vst3host
{
namespace
{
int hexValue(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // -1 marks a character that is not a hex digit. Both cases of letters are accepted.
  return -1;
}
} // namespace

std::string toUtf8(std::u16string_view text)
{
  return iplug::Utf16ToUtf8(text);
}

std::u16string toUtf16(std::string_view text)
{
  return iplug::Utf8ToUtf16(text);
}

std::string fromFixedUtf16(const Steinberg::char16* text, std::size_t capacity)
{
  std::size_t length = 0;
  while (length < capacity && text[length] != 0) ++length;
  return toUtf8(std::u16string_view(text, length));
}

std::string fromFixedChars(const Steinberg::char8* text, std::size_t capacity)
{
  std::size_t length = 0;
  while (length < capacity && text[length] != 0) ++length;
  return std::string(text, length);
}

std::string toHex(const ClassId& cid)
{
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(32);
  for (const auto byte : cid)
  {
    // The high nibble comes first, in uppercase: the byte 0x3A becomes "3A", and a whole class id
    // becomes 32 characters.
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
  }
  return out;
}

std::optional<ClassId> classIdFromHex(std::string_view hex)
{
  // Each byte needs exactly two digits. Any other length, or any non-hex character, yields no id.
  if (hex.size() != 32) return std::nullopt;
  ClassId cid{};
  for (std::size_t i = 0; i < cid.size(); ++i)
  {
    const int high = hexValue(hex[2 * i]);
    const int low = hexValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    cid[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return cid;
}

ClassId toClassId(const Steinberg::TUID tuid)
{
  ClassId cid{};
  std::memcpy(cid.data(), tuid, cid.size());
  return cid;
}

std::string resultName(Steinberg::tresult result)
{
  using namespace Steinberg;
  switch (result)
  {
  case kResultOk:
    return "kResultOk";
  case kResultFalse:
    return "kResultFalse";
  case kNoInterface:
    return "kNoInterface";
  case kInvalidArgument:
    return "kInvalidArgument";
  case kNotImplemented:
    return "kNotImplemented";
  case kInternalError:
    return "kInternalError";
  case kNotInitialized:
    return "kNotInitialized";
  case kOutOfMemory:
    return "kOutOfMemory";
  default:
    // Codes not named above are printed as their number.
    return "tresult " + std::to_string(result);
  }
}

} // namespace vst3host
