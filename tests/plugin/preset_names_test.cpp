// Preset names as hosts and users give them (any language, any bytes, any length): the name is cut only
// between characters, and the preset bar and every control after it are drawn whatever it holds.
#include "editor_fixture.h"

#include "controls/ib_preset_menu_kv.h"
#include "framework/core/text_encoding.h"
#include "framework/graphics/message_box_control.h"
#include "presets/state_chunk.h"

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace ferrolun2::test
{
namespace
{

namespace fs = std::filesystem;

// Concatenates `piece` `count` times; a count of zero or less gives an empty string.
std::string Repeated(const std::string& piece, int count)
{
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// What the expected names hold in place of each byte sequence that cannot be read as text. It is
// three bytes long, which sets how many fit in 255.
const std::string kReplacement = "\xEF\xBF\xBD";
const std::string kThumbsUp = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"; // with a skin tone: one character
const std::string kFamily = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
const std::string kFlags = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"; // two flags

// One name case: `raw` goes into a host state, `name` is what the slot must hold after the state
// is read, and `shown` is the bar's text.
struct NameCase
{
  const char* what;
  std::string raw;   // the bytes a host's state holds
  std::string name;  // the preset slot's name
  std::string shown; // what the preset bar shows (18 characters)
};

void PrintTo(const NameCase& c, std::ostream* os)
{
  *os << c.what;
}

// `shown` keeps the first 7 characters, " ... " and the last 6, which is 18. Slot names are cut to
// at most 255 bytes at a character boundary. 200 two-byte é keep 127 (254 bytes; 128 would be
// 256), and 85 three-byte 日 are exactly 255, so 86 keep 85. 40 kThumbsUp of 8 bytes keep 31 (248
// bytes), and 200 bytes of 0xFF become 85 kReplacement (255 bytes). In "Emoji" the 6-character
// tail counts kFamily as one character and kFlags as two.
const NameCase kNames[] = {
    {"Ascii", "Vocal Ride Slow", "Vocal Ride Slow", "Vocal Ride Slow"},
    {"LatinLetters", "Leise Übergänge im Gesang", "Leise Übergänge im Gesang", "Leise Ü ... Gesang"},
    {"DecomposedLetters",
     "Leise U\xCC\x88"
     "berga\xCC\x88"
     "nge im Gesang",
     "Leise U\xCC\x88"
     "berga\xCC\x88"
     "nge im Gesang",
     "Leise U\xCC\x88 ... Gesang"},
    {"Cjk", "東京の夜の静かなボーカルライドとコーラス", "東京の夜の静かなボーカルライドとコーラス",
     "東京の夜の静か ... ドとコーラス"},
    {"Emoji", "ab " + Repeated(kThumbsUp, 4) + " and more " + kFamily + " " + kFlags + "!!",
     "ab " + Repeated(kThumbsUp, 4) + " and more " + kFamily + " " + kFlags + "!!",
     "ab " + Repeated(kThumbsUp, 4) + " ... " + kFamily + " " + kFlags + "!!"},
    {"InvalidBytes", "Mix \xFF\xFE take \xC3 end",
     "Mix " + kReplacement + kReplacement + " take " + kReplacement + " end",
     "Mix " + kReplacement + kReplacement + " take " + kReplacement + " end"},
    {"SurrogateAndNoncharacter", "Loud \xED\xA0\x80 \xEF\xBF\xBF",
     "Loud " + Repeated(kReplacement, 3) + " " + kReplacement,
     "Loud " + Repeated(kReplacement, 3) + " " + kReplacement},
    {"AsciiAtTheLimit", std::string(255, 'a'), std::string(255, 'a'), "aaaaaaa ... aaaaaa"},
    {"AsciiPastTheLimit", std::string(256, 'a'), std::string(255, 'a'), "aaaaaaa ... aaaaaa"},
    {"TwoByteLettersPastTheLimit", Repeated("é", 200), Repeated("é", 127),
     Repeated("é", 7) + " ... " + Repeated("é", 6)},
    {"ThreeByteLettersAtTheLimit", Repeated("日", 85), Repeated("日", 85),
     Repeated("日", 7) + " ... " + Repeated("日", 6)},
    {"ThreeByteLettersPastTheLimit", Repeated("日", 86), Repeated("日", 85),
     Repeated("日", 7) + " ... " + Repeated("日", 6)},
    {"EmojiPastTheLimit", Repeated(kThumbsUp, 40), Repeated(kThumbsUp, 31),
     Repeated(kThumbsUp, 7) + " ... " + Repeated(kThumbsUp, 6)},
    {"InvalidBytesPastTheLimit", std::string(200, '\xFF'), Repeated(kReplacement, 85),
     Repeated(kReplacement, 7) + " ... " + Repeated(kReplacement, 6)},
};

using Pixels = std::vector<std::uint32_t>;

// Reads and draws the preset bar of the editor that EditorFixture opens.
class PresetNames : public EditorFixture
{
protected:
  IBPresetMenuKV& Menu()
  {
    // Finds the bar by its tag and casts it to its concrete type.
    return *dynamic_cast<IBPresetMenuKV*>(g->ControlByTag(Ferrolun2::kPresetMenuTag));
  }
  // Cuts the bar's current name to 18 characters by replacing its middle, the form the `shown`
  // column is written in.
  std::string Shown() { return EllipsizeMiddle(Menu().CurrentPresetName(), 18); }
  /** A host's state of the current values whose preset name is the given bytes. */
  iplug::IChunkBuffer StateNamed(const std::string& raw)
  {
    // A marker that cannot clash with the XML around it. It is replaced by the raw bytes
    // afterwards, so those bytes reach the state unchanged even where they are not valid text.
    plugin->GetPreset(0)->mName = "@NAME@";
    iplug::IChunkBuffer text;
    EXPECT_TRUE(plugin->SerializeParams2XMLString(*plugin, text));
    // The XML is taken from the fifth byte of the serialized buffer on.
    std::string xml(reinterpret_cast<const char*>(text.GetData()) + 4, std::size_t(text.Size() - 4));
    // 6 is the length of "@NAME@".
    xml.replace(xml.find("@NAME@"), 6, raw);
    iplug::IChunkBuffer chunk;
    // Wraps the XML with the state header and its end so that ReadStateChunk takes it as a state.
    const StateChunkHeader header = BeginStateChunk(chunk);
    chunk.PutStr(xml);
    EndStateChunk(chunk, header);
    return chunk;
  }
  /** The whole editor drawn afresh. */
  Pixels Drawn()
  {
    // Marks everything dirty so the tick repaints the whole editor, not only the controls that
    // changed.
    g->SetAllControlsDirty();
    Tick();
    cairo_surface_t* surface = g->GetSurface();
    // cairo requires a flush before its image data is read directly.
    cairo_surface_flush(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    Pixels pixels;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
    {
      // Rows are copied one at a time because the stride can be wider than one row's pixels.
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      pixels.insert(pixels.end(), row, row + cairo_image_surface_get_width(surface));
    }
    return pixels;
  }
  /** Pixels that differ between two drawings, all of them or those inside r (editor units). */
  int Differing(const Pixels& a, const Pixels& b, const iplug::igraphics::IRect* r = nullptr)
  {
    // Turns pixel indices into editor units. With width 1000 and scale 2, index 2050 is pixel (50,
    // 2), which is editor point (25, 1).
    const int width = cairo_image_surface_get_width(g->GetSurface());
    const float s = g->GetTotalScale();
    int count = 0;
    // Only the length both drawings share is compared.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
      const float x = float(int(i) % width) / s, y = float(int(i) / width) / s;
      if (a[i] != b[i] && (!r || r->Contains(x, y))) ++count;
    }
    return count;
  }
};

class NamesFromAState : public PresetNames, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(NamesFromAState, AreCutBetweenCharactersAndDrawnWithEveryOtherControl)
{
  const NameCase& c = GetParam();
  // Draws first with an empty name, then with the expected one. If the two differ in the name
  // area, the reference really shows the name, which gives the later pixel comparison its meaning.
  plugin->GetPreset(0)->mName = "";
  const Pixels empty = Drawn();
  plugin->GetPreset(0)->mName = c.name;
  const Pixels reference = Drawn();
  ASSERT_GT(Differing(empty, reference, &Menu().mNameArea), 0) << "the name shows in the bar";

  const iplug::IChunkBuffer state = StateNamed(c.raw);
  // ReadStateChunk returns the position it reached, so reaching the size means the whole state was
  // accepted.
  ASSERT_EQ(plugin->ReadStateChunk(state, 0), state.Size())
      << "a name that cannot be drawn is no reason to refuse";
  EXPECT_EQ(plugin->GetPreset(0)->mName, c.name);
  EXPECT_EQ(Shown(), c.shown);
  // The whole editor, not only the bar, must match the drawing made with the cleaned name.
  EXPECT_EQ(Differing(Drawn(), reference), 0) << "the editor drawn as with the name it was given";

  // Hovers the bar; the second tick lets the tooltip appear. The tooltip carries the full slot
  // name, not the 18-character cut.
  g->OnMouseOver(300, 25, {});
  Tick();
  Tick(700);
  EXPECT_EQ(g->ShownTooltip(), "Preset menu: " + c.name);
}

INSTANTIATE_TEST_SUITE_P(Names, NamesFromAState, ::testing::ValuesIn(kNames),
                         [](const auto& p) { return std::string(p.param.what); });

TEST_F(PresetNames, APresetFileNamedWith200AccentedLettersKeepsThe127ThatFit)
{
  // Preset files hold names in the Windows code page: é is one byte there, two in UTF-8.
  const fs::path file = fs::path(plugin->mDataFolder.Get()) / "Accents.kvp";
  // The name is written as 200 single bytes, not as UTF-8.
  std::ofstream(file, std::ios::binary)
      << "<PresetXMLTree version=\"1\"><PluginVendor>Korvel</PluginVendor><PluginName>Ferrolun2</PluginName>"
         "<PluginVersion>v2.0.19</PluginVersion><Preset name=\""
      << std::string(200, '\xE9')
      << "\"><Parameter><Param name=\"Attack ms\" val=\"55\" /></Parameter></Preset></PresetXMLTree>\n";

  PresetRecord record;
  // The 200 one-byte letters take two bytes each in UTF-8: 127 of them make 254 bytes, and a 128th
  // would pass 255.
  plugin->MakeUserPresetEntry(&record, file.string(), false);
  EXPECT_EQ(record.mName, Repeated("é", 127)) << "the entry of the User submenu";

  shell.answer = file.string();
  Click(300, 25);
  Tick(200);
  // Clicks the centre of item 2 of panel 0 ("Load preset ...") as a user would; the two ticks let
  // the dialog answer and the load run.
  const iplug::igraphics::IRect load = Popup().ItemRect(0, 2);
  Click(load.MW(), load.MH());
  Tick(20);
  Tick(200);
  // No message box: the long name is cut, not refused.
  EXPECT_FALSE(g->GetMessageBoxControl()->IsShown());
  EXPECT_EQ(plugin->GetParam(kAttack_ms)->Value(), 55.0);
  EXPECT_EQ(Menu().CurrentPresetName(), Repeated("é", 127));
}

TEST_F(PresetNames, ANameSetWithoutTheSlotsCheckIsShownAsItCanBeDrawn)
{
  // A format layer may store a host's name straight into the slot.
  plugin->GetPreset(0)->mName = "Host \xFF" + Repeated("日", 100);
  EXPECT_EQ(Menu().CurrentPresetName(), "Host " + kReplacement + Repeated("日", 82));
}

} // namespace
} // namespace ferrolun2::test
