#include "vst3host/strings.h"

#include "pluginterfaces/base/funknown.h"

#include <cstring>

namespace vst3host
{
namespace
{
constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t cp)
{
  if (cp < 0x80)
  {
    out += static_cast<char>(cp);
  }
  else if (cp < 0x800)
  {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  else if (cp < 0x10000)
  {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  else
  {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void appendUtf16(std::u16string& out, char32_t cp)
{
  if (cp < 0x10000)
  {
    out += static_cast<char16_t>(cp);
    return;
  }
  cp -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (cp >> 10));
  out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
}

int hexValue(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
} // namespace

std::string toUtf8(std::u16string_view text)
{
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
  {
    const char32_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
    {
      appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
      ++i;
    }
    else if (unit >= 0xD800 && unit <= 0xDFFF)
    {
      appendUtf8(out, kReplacement);
    }
    else
    {
      appendUtf8(out, unit);
    }
  }
  return out;
}

std::u16string toUtf16(std::string_view text)
{
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size())
  {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead < 0x80)
      length = 1, cp = lead;
    else if ((lead & 0xE0) == 0xC0)
      length = 2, cp = lead & 0x1Fu;
    else if ((lead & 0xF0) == 0xE0)
      length = 3, cp = lead & 0x0Fu;
    else if ((lead & 0xF8) == 0xF0)
      length = 4, cp = lead & 0x07u;
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k)
    {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && cp >= kMinimum[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!valid)
    {
      appendUtf16(out, kReplacement);
      ++i;
      continue;
    }
    appendUtf16(out, cp);
    i += length;
  }
  return out;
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
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
  }
  return out;
}

std::optional<ClassId> classIdFromHex(std::string_view hex)
{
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
    return "tresult " + std::to_string(result);
  }
}

} // namespace vst3host
