/*
 * Tests the XmlTree utility, which turns a text of given length into a tree of Node records: a top
 * record of kind kOther that holds the parsed document, element records with attribute lists,
 * child and next links, and kText records for character data. Refusals of wrong lengths, null
 * input and malformed texts are checked with heap_balance::Watch, which counts allocations and
 * frees from its construction. Release, case-insensitive attribute lookup with owned copies,
 * DupString padding and FindFirstEmptyText are also covered, including null inputs and an
 * allocation failure at each step.
 */
#include "aax/utils/xml_tree.h"
#include "heap_balance.h"
#include "small_stack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Passes the string's size without its terminating NUL; the WrongLength cases below show Parse
// refusing any length other than that.
std::unique_ptr<XmlTree::Node> ParseText(const std::string& text, const char* name = "doc")
{
  return XmlTree::Parse(text.c_str(), text.size(), name);
}

// Follows next links in a loop rather than by recursion, so counting the hundred thousand siblings
// below adds no call depth of its own.
int CountSiblings(const XmlTree::Node* node)
{
  int n = 0;
  for (; node; node = node->next.get()) ++n;
  return n;
}

TEST(XmlTreeParse, MirrorsElementsAttributesAndTexts)
{
  // The root has a declaration and a comment before it and a comment after it, to show which of
  // them the mirror keeps.
  const auto top = ParseText("<?xml version=\"1.0\"?>\n<!-- before -->\n"
                             "<Preset Name=\"Vocal\" version='2'><Gain>-3.5</Gain><Empty/></Preset>"
                             "<!-- after -->");
  ASSERT_NE(top, nullptr);
  EXPECT_NE(top->document, nullptr);
  // Only the top record holds the document; the root element below has a null document field.
  EXPECT_EQ(top->kind, XmlTree::kOther);
  EXPECT_EQ(top->next, nullptr);

  // The declaration and the comment before the root are not part of the tree.
  const XmlTree::Node* root = XmlTree::GetFirstChild(top.get());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->kind, XmlTree::kElement);
  EXPECT_STREQ(root->name, "Preset");
  // An element's character data is not stored in its own text field but as a kText child, as Gain
  // shows below.
  EXPECT_EQ(root->text, nullptr);
  EXPECT_EQ(root->document, nullptr);

  const XmlTree::Node* attribute = root->attributes.get();
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(attribute->kind, XmlTree::kOther);
  EXPECT_STREQ(attribute->name, "Name");
  EXPECT_STREQ(attribute->text, "Vocal");
  ASSERT_NE(attribute->next, nullptr);
  EXPECT_STREQ(attribute->next->name, "version");
  EXPECT_STREQ(attribute->next->text, "2");
  EXPECT_EQ(attribute->next->next, nullptr);

  const XmlTree::Node* gain = root->child.get();
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(gain->kind, XmlTree::kElement);
  EXPECT_STREQ(gain->name, "Gain");
  EXPECT_EQ(gain->attributes, nullptr);
  ASSERT_NE(gain->child, nullptr);
  EXPECT_EQ(gain->child->kind, XmlTree::kText);
  EXPECT_STREQ(gain->child->text, "-3.5");
  // Text records carry no name, only text.
  EXPECT_EQ(gain->child->name, nullptr);

  ASSERT_NE(gain->next, nullptr);
  EXPECT_STREQ(gain->next->name, "Empty");
  EXPECT_EQ(gain->next->child, nullptr);
  EXPECT_EQ(gain->next->next, nullptr);

  // What follows the root element hangs off its next field, as records of kind 0.
  ASSERT_NE(root->next, nullptr);
  // Here the trailing comment is the only thing after the root, so the chain ends after one
  // nameless record.
  EXPECT_EQ(root->next->kind, XmlTree::kOther);
  EXPECT_EQ(root->next->name, nullptr);
  EXPECT_EQ(root->next->next, nullptr);
}

