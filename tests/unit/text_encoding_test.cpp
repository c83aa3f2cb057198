/*
 * Tests the UTF-8 helpers. They convert to and from UTF-16, and to and from the Windows code page
 * used for preset names. They also repair ill-formed UTF-8 into drawable text, split text into the
 * characters a reader perceives, and cut text at a byte limit without splitting a character.
 * Throughout, malformed or unrepresentable input is replaced rather than refused.
 */
#include "framework/core/text_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using namespace iplug;

TEST(TextEncoding, Utf16RoundTripsEveryPlaneAndReplacesWhatIsMalformed)
{
  // The text mixes two-, four- and three-byte sequences, so the four-byte one must become a
  // surrogate pair in UTF-16.
  const std::string text = "Stüdio \xF0\x9F\x8E\xB5 \xE2\x82\xAC";
  EXPECT_EQ(Utf8ToUtf16(text), u"Stüdio \U0001F3B5 €");
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
  // The lone lead byte becomes one replacement, and the next byte is read afresh, so the '('
  // survives.
  EXPECT_EQ(Utf8ToUtf16("a\xC3(b"), u"a\uFFFD(b") << "a lead byte without its follower";
  // Here a cut-off sequence yields one replacement per byte, whereas SanitizeUtf8 below yields one
  // for the whole sequence.
  EXPECT_EQ(Utf8ToUtf16("ab\xE2\x82"), u"ab\uFFFD\uFFFD") << "a sequence cut off at the end, byte by byte";
  // An unpaired high surrogate becomes the three UTF-8 bytes of U+FFFD.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xEF\xBF\xBD"
                                                                       "b");
  EXPECT_EQ(Utf8ToUtf16(""), u"");
}

TEST(TextEncoding, PresetNamesUseTheWindowsCodePage)
{
  // Each code-page character takes one byte, so é and € each become a single byte.
  EXPECT_EQ(Utf8ToAnsi("Café €5"), "Caf\xE9 \x80"
                                   "5");
  EXPECT_EQ(AnsiToUtf8("Caf\xE9 \x80"
                       "5"),
            "Café €5");
  EXPECT_EQ(Utf8ToAnsi("Vocal 日本 ride"), "Vocal ?? ride") << "what the code page lacks becomes '?'";
  // An invalid UTF-8 byte also becomes '?', not a replacement character.
  EXPECT_EQ(Utf8ToAnsi("x\xFFy"), "x?y");
  EXPECT_EQ(AnsiToUtf8("\x81"), "\xEF\xBF\xBD") << "a byte the code page leaves undefined";
}

struct SanitizeCase
{
  const char* what;
  std::string text;
  std::string drawable;
};

TEST(TextEncoding, SanitizingReplacesEachIllFormedPartAndEachNoncharacter)
{
  const std::string r = "\xEF\xBF\xBD"; // U+FFFD
  // The cases follow two rules. A sequence cut off gives a single replacement. Bytes that can
  // never occur, overlong forms, surrogates and code points above U+10FFFF give one replacement
  // per byte. Well-formed noncharacters become one replacement each.
  const SanitizeCase cases[] = {
      {"well-formed text stays", "Leise Übergänge 東京 \xF0\x9F\x8E\xA4 " + r,
       "Leise Übergänge 東京 \xF0\x9F\x8E\xA4 " + r},
      {"a lone follower", "a\x80z", "a" + r + "z"},
      {"bytes that never occur", "\xFF\xFE\xC0\xC1\xF5", r + r + r + r + r},
      {"a sequence cut off at the end: one replacement", "ab\xE2\x82", "ab" + r},
      {"a sequence cut off before the next character", "\xF0\x9F\x8E(", r + "("},
      {"an overlong form", "\xE0\x80\xAF", r + r + r},
      {"a surrogate", "\xED\xA0\x80x", r + r + r + "x"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"noncharacters, which Cairo refuses", "\xEF\xBF\xBF \xEF\xB7\x90 \xF0\x9F\xBF\xBE",
       r + " " + r + " " + r},
      {"the largest code point that is not a noncharacter", "\xF4\x8F\xBF\xBD", "\xF4\x8F\xBF\xBD"},
      {"nothing", "", ""},
  };
  for (const SanitizeCase& c : cases) EXPECT_EQ(SanitizeUtf8(c.text), c.drawable) << c.what;
}

