#include "framework/core/text_encoding.h"

#include <cerrno>
#include <iconv.h>

namespace iplug
{

namespace
{

// Bytes of the unit to skip where a conversion stops: the whole of a well-formed UTF-8 sequence
// (a character the target lacks), else one byte.
size_t Utf8Unit(const char* p, size_t left)
{
  const auto lead = static_cast<unsigned char>(p[0]);
  const size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
  if (length > left) return 1;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) return 1;
  return length;
}
size_t Utf16Unit(const char*, size_t left)
{
  return left < 2 ? left : 2;
}
size_t ByteUnit(const char*, size_t)
{
  return 1;
}

// One iconv conversion of a whole text; what cannot be converted is replaced, one unit at a time.
template <typename Out>
Out Convert(const char* from, const char* to, const char* in, size_t inBytes,
            size_t (*unit)(const char*, size_t), std::string_view replacement)
{
  using Char = typename Out::value_type;
  Out out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  std::string buffer(4 * inBytes + 16, '\0');
  char* src = const_cast<char*>(in); // iconv's interface takes it so; it does not write
  size_t srcLeft = inBytes;
  while (true)
  {
    char* dst = buffer.data();
    size_t dstLeft = buffer.size();
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(reinterpret_cast<const Char*>(buffer.data()), (buffer.size() - dstLeft) / sizeof(Char));
    if (r != static_cast<size_t>(-1) || srcLeft == 0) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: a unit the target lacks, a malformed one, or one cut off at the end.
    out.append(reinterpret_cast<const Char*>(replacement.data()), replacement.size() / sizeof(Char));
    const size_t skip = unit(src, srcLeft);
    src += skip;
    srcLeft -= skip;
    if (srcLeft == 0) break;
  }
  iconv_close(cd);
  return out;
}

constexpr char kReplacement16[] = {'\xFD', '\xFF'}; // U+FFFD, little-endian
constexpr std::string_view kReplacementUtf16(kReplacement16, 2);
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
  return Convert<std::u16string>("UTF-8", "UTF-16LE", text.data(), text.size(), Utf8Unit, kReplacementUtf16);
}

std::string Utf16ToUtf8(std::u16string_view text)
{
  return Convert<std::string>("UTF-16LE", "UTF-8", reinterpret_cast<const char*>(text.data()),
                              text.size() * sizeof(char16_t), Utf16Unit, kReplacementUtf8);
}

std::string Utf8ToAnsi(std::string_view text)
{
  return Convert<std::string>("UTF-8", "WINDOWS-1252", text.data(), text.size(), Utf8Unit, "?");
}

std::string AnsiToUtf8(std::string_view text)
{
  return Convert<std::string>("WINDOWS-1252", "UTF-8", text.data(), text.size(), ByteUnit, kReplacementUtf8);
}

} // namespace iplug
