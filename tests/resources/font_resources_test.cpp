/*
 * Checks that each embedded font file parses with FreeType straight from its resource bytes and
 * reports the expected family and style names. It also checks that every character of a sample
 * string renders at 24 pixels. The fixture creates one FreeType library per test and frees it
 * afterwards. The test opens a face from memory, requires a glyph for each character and a
 * non-empty bitmap for each one except the space.
 */
#include "resources/editor_resources.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <string>

namespace
{

// The editor registers each font file under a font identifier; these free faces stand in.
struct FontCase
{
  const char* file;
  const char* family;
  const char* style;
};

class EmbeddedFont : public testing::TestWithParam<FontCase>
{
protected:
  void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&library), 0); }
  void TearDown() override
  {
    // SetUp's assertion can fail before a library is made, leaving it null, so it is freed only
    // when set.
    if (library) FT_Done_FreeType(library);
  }
  FT_Library library = nullptr;
};

TEST_P(EmbeddedFont, LoadsWithFreeTypeAndRendersText)
{
  const iplug::EmbeddedResource* r = iplug::FindResource(ferrolun2::EditorResources(), GetParam().file);
  ASSERT_NE(r, nullptr);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Memory_Face(library, r->data, static_cast<FT_Long>(r->size), 0, &face), 0);
  EXPECT_STREQ(face->family_name, GetParam().family);
  EXPECT_STREQ(face->style_name, GetParam().style);
  // A width of 0 makes FreeType take the width from the 24-pixel height.
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 24), 0);
  for (char c : std::string("Ferrolun2 -18.0 dB"))
  {
    EXPECT_NE(FT_Get_Char_Index(face, static_cast<FT_ULong>(c)), 0u) << "no glyph for '" << c << "'";
    ASSERT_EQ(FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER), 0);
    // A space has a glyph but renders to an empty bitmap, so only the other characters must have
    // pixels.
    if (c != ' ')
    {
      EXPECT_GT(face->glyph->bitmap.width * face->glyph->bitmap.rows, 0u) << c;
    }
  }
  FT_Done_Face(face);
}

INSTANTIATE_TEST_SUITE_P(EditorResources, EmbeddedFont,
                         testing::Values(FontCase{"Roboto-Regular.ttf", "Roboto", "Regular"},
                                         FontCase{"verdana.ttf", "DejaVu Sans", "Book"},
                                         FontCase{"verdanab.ttf", "DejaVu Sans", "Bold"}),
                         [](const testing::TestParamInfo<FontCase>& p)
                         {
                           // gtest allows only letters, digits and underscores in parameter names.
                           // The extension is therefore cut off, and the one name with a hyphen is
                           // replaced.
                           std::string name = p.param.file;
                           name = name.substr(0, name.find('.'));
                           return name == "Roboto-Regular" ? std::string("Roboto") : name;
                         });

} // namespace