TEST(TextEncoding, CharactersAreWhatAReaderSeesAsOne)
{
  using Starts = std::vector<std::size_t>;
  // Starts holds the byte offset of each character, followed by the total length. Characters of 1,
  // 2, 3 and 4 bytes therefore give 0, 1, 3, 6 and 10, and an empty text gives just 0.
  EXPECT_EQ(CharacterStarts("aé日\xF0\x9F\x8E\xA4"), (Starts{0, 1, 3, 6, 10})) << "one to four bytes";
  EXPECT_EQ(CharacterStarts("U\xCC\x88"
                            "b"),
            (Starts{0, 3, 4}))
      << "a letter with a combining mark";
  EXPECT_EQ(CharacterStarts("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDx"), (Starts{0, 8, 9})) << "an emoji modifier";
  EXPECT_EQ(CharacterStarts("\xE2\x9D\xA4\xEF\xB8\x8F!"), (Starts{0, 6, 7})) << "a variation selector";
  EXPECT_EQ(CharacterStarts("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"),
            (Starts{0, 18}))
      << "code points joined by zero-width joiners";
  // Five 4-byte indicators make two 8-byte pairs, then a fifth one alone from 16 to 20.
  EXPECT_EQ(
      CharacterStarts("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9"),
      (Starts{0, 8, 16, 20}))
      << "flags pair their regional indicators; an odd one stands alone";
  // 'a' sits at 0, and the ill-formed byte at 1 takes the two-byte mark with it, so the next
  // character starts at 4. The cut-off two bytes form one character that ends at 6.
  EXPECT_EQ(CharacterStarts("a\xFF\xCC\x88\xE2\x82"), (Starts{0, 1, 4, 6}))
      << "an ill-formed byte or sequence counts as its replacement would: a mark joins it";
  EXPECT_EQ(CharacterStarts(""), (Starts{0}));
}

TEST(TextEncoding, CutsFallBetweenCharactersAndKeepAsMuchAsFits)
{
  // The texts mix ASCII, precomposed and combining letters, three-byte characters, joined emoji
  // sequences and ill-formed bytes.
  const std::string texts[] = {
      std::string(40, 'a'),
      "Leise Übergänge im Gesang",
      "Leise U\xCC\x88"
      "berga\xCC\x88"
      "nge",
      "東京の夜の静かなボーカル",
      "ab \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \xF0\x9F\x87\xA9\xF0\x9F\x87\xAA "
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 z",
      "Mix \xFF\xFE take \xC3 end \xE2\x82",
  };
  for (const std::string& text : texts)
  {
    const std::vector<std::size_t> starts = CharacterStarts(text);
    // The limit runs one past the text's length, so a cut must also keep the whole text when
    // everything fits.
    for (std::size_t limit = 0; limit <= text.size() + 1; ++limit)
    {
      const std::string_view cut = CutAtCharacter(text, limit);
      SCOPED_TRACE(text + " cut at " + std::to_string(limit));
      // Together, the four checks define the best cut: it fits the limit, it is a prefix, it ends
      // on a character start, and the next character would not fit.
      ASSERT_LE(cut.size(), limit);
      ASSERT_EQ(text.compare(0, cut.size(), cut), 0) << "a start of the text";
      const auto at = std::find(starts.begin(), starts.end(), cut.size());
      ASSERT_NE(at, starts.end()) << "ends between characters";
      ASSERT_TRUE(at + 1 == starts.end() || *(at + 1) > limit) << "the next character would not fit";
    }
  }
}

} // namespace
