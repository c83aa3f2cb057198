/*
 * Drives the editor's text entry field and modal message box through the graphics context's key
 * and mouse entry points, checking the field's text, the parameter's value, the delegate's log and
 * pixels. The TextEntry fixture gives parameter 0 a range of -40 to 0 dB starting at -18, with one
 * probe control over it whose entry is limited to six characters. Each of its tests first opens
 * the field with AskUserForValue. The MessageBox fixture covers the whole editor with a probe, so
 * any event that leaks past the box shows up in that probe's events.
 */
#include "graphics_test_support.h"

#include "framework/graphics/message_box_control.h"
#include "framework/graphics/text_entry_control.h"

#include <gtest/gtest.h>

namespace gfxtest
{
namespace
{

// A press with a key code and no text, for editing and commit keys.
IKeyPress Key(int key)
{
  return IKeyPress{key, {}};
}
IKeyPress Typed(const char* text)
{
  return IKeyPress{kKeyNone, text};
}

class TextEntry : public ::testing::Test
{
protected:
  TextEntry()
  {
    f.delegate.GetParam(0)->DefineContinuous("Target", -18.0, -40.0, 0.0, 0.1, "dB");
    f.graphics->InstallTextEntry();
    control = f.graphics->AddControl(std::make_unique<ProbeControl>(IRect(20, 20, 80, 40), IColor(), 0));
    control->SetTextEntryLength(6);
    f.delegate.PushAllParamsToEditor();
  }
  ITextEntryControl& Entry() { return *f.graphics->GetTextEntryControl(); }
  void Type(const char* text)
  {
    // One press per byte, so the length limit is applied to each character in turn.
    for (const char* c = text; *c; ++c) f.graphics->OnKeyDown(Typed(std::string(1, *c).c_str()));
  }
  double Value() const { return f.delegate.GetParam(0)->Value(); }

  GraphicsFixture f{200, 100};
  IControl* control = nullptr;
};

TEST_F(TextEntry, OpensOverTheControlWithTheDisplayTextSelected)
{
  control->AskUserForValue(0);
  ASSERT_TRUE(Entry().IsActive());
  EXPECT_EQ(Entry().GetText(), "-18.0");
  // The control is 60 x 20 with its centre at (50, 30), so a 40 x 16 field starts at 50 - 20 = 30
  // and 30 - 8 = 22.
  EXPECT_EQ(Entry().GetRect(), IRect(30, 22, 70, 38)) << "40 x 16 centred on the control";
  ASSERT_TRUE(f.Frame());
  EXPECT_TRUE(Near(PixelAt(*f.graphics, 30, 30), IColor(255, 120, 120, 120))) << "the field's frame";
  EXPECT_GT(PixelAt(*f.graphics, 31, 30).B, 230) << "its light background";
}

TEST_F(TextEntry, ReturnSetsTheTypedValueThroughTheUserPathInsideAGesture)
{
  control->AskUserForValue(0);
  Type("-5");
  EXPECT_EQ(Entry().GetText(), "-5") << "typing replaced the selection";
  EXPECT_TRUE(f.graphics->OnKeyDown(Key(kKeyReturn)));
  EXPECT_FALSE(Entry().IsActive());
  EXPECT_DOUBLE_EQ(Value(), -5.0);
  // -5 dB in the -40 to 0 range normalises to (-5 + 40) / 40 = 0.875; the send and the change sit
  // inside one begin and end pair.
  EXPECT_EQ(f.delegate.log, (std::vector<std::string>{"begin 0", "send 0 0.875", "change 0", "end 0"}));
}

struct TypedCase
{
  const char* text;
  double value;
};

void PrintTo(const TypedCase& k, std::ostream* os)
{
  *os << '"' << k.text << "\" gives " << k.value;
}

class TypedValues : public TextEntry, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P(TypedValues, AreParsedAndClampedToTheRange)
{
  control->AskUserForValue(0);
  Type(GetParam().text);
  f.graphics->OnKeyDown(Key(kKeyReturn));
  EXPECT_DOUBLE_EQ(Value(), GetParam().value) << GetParam().text;
}

// 999 and -100 clamp to the ends of the range, while text that does not parse and an empty field
// leave the start value of -18.
INSTANTIATE_TEST_SUITE_P(Texts, TypedValues,
                         ::testing::Values(TypedCase{"999", 0.0}, TypedCase{"-100", -40.0},
                                           TypedCase{"-7.25", -7.25}, TypedCase{"abc", -18.0},
                                           TypedCase{"", -18.0}));

TEST_F(TextEntry, EditingKeysAndTheLengthLimit)
{
  control->AskUserForValue(0);
  // The field opens with "-18.0" selected; End drops the selection, two Backspaces leave "-18" and
  // the typed 5 goes after it.
  f.graphics->OnKeyDown(Key(kKeyEnd));
  f.graphics->OnKeyDown(Key(kKeyBackspace));
  f.graphics->OnKeyDown(Key(kKeyBackspace));
  Type("5");
  EXPECT_EQ(Entry().GetText(), "-185");
  f.graphics->OnKeyDown(Key(kKeyHome));
  f.graphics->OnKeyDown(Key(kKeyDelete));
  EXPECT_EQ(Entry().GetText(), "185");
  // After Delete the caret is at the start, so 1, 2 and 3 go in front and fill the six characters;
  // 4 and 5 are refused.
  Type("12345");
  EXPECT_EQ(Entry().GetText(), "123185") << "no more than six characters";
  // A "z" press with the last flag set is taken as undo and removes only the last accepted
  // character, the 3.
  f.graphics->OnKeyDown(IKeyPress{kKeyNone, "z", false, true});
  EXPECT_EQ(Entry().GetText(), "12185") << "undo";
}

TEST_F(TextEntry, EscapeCancelsAndAClickOutsideCommitsOnlyWhatWasTyped)
{
  control->AskUserForValue(0);
  Type("-1");
  f.graphics->OnKeyDown(Key(kKeyEscape));
  EXPECT_FALSE(Entry().IsActive());
  EXPECT_DOUBLE_EQ(Value(), -18.0);

  control->AskUserForValue(0);
  f.graphics->OnMouseDown(150, 80, {true});
  f.graphics->OnMouseUp(150, 80, {true});
  EXPECT_FALSE(Entry().IsActive()) << "a click closes the field in hosts that send no keys";
  EXPECT_TRUE(f.delegate.log.empty()) << "nothing typed, nothing set";

  control->AskUserForValue(0);
  Type("-2");
  // Only the press is sent here, and it alone commits the typed -2.
  f.graphics->OnMouseDown(150, 80, {true});
  EXPECT_FALSE(Entry().IsActive());
  EXPECT_DOUBLE_EQ(Value(), -2.0);
}

TEST_F(TextEntry, AClickInsideTheFieldMovesTheCaretAndKeepsItOpen)
{
  control->AskUserForValue(0);
  const IRect r = Entry().GetRect();
  // A click just inside the left edge drops the selection and puts the caret before the text, so
  // the typed 1 lands in front.
  f.graphics->OnMouseDown(r.L + 1, r.MH(), {true});
  f.graphics->OnMouseUp(r.L + 1, r.MH(), {true});
  ASSERT_TRUE(Entry().IsActive());
  Type("1");
  EXPECT_EQ(Entry().GetText(), "1-18.0");
}

class MessageBox : public ::testing::Test
{
protected:
  MessageBox()
  {
    below = static_cast<ProbeControl*>(f.graphics->AddControl(
        std::make_unique<ProbeControl>(f.graphics->GetBounds(), IColor(255, 0, 0, 200))));
  }
  IMessageBoxControl& Box() { return *f.graphics->GetMessageBoxControl(); }
  void ClickButton(int i)
  {
    const IRect r = Box().ButtonRect(i);
    f.graphics->OnMouseDown(r.MW(), r.MH(), {true});
    f.graphics->OnMouseUp(r.MW(), r.MH(), {true});
  }

