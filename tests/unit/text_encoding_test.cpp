#include "framework/core/text_encoding.h"

#include <gtest/gtest.h>

namespace
{

using namespace iplug;

TEST(TextEncoding, Utf16RoundTripsEveryPlaneAndReplacesWhatIsMalformed)
{
  const std::string text = "Stüdio \xF0\x9F\x8E\xB5 \xE2\x82\xAC";
  EXPECT_EQ(Utf8ToUtf16(text), u"Stüdio \U0001F3B5 €");
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
  EXPECT_EQ(Utf8ToUtf16("a\xC3(b"), u"a\uFFFD(b") << "a lead byte without its follower";
  EXPECT_EQ(Utf8ToUtf16("ab\xE2\x82"), u"ab\uFFFD\uFFFD") << "a sequence cut off at the end, byte by byte";
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xEF\xBF\xBD"
                                                                       "b");
  EXPECT_EQ(Utf8ToUtf16(""), u"");
}

TEST(TextEncoding, PresetNamesUseTheWindowsCodePage)
{
  EXPECT_EQ(Utf8ToAnsi("Café €5"), "Caf\xE9 \x80"
                                   "5");
  EXPECT_EQ(AnsiToUtf8("Caf\xE9 \x80"
                       "5"),
            "Café €5");
  EXPECT_EQ(Utf8ToAnsi("Vocal 日本 ride"), "Vocal ?? ride") << "what the code page lacks becomes '?'";
  EXPECT_EQ(Utf8ToAnsi("x\xFFy"), "x?y");
  EXPECT_EQ(AnsiToUtf8("\x81"), "\xEF\xBF\xBD") << "a byte the code page leaves undefined";
}

} // namespace
