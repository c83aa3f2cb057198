/*
 * Converts between the fixed-size text fields of VST3 records and the framework's strings,
 * zero-filling each destination and cutting text short to leave a terminating zero.
 */
#include "framework/formats/vst3/vst3_strings.h"

#include "framework/core/text_encoding.h"

#include <algorithm>

namespace iplug::vst3
{

void CopyToChars(char* dst, std::size_t n, const char* text)
{
  if (!dst || n == 0) return;
  std::fill_n(dst, n, '\0');
  if (!text) return;
  for (std::size_t i = 0; i + 1 < n && text[i]; ++i) dst[i] = text[i];
}

std::string ToUtf8(const Steinberg::char16* text, std::size_t maxUnits)
{
  if (!text) return {};
  std::size_t length = 0;
  while (length < maxUnits && text[length]) ++length;
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

void Utf8ToUnits(Steinberg::char16* dst, std::size_t n, const std::string& text)
{
  if (!dst || n == 0) return;
  std::fill_n(dst, n, Steinberg::char16{0});
  const std::u16string units = Utf8ToUtf16(text);
  std::size_t count = std::min(units.size(), n - 1);
  // A field that ends inside a surrogate pair drops the half.
  if (count > 0 && count < units.size() && units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF) --count;
  std::copy_n(units.begin(), count, dst);
}

} // namespace iplug::vst3