TEST(XmlTreeParse, NullDocumentNameIsAllowed)
{
  const std::string text = "<a/>";
  // The document name may be null without changing the tree.
  const auto top = XmlTree::Parse(text.c_str(), text.size(), nullptr);
  ASSERT_NE(top, nullptr);
  EXPECT_STREQ(XmlTree::GetFirstChild(top.get())->name, "a");
}

TEST(XmlTreeParse, DocumentWithoutElementGivesEmptyTop)
{
  // A text with no element still parses to a top record, unlike the empty and all-blank texts,
  // which the malformed suite expects to be refused.
  const auto top = ParseText("<!-- only a comment -->");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(XmlTree::GetFirstChild(top.get()), nullptr);
}

// A long run of siblings is mirrored and freed without a call level per sibling.
TEST(XmlTreeParse, ManySiblingsOnASmallStack)
{
  // Each of the 100000 siblings has two attributes, so the attribute chains are long too.
  constexpr int kCount = 100000;
  std::string text = "<list>";
  for (int i = 0; i < kCount; ++i) text += "<i a=\"1\" b=\"2\"/>";
  text += "</list>";
  int siblings = 0;
  ASSERT_TRUE(RunOnSmallStack(
      [&]
      {
        auto top = ParseText(text);
        // siblings stays zero if Parse gives null, so the final check fails in that case as well.
        if (top) siblings = CountSiblings(XmlTree::GetFirstChild(top.get())->child.get());
      }));
  EXPECT_EQ(siblings, kCount);
}

// The bytes are passed with a length that need not match them: "<root/>" has seven characters, so
// 5 and 9 both miss it, and LengthMaximum exceeds the five-byte buffer.
struct LengthCase
{
  const char* label;
  std::vector<char> bytes;
  std::size_t length;
};

class XmlTreeParseLength : public ::testing::TestWithParam<LengthCase>
{
};

TEST_P(XmlTreeParseLength, Refused)
{
  const LengthCase& c = GetParam();
  EXPECT_EQ(XmlTree::Parse(c.bytes.data(), c.length, "doc"), nullptr);
}

// Copies exactly size bytes, embedded NULs included: Bytes("<a/>\0<b/>", 10) keeps all ten, the
// literal's terminator among them.
std::vector<char> Bytes(const char* text, std::size_t size)
{
  return std::vector<char>(text, text + size);
}

