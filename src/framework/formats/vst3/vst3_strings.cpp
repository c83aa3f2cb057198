#include "framework/formats/vst3/vst3_strings.h"

#include <algorithm>

namespace iplug::vst3
{

void CopyToUnits(Steinberg::char16* dst, std::size_t n, const std::string& text)
{
  if (!dst || n == 0) return;
  std::fill_n(dst, n, Steinberg::char16{0});
  const std::size_t count = std::min(text.size(), n - 1);
  for (std::size_t i = 0; i < count; ++i)
    dst[i] = static_cast<Steinberg::char16>(static_cast<unsigned char>(text[i]));
}

void CopyToChars(char* dst, std::size_t n, const char* text)
{
  if (!dst || n == 0) return;
  std::fill_n(dst, n, '\0');
  if (!text) return;
  for (std::size_t i = 0; i + 1 < n && text[i]; ++i) dst[i] = text[i];
}

std::string ToUtf8(const Steinberg::char16* text, std::size_t maxUnits)
{
  std::string out;
  if (!text) return out;
  for (std::size_t i = 0; i < maxUnits && text[i]; ++i)
  {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < maxUnits && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
    {
      c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
      ++i;
    }
    if (c < 0x80)
      out += static_cast<char>(c);
    else if (c < 0x800)
    {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

void Utf8ToUnits(Steinberg::char16* dst, std::size_t n, const std::string& text)
{
  if (!dst || n == 0) return;
  std::fill_n(dst, n, Steinberg::char16{0});
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size() && out + 1 < n;)
  {
    const auto b = static_cast<unsigned char>(text[i]);
    char32_t c = '?';
    std::size_t len = 1;
    if (b < 0x80)
      c = b;
    else if ((b & 0xE0) == 0xC0 && i + 1 < text.size())
    {
      c = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      len = 2;
    }
    else if ((b & 0xF0) == 0xE0 && i + 2 < text.size())
    {
      c = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
          (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
      len = 3;
    }
    else if ((b & 0xF8) == 0xF0)
      len = 4;
    dst[out++] = static_cast<Steinberg::char16>(c <= 0xFFFF ? c : U'?');
    i += len;
  }
}

} // namespace iplug::vst3
