// The state chunk and the XML text of the parameters: layout, round trip, and every bad input.
#include "plugin_fixture.h"

#include "presets/state_chunk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace ferrolun2::test
{
namespace
{

// Reads a 32-bit word at a byte offset and fails the current test if Get returns a negative
// position; in that case it returns 0.
std::int32_t WordAt(const iplug::IChunkBuffer& chunk, int pos)
{
  std::int32_t v = 0;
  EXPECT_GE(chunk.Get(v, pos), 0) << pos;
  return v;
}

// The text length is the word at offset 28, and the text itself starts right after it, at offset
// 32.
std::string TextOf(const iplug::IChunkBuffer& chunk)
{
  const std::int32_t n = WordAt(chunk, 28);
  return std::string(reinterpret_cast<const char*>(chunk.GetData()) + 32, size_t(n));
}

/** A state chunk around any text, as the writer lays it out. */
iplug::IChunkBuffer ChunkAround(const std::string& text)
{
  iplug::IChunkBuffer chunk;
  // The header from BeginStateChunk is handed back to EndStateChunk only after the text is
  // written, so the sizes can cover that text.
  const StateChunkHeader header = BeginStateChunk(chunk);
  chunk.PutStr(text);
  EndStateChunk(chunk, header);
  return chunk;
}

/** The plug-in's own state text with one substitution. */
std::string Edited(std::string text, const std::string& from, const std::string& to)
{
  // A missing pattern fails the test but still returns the text unchanged.
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class State : public ::testing::Test
{
protected:
  // Every State test starts from a fresh plug-in at its defaults and a chunk written from it; text
  // keeps that XML so that cases can edit it.
  void SetUp() override
  {
    plugin = MakePlugin();
    ASSERT_TRUE(plugin->WriteStateChunk(chunk));
    text = TextOf(chunk);
  }
  // Sets a value and then reports it through OnParamChange as a host edit, so the plug-in reacts
  // as it would to one.
  void Set(int index, double value)
  {
    plugin->GetParam(index)->Set(value);
    plugin->OnParamChange(index, iplug::kSourceHost, -1);
  }

  PluginPtr plugin;
  iplug::IChunkBuffer chunk;
  std::string text;
};

// Layout: offset 0 "RIFF", 4 the outer size, 8 the outer version 1, 12 the two four-byte tags, 20
// the inner size, 24 the inner version 1, 28 the text length, 32 the text.
TEST_F(State, IsATaggedHeaderAroundTheXmlTextOfEveryParameter)
{
  EXPECT_EQ(std::memcmp(chunk.GetData(), "RIFF", 4), 0);
  EXPECT_EQ(WordAt(chunk, 8), 1);
  EXPECT_EQ(std::memcmp(chunk.GetData() + 12, "KVCMKVCS", 8), 0);
  EXPECT_EQ(WordAt(chunk, 24), 1);
  const int n = WordAt(chunk, 28);
  // The inner size counts the text plus the eight bytes of the inner version and length words; the
  // outer size counts everything after the first eight bytes.
  EXPECT_EQ(WordAt(chunk, 20), 8 + n);
  EXPECT_EQ(WordAt(chunk, 4), chunk.Size() - 8);
  // The outer size stays even, so an odd-length text needs a pad byte, as the size table shows.
  EXPECT_EQ(WordAt(chunk, 4) % 2, 0);

  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n", 0), 0u) << text;
  // The vendor, plug-in name and version elements are what the reader checks to identify the text,
  // as the text cases show.
  EXPECT_NE(text.find("\n    <PluginVendor>Korvel</PluginVendor>\n"), std::string::npos);
  EXPECT_NE(text.find("<PluginName>Ferrolun2</PluginName>"), std::string::npos);
  EXPECT_NE(text.find("<PluginVersion>v2.0.19</PluginVersion>"), std::string::npos);
  EXPECT_NE(text.find("<Preset name=\"Init\">"), std::string::npos) << "the preset slot's name";
  // Values are printed with six decimals, as %f formats them.
  EXPECT_NE(text.find("\n            <Param name=\"Target Level dB\" val=\"-18.000000\" />\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<Param name=\"Out:Gain\" val=\"0.000000\" />"), std::string::npos);
  size_t params = 0;
  for (size_t at = text.find("<Param "); at != std::string::npos; at = text.find("<Param ", at + 1)) ++params;
  // Exactly 24 parameters are written; menu-only ones such as Fixed GUI Scale stay out of the
  // text.
  EXPECT_EQ(params, 24u);
  EXPECT_EQ(text.find("Fixed GUI Scale"), std::string::npos) << "no menu-only parameter";
}

struct SizeCase
{
  int textLength;
  int inner, outer, total;
};

class StateSizes : public ::testing::TestWithParam<SizeCase>
{
};

// The total is 32 header bytes plus the text, plus one pad byte when the length is odd. For 1001
// bytes that is 32 + 1001 + 1 = 1034, with an outer size of 1034 - 8 = 1026 and an inner size of
// 1001 + 8 = 1009; 1000 bytes need no pad and give 1032 and 1024.
TEST_P(StateSizes, CountTheTextAndThePadByte)
{
  const SizeCase& c = GetParam();
  const iplug::IChunkBuffer chunk = ChunkAround(std::string(size_t(c.textLength), 'x'));
  EXPECT_EQ(WordAt(chunk, 20), c.inner);
  EXPECT_EQ(WordAt(chunk, 4), c.outer);
  EXPECT_EQ(chunk.Size(), c.total);
  const auto plugin = MakePlugin();
  // The text of x's is refused, yet the reader returns the position past the whole chunk, so a
  // caller can step over it.
  EXPECT_EQ(plugin->ReadStateChunk(chunk, 0), c.total) << "a whole header with a refused text";
}

INSTANTIATE_TEST_SUITE_P(Texts, StateSizes,
                         ::testing::Values(SizeCase{1001, 1009, 1026, 1034},
                                           SizeCase{1000, 1008, 1024, 1032}));

// Each restored value is compared with what Constrain makes of the %f-printed value, because the
// text keeps only six decimals.
TEST_F(State, RestoresEveryParameterToItsPrintedValue)
{
  Set(kTargetLevel_db, -21.37);
  Set(kPreFilter, 5.0);
  Set(kAttack_ms, 123.456789);
  Set(kGUIScale, 2.25);
  // The name holds non-ASCII bytes and XML special characters, so the round trip has to escape
  // them and restore every byte.
  plugin->GetPreset(0)->SetName("Café 日本 \"quoted\" & <so>");
  iplug::IChunkBuffer saved;
  ASSERT_TRUE(plugin->WriteStateChunk(saved));

  const auto other = MakePlugin();
  EXPECT_EQ(other->ReadStateChunk(saved, 0), saved.Size());
  for (int i = 0; i < kParamCount; ++i)
  {
    char printed[64];
    std::snprintf(printed, sizeof printed, "%f", plugin->GetParam(i)->Value());
    EXPECT_EQ(other->GetParam(i)->Value(), other->GetParam(i)->Constrain(std::strtod(printed, nullptr))) << i;
    EXPECT_EQ(other->MirrorValue(i), other->GetParam(i)->Value()) << "the mirrors follow: " << i;
  }
  EXPECT_EQ(other->mPreFilterMode, 5);
  EXPECT_EQ(other->GetPreset(0)->mName, "Café 日本 \"quoted\" & <so>") << "the slot's name, byte for byte";
}

struct HeaderCase
{
  const char* name;
  int at;             // byte offset to change, -1 for none
  std::int32_t value; // the word written there
  int truncateTo;     // -1: keep the size; -2: one byte less
  int expected;       // the position returned, with P = 0; -2: the total size
  // Whether the saved target level of -30 reaches the reading plug-in, or it keeps its default of
  // -18.
  bool applied;
};

// Combines the State fixture with a parameter, so each header case starts from a freshly written
// chunk.
class StateHeaders : public State, public ::testing::WithParamInterface<HeaderCase>
{
};

TEST_P(StateHeaders, DecideWhereReadingGoesOnAndWhetherAnythingChanges)
{
  const HeaderCase& c = GetParam();
  Set(kTargetLevel_db, -30.0);
  iplug::IChunkBuffer bad;
  ASSERT_TRUE(plugin->WriteStateChunk(bad));
  // Overwrites a single 32-bit header word in place.
  if (c.at >= 0) bad.PutAt(c.at, c.value);
  if (c.truncateTo != -1)
  {
    iplug::IChunkBuffer cut;
    // Truncation copies a prefix into a new buffer; -2 drops only the final byte.
    cut.Put(bad.GetData(), c.truncateTo >= 0 ? c.truncateTo : bad.Size() - 1);
    bad = cut;
  }
  const auto other = MakePlugin();
  EXPECT_EQ(other->ReadStateChunk(bad, 0), c.expected == -2 ? bad.Size() : c.expected);
  EXPECT_EQ(other->GetParam(kTargetLevel_db)->Value(), c.applied ? -30.0 : -18.0);
}

// Copies four tag characters into a word in memory order, so writing that word with PutAt places
// those characters at the offset.
std::int32_t TagOf(const char* t)
{
  std::int32_t v = 0;
  std::memcpy(&v, t, 4);
  return v;
}

// A wrong first tag, or too few bytes to hold it, returns 0. A cut chunk or a size word that lies
// returns -1. A wrong version or tag returns an offset inside the header (12, 16 or 28). An inner
// size of 8 or a bad text length skips the whole chunk and returns its total size. Only the
// unaltered chunk is applied.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateHeaders,
    ::testing::Values(
        HeaderCase{"Whole", -1, 0, -1, -2, true}, HeaderCase{"Empty", -1, 0, 0, 0, false},
        HeaderCase{"ThreeBytes", -1, 0, 3, 0, false}, HeaderCase{"NotRiff", 0, TagOf("RIFX"), -1, 0, false},
        HeaderCase{"CutInTheHeader", -1, 0, 10, -1, false}, HeaderCase{"CutInTheText", -1, 0, 200, -1, false},
        HeaderCase{"CutByOneByte", -1, 0, -2, -1, false},
        HeaderCase{"OuterSizeBeyondTheEnd", 4, 1 << 30, -1, -1, false},
        HeaderCase{"NegativeOuterSize", 4, -40, -1, -1, false},
        // Sizes too small for what they cover lie as well.
        HeaderCase{"OuterSize0", 4, 0, -1, -1, false}, HeaderCase{"OuterSize4", 4, 4, -1, -1, false},
        HeaderCase{"OuterSize23", 4, 23, -1, -1, false}, HeaderCase{"InnerSizeMinus5", 20, -5, -1, -1, false},
        HeaderCase{"InnerSize7", 20, 7, -1, -1, false},
        HeaderCase{"InnerSize8LeavesNoRoomForTheText", 20, 8, -1, -2, false},
        HeaderCase{"OuterVersion2", 8, 2, -1, 12, false},
        HeaderCase{"NotKVCM", 12, TagOf("KVCX"), -1, 12, false},
        HeaderCase{"NotKVCS", 16, TagOf("KVCX"), -1, 16, false},
        HeaderCase{"InnerSizeZero", 20, 0, -1, 28, false}, HeaderCase{"InnerVersion2", 24, 2, -1, 28, false},
        HeaderCase{"TextLengthBeyondTheEnd", 28, 1 << 30, -1, -2, false},
        HeaderCase{"NegativeTextLength", 28, -5, -1, -2, false}),
    [](const auto& p) { return std::string(p.param.name); });

// At offset 0 the first word is not "RIFF", so nothing is consumed and the idle gain stays 0.
// Reading from offset 4, where the chunk starts, consumes the whole buffer.
TEST_F(State, IsReadBehindOtherBytes)
{
  iplug::IChunkBuffer prefixed;
  prefixed.Put(std::int32_t{0x12345678});
  Set(kIdleGain_db, 3.0);
  ASSERT_TRUE(plugin->WriteStateChunk(prefixed));
  const auto other = MakePlugin();
  EXPECT_EQ(other->ReadStateChunk(prefixed, 0), 0) << "foreign bytes at the start: nothing consumed";
  EXPECT_EQ(other->GetParam(kIdleGain_db)->Value(), 0.0);
  EXPECT_EQ(other->ReadStateChunk(prefixed, 4), prefixed.Size());
  EXPECT_EQ(other->GetParam(kIdleGain_db)->Value(), 3.0);
}

struct TextCase
{
  const char* name;
  std::string (*edit)(const std::string&);
  bool accepted;
  double attack; // Attack ms afterwards (default 100)
};

class StateTexts : public State, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(StateTexts, AreCheckedBeforeTheyChangeAnything)
{
  const TextCase& c = GetParam();
  // The preset name is edited first, so an accepted text shows itself by renaming the slot to
  // Edited.
  const iplug::IChunkBuffer edited =
      ChunkAround(c.edit(Edited(text, "<Preset name=\"Init\"", "<Preset name=\"Edited\"")));
  // Reading starts at the length word at offset 28. An accepted text returns the position just
  // past the text, 28 + 4 + length; a refused one returns 0.
  const int position = plugin->UnSerializeXMLString2Params(*plugin, edited, 28, false, kPresetParamTable);
  EXPECT_EQ(position, c.accepted ? 28 + 4 + WordAt(edited, 28) : 0);
  EXPECT_DOUBLE_EQ(plugin->GetParam(kAttack_ms)->Value(), c.attack);
  // A refused text changes nothing at all: no value, no mirror, not the preset slot's name.
  EXPECT_EQ(plugin->GetPreset(0)->mName, c.accepted ? "Edited" : "Init");
  if (!c.accepted)
  {
    // The attack member must also keep its default.
    EXPECT_EQ(plugin->mAttack_ms, 100.0);
  }
}

// Replaces the default Attack ms element with one carrying the given attribute text; empty text
// drops val entirely.
std::string AttackAt(const std::string& t, const char* val)
{
  return Edited(t, "<Param name=\"Attack ms\" val=\"100.000000\" />",
                std::string("<Param name=\"Attack ms\" ") + val + " />");
}

// The plug-in and vendor names must match exactly and a version element must be present, though an
// older version is accepted. The preset's name attribute must come first. A missing or non-numeric
// val gives 1.0, and an out-of-range one clamps to 5000.
const TextCase kTextCases[] = {
    TextCase{"Own", [](const std::string& s) { return AttackAt(s, "val=\"55\""); }, true, 55.0},
    TextCase{"AlternativeName",
             [](const std::string& s)
             { return Edited(AttackAt(s, "val=\"55\""), "<PluginName>Ferrolun2<", "<PluginName>Ferrolun<"); },
             false, 100.0},
    TextCase{"OtherVendor",
             [](const std::string& s) { return Edited(AttackAt(s, "val=\"55\""), ">Korvel<", ">Someone<"); },
             false, 100.0},
    TextCase{"NoVersion",
             [](const std::string& s)
             { return Edited(AttackAt(s, "val=\"55\""), "<PluginVersion>v2.0.19</PluginVersion>", ""); },
             false, 100.0},
    TextCase{"OldVersion",
             [](const std::string& s) { return Edited(AttackAt(s, "val=\"55\""), ">v2.0.19<", ">v1.0.0<"); },
             true, 55.0},
    TextCase{"PresetNameNotFirst",
             [](const std::string& s)
             { return Edited(AttackAt(s, "val=\"55\""), "<Preset name=", "<Preset id=\"7\" name="); },
             false, 100.0},
    TextCase{"NoVal", [](const std::string& s) { return AttackAt(s, ""); }, true, 1.0},
    TextCase{"OutOfRange", [](const std::string& s) { return AttackAt(s, "val=\"99999\""); }, true, 5000.0},
    TextCase{"NotANumber", [](const std::string& s) { return AttackAt(s, "val=\"loud\""); }, true, 1.0},
    TextCase{"NamedTwice",
             [](const std::string& s)
             {
               // The later of two Attack ms elements wins, so 77 replaces 55.
               return Edited(AttackAt(s, "val=\"55\""), "</Parameter>",
                             "<Param name=\"Attack ms\" val=\"77\" /></Parameter>");
             },
             true, 77.0},
    TextCase{"UnknownAndNamelessParams",
             [](const std::string& s)
             {
               // Params with an unknown name or no name at all are skipped without refusing the
               // text.
               return Edited(AttackAt(s, "val=\"55\""), "<Parameter>",
                             "<Parameter><Param name=\"Volume\" val=\"3\" /><Param val=\"3\" />");
             },
             true, 55.0},
    TextCase{"ForeignElementAfterSomeParams",
             [](const std::string& s)
             {
               // A foreign element after some params refuses the whole text and leaves Attack ms
               // at 100, so nothing may be applied before the whole list has been checked.
               return Edited(AttackAt(s, "val=\"55\""), "<Param name=\"Release ms\"",
                             "<Comment /><Param name=\"Release ms\"");
             },
             false, 100.0},
    TextCase{"EmptyParameterList",
             [](const std::string& s)
             {
               const size_t a = s.find("<Parameter>"), b = s.find("</Parameter>");
               // The 12 skipped characters are the closing tag, leaving an empty list, which is
               // refused.
               return s.substr(0, a) + "<Parameter></Parameter>" + s.substr(b + 12);
             },
             false, 100.0},
    TextCase{"NotXml", [](const std::string&) { return std::string("RIFF nonsense <<<"); }, false, 100.0},
    TextCase{"DeepNesting",
             [](const std::string& s)
             {
               std::string deep;
               // A nesting 100000 levels deep inside the list is refused.
               for (int i = 0; i < 100000; ++i) deep += "<a>";
               return Edited(s, "<Parameter>", "<Parameter>" + deep);
             },
             false, 100.0},
    TextCase{"HugeAttribute",
             [](const std::string& s)
             { return AttackAt(s, ("val=\"66" + std::string(1 << 16, '0') + "\"").c_str()); },
             true, 5000.0},
    TextCase{"ByteOrderMark", [](const std::string& s) { return "\xEF\xBB\xBF" + AttackAt(s, "val=\"55\""); },
             true, 55.0},
    TextCase{"LongerThanTheStateCap",
             [](const std::string& s)
             { return AttackAt(s, "val=\"55\"") + std::string(iplug::kMaxStateBytes, ' '); },
             false, 100.0}};

// Cases are named by their name field. Among the last ones, a leading byte order mark is accepted,
// and a text padded beyond iplug::kMaxStateBytes is refused.
INSTANTIATE_TEST_SUITE_P(Cases, StateTexts, ::testing::ValuesIn(kTextCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A length word of 1 << 20 claims more than the buffer holds, so the text counts as empty and 0 is
// returned. A negative start and a start too close to the end to hold the length word also return
// 0.
TEST_F(State, ATextLongerThanItsChunkIsEmptyAndRefused)
{
  iplug::IChunkBuffer lying;
  lying.Put(std::int32_t{1 << 20});
  lying.Put(text.data(), int(text.size()));
  EXPECT_EQ(plugin->UnSerializeXMLString2Params(*plugin, lying, 0, false, kPresetParamTable), 0);
  EXPECT_EQ(plugin->UnSerializeXMLString2Params(*plugin, lying, -4, false, kPresetParamTable), 0);
  EXPECT_EQ(plugin->UnSerializeXMLString2Params(*plugin, lying, lying.Size() - 2, false, kPresetParamTable),
            0);
}

// With mPresetParamsOnly set, only parameters in the preset table are restored: Attack ms is among
// them, and Target Level dB is not.
TEST_F(State, APresetRecallTakesOnlyThePresetParameters)
{
  Set(kTargetLevel_db, -40.0);
  Set(kAttack_ms, 20.0);
  iplug::IChunkBuffer saved;
  ASSERT_TRUE(plugin->WriteStateChunk(saved));
  const auto other = MakePlugin();
  other->mPresetParamsOnly = true;
  EXPECT_EQ(other->ReadStateChunk(saved, 0), saved.Size());
  EXPECT_EQ(other->GetParam(kTargetLevel_db)->Value(), -18.0) << "not a preset parameter";
  EXPECT_EQ(other->GetParam(kAttack_ms)->Value(), 20.0);
}

} // namespace
} // namespace ferrolun2::test
