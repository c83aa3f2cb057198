#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// Texts from outside (states, files, file names) may hold any bytes; what is shown is well-formed
// UTF-8 and is cut only between characters.

/**
 * The text as UTF-8 that can be drawn: each ill-formed sequence (each maximal part of one) and each
 * noncharacter (U+FDD0 to U+FDEF, U+xFFFE, U+xFFFF, which the drawing library refuses) becomes U+FFFD.
 */
std::string SanitizeUtf8(std::string_view text);
/**
 * Byte offsets at which the characters of a UTF-8 text start, followed by the text's size. A
 * character is what a reader sees as one: a code point with the combining marks, variation selectors
 * and emoji modifiers that follow it, code points joined by a zero-width joiner, and a flag's pair of
 * regional indicators. An ill-formed sequence counts as one character, as its replacement would.
 */
std::vector<std::size_t> CharacterStarts(std::string_view text);
/** The longest start of a UTF-8 text that holds at most maxBytes bytes and ends between characters. */
std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes);

} // namespace iplug