  GraphicsFixture f{626, 504};
  ProbeControl* below = nullptr;
  std::vector<EMsgBoxResult> results;
};

TEST_F(MessageBox, IsModalAndClosesWithItsButton)
{
  f.graphics->ShowMessageDialog("Line one\nLine two", "About", kMB_OK,
                                [&](EMsgBoxResult r) { results.push_back(r); });
  ASSERT_TRUE(Box().IsShown());
  ASSERT_EQ(Box().NButtons(), 1);
  ASSERT_TRUE(f.Frame());
  // The probe's blue of 200 is expected to read 114 under the dimming.
  EXPECT_TRUE(Near(PixelAt(*f.graphics, 5, 5), IColor(255, 0, 0, 114))) << "the editor is dimmed";

  f.graphics->OnMouseDown(5, 5, {true});
  f.graphics->OnMouseUp(5, 5, {true});
  f.graphics->OnMouseWheel(5, 5, {}, 1.f);
  EXPECT_TRUE(below->events.empty()) << "nothing reaches the editor below";
  // The key is reported as handled, yet an arrow neither answers nor closes the box.
  EXPECT_TRUE(f.graphics->OnKeyDown(Key(kKeyDown)));
  EXPECT_TRUE(Box().IsShown());

  ClickButton(0);
  EXPECT_FALSE(Box().IsShown());
  EXPECT_EQ(results, (std::vector<EMsgBoxResult>{kOK}));
  f.graphics->OnMouseDown(5, 5, {true});
  EXPECT_EQ(below->events, (std::vector<std::string>{"down"}));
}

TEST_F(MessageBox, KeysAnswerAndRequestsWaitTheirTurn)
{
  auto record = [&](EMsgBoxResult r) { results.push_back(r); };
  f.graphics->ShowMessageDialog("Save?", "Question", kMB_YESNOCANCEL, record);
  // The second request waits while the first is shown, so the box still reads "Save?"; Escape
  // answers it with Cancel and brings up the second, which Return answers with OK.
  f.graphics->ShowMessageDialog("Sure?", "Question", kMB_OKCANCEL, record);
  EXPECT_EQ(Box().GetText(), "Save?");
  EXPECT_EQ(Box().ButtonLabel(2), "Cancel");
  f.graphics->OnKeyDown(Key(kKeyEscape));
  ASSERT_TRUE(Box().IsShown());
  EXPECT_EQ(Box().GetText(), "Sure?");
  f.graphics->OnKeyDown(Key(kKeyReturn));
  EXPECT_FALSE(Box().IsShown());
  EXPECT_EQ(results, (std::vector<EMsgBoxResult>{kCANCEL, kOK}));
}

} // namespace
} // namespace gfxtest
