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

// One code point of a UTF-8 text, or (valid false) the bytes of one ill-formed sequence: its lead
// byte and the followers that fit it, so that the next well-formed sequence is kept whole.
struct CodeUnit
{
  char32_t code = 0;
  std::size_t length = 1;
  bool valid = false;
};

CodeUnit DecodeAt(std::string_view text, std::size_t at)
{
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1, true};
  // The well-formed sequences: no overlong forms, no surrogates, nothing above U+10FFFF.
  std::size_t followers = 0;
  char32_t code = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF)
  {
    followers = 1;
    code = lead & 0x1F;
  }
  else if (lead >= 0xE0 && lead <= 0xEF)
  {
    followers = 2;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  }
  else if (lead >= 0xF0 && lead <= 0xF4)
  {
    followers = 3;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  else
  {
    return {};
  }
  for (std::size_t n = 1; n <= followers; ++n)
  {
    if (at + n >= text.size()) return {0, n, false};
    const auto byte = static_cast<unsigned char>(text[at + n]);
    if (byte < low || byte > high) return {0, n, false};
    low = 0x80;
    high = 0xBF;
    code = (code << 6) | (byte & 0x3F);
  }
  return {code, followers + 1, true};
}

bool IsNoncharacter(char32_t c)
{
  return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

bool IsRegionalIndicator(char32_t c)
{
  return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Code points drawn onto the one before them: combining marks of the common blocks (Latin names in
// decomposed form, Japanese sound marks), variation selectors, emoji modifiers and tags, the joiner.
bool ExtendsPrevious(char32_t c)
{
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || c == 0x200D || c == 0x3099 || c == 0x309A ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
         (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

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

std::string SanitizeUtf8(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();)
  {
    const CodeUnit unit = DecodeAt(text, at);
    if (unit.valid && !IsNoncharacter(unit.code))
      out.append(text.substr(at, unit.length));
    else
      out.append(kReplacementUtf8);
    at += unit.length;
  }
  return out;
}

std::vector<std::size_t> CharacterStarts(std::string_view text)
{
  std::vector<std::size_t> starts;
  CodeUnit previous;
  int indicators = 0; // regional indicators in a row: the second of each pair joins the first
  for (std::size_t at = 0; at < text.size();)
  {
    const CodeUnit unit = DecodeAt(text, at);
    const bool joins = unit.valid && !starts.empty() &&
                       (ExtendsPrevious(unit.code) || (previous.valid && previous.code == 0x200D) ||
                        (IsRegionalIndicator(unit.code) && indicators % 2 == 1));
    if (!joins) starts.push_back(at);
    indicators = unit.valid && IsRegionalIndicator(unit.code) ? indicators + 1 : 0;
    previous = unit;
    at += unit.length;
  }
  starts.push_back(text.size());
  return starts;
}

std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes)
{
  if (text.size() <= maxBytes) return text;
  const std::vector<std::size_t> starts = CharacterStarts(text);
  std::size_t end = 0;
  for (const std::size_t start : starts)
  {
    if (start > maxBytes) break;
    end = start;
  }
  return text.substr(0, end);
}

} // namespace iplug
