#pragma once

#include <string>
#include <string_view>

namespace iplug
{

// Conversions between the UTF-8 of the framework's strings and the encodings of the outside: the
// UTF-16 of VST3 texts and the Windows-1252 code page of preset names (as the Windows build's
// "ANSI" code page, so that preset files stay interchangeable with it). Nothing here is for the
// audio thread: the conversions allocate.

/** UTF-8 to UTF-16; a malformed byte becomes U+FFFD. */
std::u16string Utf8ToUtf16(std::string_view text);
/** UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD. */
std::string Utf16ToUtf8(std::u16string_view text);
/** UTF-8 to Windows-1252; a character the code page lacks (or a malformed byte) becomes '?'. */
std::string Utf8ToAnsi(std::string_view text);
/** Windows-1252 to UTF-8; the five bytes the code page leaves undefined become U+FFFD. */
std::string AnsiToUtf8(std::string_view text);

} // namespace iplug