INSTANTIATE_TEST_SUITE_P(WrongLength, XmlTreeParseLength,
                         ::testing::Values(LengthCase{"EmbeddedNul", Bytes("<a/>\0<b/>", 10), 9},
                                           LengthCase{"LengthShort", Bytes("<root/>", 8), 5},
                                           LengthCase{"LengthLong", Bytes("<root/>\0\0\0", 11), 9},
                                           LengthCase{"LengthMaximum", Bytes("<a/>", 5),
                                                      static_cast<std::size_t>(-1)}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST(XmlTreeParse, NullTextIsRefused)
{
  EXPECT_EQ(XmlTree::Parse(nullptr, 0, "doc"), nullptr);
}

class XmlTreeMalformed : public ::testing::TestWithParam<const char*>
{
};

// Refused, and everything TinyXML and the utility took is given back.
TEST_P(XmlTreeMalformed, RefusedWithoutLeaks)
{
  // Allocations must be above zero, so each refusal is shown to have taken memory before freeing
  // all of it, even for the empty text.
  const std::string text = GetParam();
  const heap_balance::Watch watch;
  EXPECT_EQ(ParseText(text), nullptr);
  EXPECT_GT(watch.Allocations(), 0);
  EXPECT_EQ(watch.Frees(), watch.Allocations());
}

// Empty and blank text, an unclosed element, mismatched end tags, a duplicate attribute, an
// unterminated value, an unterminated comment and a bad character reference.
INSTANTIATE_TEST_SUITE_P(Texts, XmlTreeMalformed,
                         ::testing::Values("", "   ", "<a>", "<a><b></a>", "<a></b>", "<a x=\"1\" x=\"2\"/>",
                                           "<a x=\"1/>", "<a><!-- open </a>", "<a>&#xZZ;</a>"));

TEST(XmlTreeParse, ReleaseFreesTheDocumentAndTheMirror)
{
  const heap_balance::Watch watch;
  {
    auto top = ParseText("<a x=\"1\"><b>t</b><c/></a>");
    ASSERT_NE(top, nullptr);
    // Release frees the document and the mirror under top but leaves the top record itself to the
    // unique_ptr, which frees it at the end of the block.
    XmlTree::Release(top.get());
    EXPECT_EQ(top->document, nullptr);
    EXPECT_EQ(top->child, nullptr);
    EXPECT_EQ(XmlTree::GetFirstChild(top.get()), nullptr);
    XmlTree::Release(top.get()); // a second release finds nothing to free
    XmlTree::Release(nullptr);
  }
  // Compared after the block, so the top record's own free is counted.
  EXPECT_EQ(watch.Frees(), watch.Allocations());
}

// Memory that runs out at any of the utility's own allocations gives null and leaves nothing.
TEST(XmlTreeParse, OutOfMemoryAtEveryStepLeavesNothing)
{
  // Eleven allocations: the document, then the records top, a, x, y, b, t, the comment, d, z, e.
  const std::string text = "<a x=\"1\" y=\"2\"><b>t</b><!-- c --><d z=\"3\"/></a><e/>";
  constexpr long kAllocations = 11;
  // failAt counts allocations from one; the twelfth run lies past the eleventh and last
  // allocation, so only that run gets a tree.
  for (long failAt = 1; failAt <= kAllocations + 1; ++failAt)
  {
    SCOPED_TRACE(failAt);
    const heap_balance::Watch watch;
    heap_balance::FailNothrowAllocation(failAt);
    auto top = ParseText(text);
    // Disarmed before the tree is reset, so its frees and later allocations run normally.
    heap_balance::FailNothrowAllocation(0);
    EXPECT_EQ(top != nullptr, failAt > kAllocations);
    // Reset before comparing, so the frees of a tree that did parse are counted.
    top.reset();
    EXPECT_EQ(watch.Frees(), watch.Allocations());
  }
}

struct AttributeCase
{
  const char* stored;
  const char* query;
  bool found;
};

class XmlTreeAttributeLookup : public ::testing::TestWithParam<AttributeCase>
{
};

TEST_P(XmlTreeAttributeLookup, IgnoresAsciiCaseOnly)
{
  const AttributeCase& c = GetParam();
  // The other attribute comes first, so a match must be the second record, root->attributes->next.
  const auto top = ParseText(std::string("<root other=\"0\" ") + c.stored + "=\"value\"/>");
  ASSERT_NE(top, nullptr);
  const XmlTree::Node* root = XmlTree::GetFirstChild(top.get());

  const XmlTree::Node* attribute = XmlTree::FindAttribute(root, c.query);
  // GetAttributeCopy gives an owned copy of the value, and null whenever FindAttribute finds
  // nothing.
  const XmlTree::Text copy = XmlTree::GetAttributeCopy(root, c.query);
  if (c.found)
  {
    EXPECT_EQ(attribute, root->attributes->next.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy.get(), "value");
  }
  else
  {
    EXPECT_EQ(attribute, nullptr);
    EXPECT_EQ(copy, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, XmlTreeAttributeLookup,
                         ::testing::Values(AttributeCase{"GainMode", "gainmode", true},
                                           AttributeCase{"gainmode", "GAINMODE", true},
                                           AttributeCase{"GaInMoDe", "gAiNmOdE", true},
                                           AttributeCase{"Gain_1", "GAIN_1", true},
                                           AttributeCase{"GainMode", "GainMod", false},
                                           AttributeCase{"GainMode", "GainModes", false},
                                           AttributeCase{"GainMode", "", false},
                                           AttributeCase{"GainMode", nullptr, false},
                                           // '_' and DEL differ in the case bit, but are no letters.
                                           AttributeCase{"a_b",
                                                         "a\x7f"
                                                         "b",
                                                         false}));

TEST(XmlTreeAttributes, FirstMatchInDocumentOrderWins)
{
  // Both attributes match MODE and mode when case is ignored; the one earlier in the text is
  // returned for either query.
  const auto top = ParseText("<r Mode=\"first\" mode=\"second\"/>");
  ASSERT_NE(top, nullptr);
  const XmlTree::Node* root = XmlTree::GetFirstChild(top.get());
  EXPECT_STREQ(XmlTree::GetAttributeCopy(root, "MODE").get(), "first");
  EXPECT_STREQ(XmlTree::GetAttributeCopy(root, "mode").get(), "first");
}

TEST(XmlTreeAttributes, LookupsOnNothingGiveNull)
{
  EXPECT_EQ(XmlTree::FindAttribute(nullptr, "a"), nullptr);
  EXPECT_EQ(XmlTree::GetAttributeCopy(nullptr, "a"), nullptr);
  EXPECT_EQ(XmlTree::GetFirstChild(nullptr), nullptr);
  const auto top = ParseText("<r/>");
  EXPECT_EQ(XmlTree::FindAttribute(XmlTree::GetFirstChild(top.get()), "a"), nullptr);
}

// The copy is the caller's: it outlives the document it came from.
TEST(XmlTreeAttributes, CopyOutlivesTheDocument)
{
  auto top = ParseText("<r key=\"kept\"/>");
  ASSERT_NE(top, nullptr);
  const XmlTree::Text copy = XmlTree::GetAttributeCopy(XmlTree::GetFirstChild(top.get()), "KEY");
  // Release and reset free the document before the copy is read.
  XmlTree::Release(top.get());
  top.reset();
  EXPECT_STREQ(copy.get(), "kept");
}

struct DupCase
{
  const char* text;
  std::size_t count;
  std::size_t size; // characters before the final NUL
};

class XmlTreeDupString : public ::testing::TestWithParam<DupCase>
{
};

// The cases show the copy keeps the whole text even when count is shorter, and is padded with NULs
// up to count when longer: "abc" with 10 has NULs at indexes 3 to 10.
TEST_P(XmlTreeDupString, CopiesAndPadsWithNul)
{
  const DupCase& c = GetParam();
  const XmlTree::Text copy = XmlTree::DupString(c.text, c.count);
  ASSERT_NE(copy, nullptr);
  const std::size_t length = std::strlen(c.text);
  EXPECT_EQ(std::memcmp(copy.get(), c.text, length), 0);
  for (std::size_t i = length; i <= c.size; ++i) EXPECT_EQ(copy[i], '\0') << "at " << i;
}

INSTANTIATE_TEST_SUITE_P(Counts, XmlTreeDupString,
                         ::testing::Values(DupCase{"abc", 0, 3}, DupCase{"abc", 3, 3},
                                           DupCase{"abcdef", 2, 6}, DupCase{"abc", 10, 10}, DupCase{"", 0, 0},
                                           DupCase{"", 4, 4}));

TEST(XmlTreeDupString, NullTextGivesNull)
{
  EXPECT_EQ(XmlTree::DupString(nullptr, 4), nullptr);
}

TEST(FindFirstEmptyText, FindsTheFirstEmptyEntry)
{
  const char* const texts[] = {"a", "", "b", ""};
  // The result is the array's own entry, compared by pointer, not a copy.
  EXPECT_EQ(FindFirstEmptyText(texts), texts[1]);
}

TEST(FindFirstEmptyText, PassesOverNullEntries)
{
  // Null entries are passed over, not taken as empty.
  const char* const texts[] = {nullptr, "x", nullptr, "", ""};
  EXPECT_EQ(FindFirstEmptyText(texts), texts[3]);
  const char* const onlyNull[] = {nullptr};
  EXPECT_EQ(FindFirstEmptyText(onlyNull), nullptr);
}

TEST(FindFirstEmptyText, NoneGivesNull)
{
  const char* const texts[] = {"a", " ", "b"};
  EXPECT_EQ(FindFirstEmptyText(texts), nullptr);
  // An empty list gives null as well.
  EXPECT_EQ(FindFirstEmptyText({}), nullptr);
}
} // namespace
