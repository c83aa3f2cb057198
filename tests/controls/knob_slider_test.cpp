/*
 * Tests the value controls on ControlsFixture: the multi-frame knob, its range-linked variant, the
 * bitmap slider, and the parameter text display with its hidden holder. Drags, wheel turns,
 * Control clicks and double clicks are fed to the editor, and results are read from the control's
 * value, the parameter, the delegate's log and the drawn frame or pixel. Modifiers are written
 * positionally as iPlug2 IMouseModifiers, where the third field is Shift and the fourth Control,
 * as the test names bear out.
 */
#include "controls/ib_knob_multi_control_kv.h"
#include "controls/ib_slider_control_kv.h"
#include "controls/iv_parameter_control_kv.h"
#include "controls/kv_control_helpers.h"
#include "controls_fixture.h"
#include "framework/graphics/text_entry_control.h"

#include <cmath>

namespace kvtest
{
namespace
{

using Lines = std::vector<std::string>;

// Shared by knobs, sliders and the checks that measure their value boxes with TextExtent.
ITextStyle KnobStyle()
{
  ITextStyle style;
  style.mSize = 14.f;
  style.mFGColor = IColor(255, 193, 193, 193);
  return style;
}

// The translucent dark back of the value box.
const IColor kValueBack{191, 36, 36, 36};

class Knob : public ControlsFixture
{
protected:
  // The last argument, 4.0, is the gearing the drag tests rely on.
  IBKnobMultiControlKV* AddKnob(int param, const char* bitmap = "knob.png")
  {
    return Add(std::make_unique<IBKnobMultiControlKV>(100, 100, param, Bitmap(bitmap, 101), KnobStyle(),
                                                      kValueBack, 4.0));
  }
};

TEST_F(Knob, ItsFrameFollowsItsParameter)
{
  IBKnobMultiControlKV* knob = AddKnob(kTarget);
  EXPECT_EQ(knob->GetRect(), IRect(100, 100, 162, 162));
  EXPECT_EQ(knob->GetTextEntryLength(), 6);
  EXPECT_TRUE(knob->ValuePromptsEnabled());
  f.Frame();
  // (-18 + 72) / 72 = 0.75, and 1 + 75 = frame 76.
  EXPECT_EQ(FrameAt(*f.graphics, 102, 102), 76) << "-18 dB is 0.75 of -72..0";
  f.delegate.PushParamValueToEditor(kTarget, -72.0, false);
  f.Frame();
  EXPECT_EQ(FrameAt(*f.graphics, 102, 102), 1);
}

struct DragCase
{
  IMouseModifiers mod;
  float travel;
  int steps;
  double expected;
};

std::string Keys(const IMouseModifiers& mod)
{
  return std::string(mod.S ? "Shift " : "") + (mod.C ? "Control " : "");
}

void PrintTo(const DragCase& k, std::ostream* os)
{
  *os << Keys(k.mod) << k.travel << " units in " << k.steps << " moves";
}

class KnobGearing : public Knob, public ::testing::WithParamInterface<DragCase>
{
};

// At gearing 4 and height 40 the whole range takes 160 units: 80 gives 0.5 and 400 clamps at 1.0;
// Shift is ten times finer, so 160 gives 0.1; Control resets to the default -18, 0.75, and the
// drag then moves nothing.
TEST_P(KnobGearing, TheWholeRangeTakesGearingTimesTheHeightOfTravel)
{
  const DragCase& k = GetParam();
  Param(kTarget).Set(-72.0);
  IBKnobMultiControlKV* knob = AddKnob(kTarget, "small_knob.png");
  ASSERT_EQ(knob->GetRect().H(), 40.f);
  // Negative travel moves the mouse up, which raises the value.
  Drag(120, 120, -k.travel, k.mod, k.steps);
  EXPECT_NEAR(knob->GetValue(), k.expected, 1e-6);
  EXPECT_NEAR(Param(kTarget).GetNormalized(), k.expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Drags, KnobGearing,
                         ::testing::Values(DragCase{{true}, 160.f, 1, 1.0}, DragCase{{true}, 80.f, 7, 0.5},
                                           DragCase{{true}, 400.f, 3, 1.0},
                                           DragCase{{true, false, true}, 160.f, 4, 0.1},
                                           DragCase{{true, false, true}, 1600.f, 10, 1.0},
                                           DragCase{{true, false, false, true}, 160.f, 2, 0.75}));

TEST_F(Knob, ADragIsOneGestureThatHidesThePointerAndMayEndOutsideTheEditor)
{
  RecordingWindow window;
  f.graphics->SetWindow(&window);
  IBKnobMultiControlKV* knob = AddKnob(kTarget, "small_knob.png");
  // 900 units down, in three moves, clamp the value at 0.
  Drag(120, 120, 900.f, {true}, 3);
  EXPECT_EQ(knob->GetValue(), 0.0) << "dragged far below the editor";
  EXPECT_EQ(Param(kTarget).Value(), -72.0);
  // Index 3 is kTarget; a single begin and end pair encloses all the moves.
  EXPECT_EQ(Log().front(), "begin 3");
  EXPECT_EQ(Log().back(), "end 3");
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "begin 3"), 1);
  EXPECT_EQ(window.cursor, (Lines{"hide", "show"}));
}

TEST_F(Knob, ControlClickResetsToTheDefaultAndTheDragFromThereMovesNothing)
{
  Param(kTarget).Set(-50.0);
  IBKnobMultiControlKV* knob = AddKnob(kTarget);
  // Control on mouse-down alone sets the default, before any drag or release.
  f.graphics->OnMouseDown(120, 120, {true, false, false, true});
  EXPECT_EQ(Param(kTarget).Value(), -18.0);
  f.graphics->OnMouseDrag(120, 100, 0, -20, {true, false, false, true});
  f.graphics->OnMouseUp(120, 100, {true, false, false, true});
  EXPECT_EQ(Param(kTarget).Value(), -18.0);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.75);
}

struct WheelCase
{
  int param;
  double start;
  IMouseModifiers mod;
  float delta;
  double expected; // the parameter's value afterwards
};

void PrintTo(const WheelCase& k, std::ostream* os)
{
  *os << "param " << k.param << " at " << k.start << ' ' << Keys(k.mod) << "delta " << k.delta;
}

class Wheel : public Knob, public ::testing::WithParamInterface<WheelCase>
{
};

// kTarget spans 72 dB; a plain delta of 1 moves 0.01 of it, +0.72 dB, Shift 0.072 and Control 7.2,
// with Control taking precedence over Shift; -3 gives -2.16, and -0.2 + 0.72 clamps at 0. On the
// stepped kSteps any delta moves one step of 0.5, so 3 and -0.2 both move by one step, and the
// limits hold at 10 and 0.
TEST_P(Wheel, MovesByTheNormalisedStepOrOneParameterStepWithinTheLimits)
{
  const WheelCase& k = GetParam();
  Param(k.param).Set(k.start);
  AddKnob(k.param);
  f.graphics->OnMouseWheel(130, 130, k.mod, k.delta);
  EXPECT_NEAR(Param(k.param).Value(), k.expected, 1e-9);
  EXPECT_EQ(Log().front(), "begin " + std::to_string(k.param));
}

INSTANTIATE_TEST_SUITE_P(Steps, Wheel,
                         ::testing::Values(WheelCase{kTarget, -36.0, {}, 1.f, -35.28},
                                           WheelCase{kTarget, -36.0, {false, false, true}, 1.f, -35.928},
                                           WheelCase{kTarget, -36.0, {false, false, false, true}, 1.f, -28.8},
                                           WheelCase{kTarget, -36.0, {false, false, true, true}, 1.f, -28.8},
                                           WheelCase{kTarget, -36.0, {}, -3.f, -38.16},
                                           WheelCase{kTarget, -0.2, {}, 1.f, 0.0},
                                           WheelCase{kSteps, 5.0, {}, 3.f, 5.5},
                                           WheelCase{kSteps, 5.0, {}, -0.2f, 4.5},
                                           WheelCase{kSteps, 10.0, {}, 1.f, 10.0},
                                           WheelCase{kSteps, 0.0, {false, false, false, true}, -1.f, 0.0}));

TEST_F(Knob, TheValueBoxIsShownOnlyWhileTheMouseIsOverIt)
{
  IBKnobMultiControlKV* knob = AddKnob(kTarget);
  // The box is six digits wide and centred on the knob's centre, 100 + 31 = 131.
  const IRect box = knob->GetValueTextRect();
  ITextStyle style = KnobStyle();
  EXPECT_FLOAT_EQ(box.W(), f.graphics->TextExtent(style, "000000").W()) << "as wide as six digits";
  EXPECT_FLOAT_EQ(box.MW(), 131.f);
  f.Frame();
  const float x = box.L + 1.f;
  const float y = box.T + 1.f;
  EXPECT_EQ(FrameAt(*f.graphics, x, y), 76);
  f.graphics->OnMouseOver(131, 131, {});
  f.Frame();
  // While hovered, the box covers the knob's frame at that point.
  EXPECT_EQ(FrameAt(*f.graphics, x, y), 0) << "the box covers the knob";
  f.graphics->OnMouseOut();
  f.Frame();
  EXPECT_EQ(FrameAt(*f.graphics, x, y), 76);
  // With true the value text includes the unit.
  EXPECT_EQ(kv::ValueText(knob->GetParam(), knob->GetValue(), true), "-18.0 db");
}

TEST_F(Knob, AnInactiveKnobWritesItsValueAtHalfTheAlpha)
{
  IBKnobMultiControlKV* knob = AddKnob(kTarget);
  EXPECT_EQ(kv::ValueTextStyle(*knob).mFGColor.A, 255);
  knob->SetInactive(true);
  // Inactive halves the text's alpha, from 255 to 127.
  EXPECT_EQ(kv::ValueTextStyle(*knob).mFGColor.A, 127);
}

TEST_F(Knob, ADoubleClickAsksForATypedValueOverTheValueBoxAndClampsIt)
{
  IBKnobMultiControlKV* knob = AddKnob(kTarget);
  f.graphics->OnMouseDblClick(130, 130, {true});
  f.graphics->OnMouseUp(130, 130, {true});
  ITextEntryControl& entry = *f.graphics->GetTextEntryControl();
  ASSERT_TRUE(entry.IsActive());
  EXPECT_EQ(entry.GetRect(), knob->GetValueTextRect());
  // The entry starts with the value without its unit.
  EXPECT_EQ(entry.GetText(), "-18.0");
  for (const char* c : {"2", "5"}) f.graphics->OnKeyDown(IKeyPress{kKeyNone, c});
  f.graphics->OnKeyDown(IKeyPress{kKeyReturn, {}});
  // The typed 25 is clamped to 0, the top of the range.
  EXPECT_EQ(Param(kTarget).Value(), 0.0) << "25 dB lies above the range";
}

class RangeKnobs : public Knob
{
protected:
  // The min knob's upper neighbour is kMaxGain, the max knob's lower neighbour kMinGain, and they
  // keep at least 0.1 dB apart.
  RangeKnobs()
  {
    minKnob = Add(std::make_unique<IBKnobMultiControlRangeKV>(
        100, 100, kMinGain, Bitmap("small_knob.png", 101), KnobStyle(), kValueBack, 4.0));
    minKnob->mRangeParamIdx = kMinGain;
    minKnob->mUpperParamIdx = kMaxGain;
    minKnob->mMinDistance = 0.1;
    maxKnob = Add(std::make_unique<IBKnobMultiControlRangeKV>(
        200, 100, kMaxGain, Bitmap("small_knob.png", 101), KnobStyle(), kValueBack, 4.0));
    maxKnob->mRangeParamIdx = kMaxGain;
    maxKnob->mLowerParamIdx = kMinGain;
    maxKnob->mMinDistance = 0.1;
  }
  IBKnobMultiControlRangeKV* minKnob = nullptr;
  IBKnobMultiControlRangeKV* maxKnob = nullptr;
};

TEST_F(RangeKnobs, EachStopsAMinimumDistanceFromItsNeighbour)
{
  Drag(120, 120, -500.f);
  // Dragging the minimum far up stops at 6.0 - 0.1 = 5.9.
  EXPECT_NEAR(Param(kMinGain).Value(), 5.9, 1e-9);
  Drag(220, 120, 500.f);
  EXPECT_NEAR(Param(kMaxGain).Value(), 6.0, 1e-9) << "the minimum is 5.9 now";
  Drag(120, 120, 500.f);
  EXPECT_NEAR(Param(kMinGain).Value(), -24.0, 1e-9);
  Drag(220, 120, 500.f);
  // The maximum stops 0.1 above the minimum of -24.
  EXPECT_NEAR(Param(kMaxGain).Value(), -23.9, 1e-9);
  // A Control wheel step upward would pass -23.9 - 0.1, so the minimum stays put.
  f.graphics->OnMouseWheel(120, 120, {false, false, false, true}, 1.f);
  EXPECT_NEAR(Param(kMinGain).Value(), -24.0, 1e-9) << "no room above";
}

TEST_F(RangeKnobs, AViolatingValueFromThePluginIsCorrectedOnTheKnobOnly)
{
  // The plug-in sets a minimum of 8, above the maximum of 6: the knob shows 5.9, while the
  // parameter keeps 8 and nothing is sent back.
  Param(kMinGain).Set(8.0);
  f.delegate.PushParamValueToEditor(kMinGain, 8.0, false);
  EXPECT_NEAR(Param(kMinGain).Value(), 8.0, 1e-12);
  EXPECT_NEAR(minKnob->GetValue(), Param(kMinGain).NormalizeValue(5.9), 1e-12);
  EXPECT_TRUE(Log().empty()) << "nothing pushed";
}

class Slider : public ControlsFixture
{
protected:
  // The 70 by 78 fader is the handle and the 70 by 382 track sets the rect, from 25, 80.
  IBSliderControlKV* AddSlider(int param)
  {
    return Add(std::make_unique<IBSliderControlKV>(25.f, 80.f, param, Bitmap("fader.png", 1),
                                                   Bitmap("track.png", 1), KnobStyle(), kValueBack, 4.0));
  }
};

TEST_F(Slider, TheHandleRidesTheTrack)
{
  IBSliderControlKV* s = AddSlider(kTarget);
  EXPECT_EQ(s->GetRect(), IRect(25, 80, 95, 462));
  EXPECT_EQ(s->GetTrack(), s->GetRect());
  f.delegate.PushParamValueToEditor(kTarget, 0.0, false);
  // The handle's top is at 80 for value 1 and at 462 - 78 = 384 for 0.
  EXPECT_EQ(s->GetHandleRect(), IRect(25, 80, 95, 158));
  f.delegate.PushParamValueToEditor(kTarget, -72.0, false);
  EXPECT_EQ(s->GetHandleRect(), IRect(25, 384, 95, 462));
  f.Frame();
  EXPECT_EQ(FrameAt(*f.graphics, 60, 420), 1) << "the handle is drawn at the bottom";
  EXPECT_TRUE(gfxtest::Near(gfxtest::PixelAt(*f.graphics, 60, 120), IColor(255, 60, 60, 60)))
      << "the track above it";
}

TEST_F(Slider, AClickOnTheTrackJumpsThereAndOneOnTheHandleDoesNot)
{
  IBSliderControlKV* s = AddSlider(kTarget);
  const IRect handle = s->GetHandleRect();
  // A click on the handle's centre keeps 0.75.
  Click(60, handle.MH());
  EXPECT_DOUBLE_EQ(s->GetValue(), 0.75);
  Click(60, 80 + 382 * 0.1f + 0.01f);
  EXPECT_NEAR(s->GetValue(), 0.9, 1e-12) << "rounded to 0.001";
  // (0.6 * 382 + 0.5) / 382 is about 0.6013, so the value is 1 - 0.6013 = 0.3987, rounded to
  // 0.399.
  Click(60, 80 + 382 * 0.6f + 0.5f, {true, false, false, true});
  EXPECT_NEAR(s->GetValue(), 0.399, 1e-12) << "Control on the track jumps like a plain click";
  Click(60, s->GetHandleRect().MH(), {true, false, false, true});
  EXPECT_DOUBLE_EQ(s->GetValue(), 0.75) << "Control on the handle resets";
  EXPECT_EQ(Param(kTarget).Value(), -18.0);
}

TEST_F(Slider, OnASteppedParameterATrackClickMovesNothing)
{
  IBSliderControlKV* s = AddSlider(kSteps);
  Click(60, 85);
  // kSteps at 5 of 0..10 is 0.5, and a click on the track leaves it there.
  EXPECT_DOUBLE_EQ(s->GetValue(), 0.5);
  EXPECT_TRUE(Log().size() == 2u) << "only the gesture";
}

TEST_F(Slider, AShiftDragIsTwentyTimesFinerAndControlHoldsIt)
{
  IBSliderControlKV* s = AddSlider(kTarget);
  const float grab = s->GetHandleRect().MH();
  Drag(60, grab, -38.2f, {true});
  // 38.2 / 382 / 4 = 0.025, added to 0.75; Shift is twenty times finer, so 382 units give 0.0125
  // and 0.7875.
  EXPECT_NEAR(s->GetValue(), 0.775, 1e-6) << "38.2 of 382 units at gearing 4";
  Drag(60, s->GetHandleRect().MH(), -382.f, {true, false, true});
  EXPECT_NEAR(s->GetValue(), 0.7875, 1e-6);
  Drag(60, s->GetHandleRect().MH(), -100.f, {true, false, false, true});
  EXPECT_DOUBLE_EQ(s->GetValue(), 0.75) << "Control on the handle resets, and the drag moves nothing";
}

TEST_F(Slider, TheWheelRoundsToAThousandthOfTheUnitAndADoubleClickAsksAtTheHandle)
{
  Param(kSteps).Set(5.0);
  IBSliderControlKV* s = AddSlider(kSteps);
  f.graphics->OnMouseWheel(60, 300, {}, 1.f);
  // One wheel step on the stepped parameter is one step: 5 to 5.5.
  EXPECT_EQ(Param(kSteps).Value(), 5.5);
  f.graphics->OnMouseDblClick(60, 90, {true});
  f.graphics->OnMouseUp(60, 90, {true});
  ITextEntryControl& entry = *f.graphics->GetTextEntryControl();
  ASSERT_TRUE(entry.IsActive());
  EXPECT_FLOAT_EQ(entry.GetRect().MH(), s->GetHandleRect().MH());
  // The entry is eight digits wide and centred on the handle.
  EXPECT_FLOAT_EQ(entry.GetRect().W(), f.graphics->TextExtent(KnobStyle(), "00000000").W());
}

TEST_F(Slider, TheValueBoxSitsAtTheBottomWhileTheMouseIsOver)
{
  AddSlider(kTarget);
  f.delegate.PushParamValueToEditor(kTarget, 0.0, false);
  f.graphics->OnMouseOver(60, 300, {});
  f.Frame();
  // The box is eight digits wide at the track's bottom; its grey, 42, differs from the track's 60.
  const IRect size = f.graphics->TextExtent(KnobStyle(), "00000000");
  EXPECT_TRUE(
      gfxtest::Near(gfxtest::PixelAt(*f.graphics, 60 - size.W() / 2 + 1, 461), IColor(255, 42, 42, 42)))
      << "the box over the track";
  f.graphics->OnMouseOut();
  f.Frame();
  EXPECT_TRUE(
      gfxtest::Near(gfxtest::PixelAt(*f.graphics, 60 - size.W() / 2 + 1, 461), IColor(255, 60, 60, 60)));
}

class ValueDisplay : public ControlsFixture
{
protected:
  // A 40 by 12 rect with gearing 4, right-aligned 12-point text.
  IVParameterControlKV* AddDisplay(int param)
  {
    ITextStyle style;
    style.mSize = 12.f;
    style.mFGColor = IColor(255, 153, 153, 153);
    style.mAlign = EAlign::Far;
    return Add(std::make_unique<IVParameterControlKV>(IRect(118, 152, 158, 164), param, style, 4.0));
  }
};

TEST_F(ValueDisplay, WritesTheValueWithoutUnitOrBackground)
{
  // A probe underneath shows whether the display paints any background.
  Add(std::make_unique<gfxtest::ProbeControl>(IRect(100, 140, 200, 180), IColor(255, 0, 0, 120)));
  IVParameterControlKV* d = AddDisplay(kTarget);
  EXPECT_EQ(kv::ValueText(d->GetParam(), d->GetValue(), false), "-18.0");
  f.Frame();
  EXPECT_TRUE(gfxtest::Near(gfxtest::PixelAt(*f.graphics, 119, 153), IColor(255, 0, 0, 120)))
      << "no background";
  int grey = 0;
  for (float x = 118; x < 158; x += 1)
    for (float y = 152; y < 164; y += 1)
      if (gfxtest::PixelAt(*f.graphics, x, y).G > 100) ++grey;
  EXPECT_GT(grey, 20) << "text drawn";
}

TEST_F(ValueDisplay, DragsByHeightAndGearingAndResetsWithControl)
{
  Param(kTarget).Set(0.0);
  IVParameterControlKV* d = AddDisplay(kTarget);
  Drag(140, 158, 40.f);
  // 40 units down over height 12 and gearing 4 subtract 40 / 12 / 4 from 1.
  EXPECT_NEAR(d->GetValue(), 1.0 - 40.0 / 12.0 / 4.0, 1e-6);
  Param(kTarget).Set(-18.0);
  f.delegate.PushParamValueToEditor(kTarget, -18.0, false);
  Drag(140, 158, 4.f, {true, false, true});
  // Shift makes the gearing ten times larger, 40.
  EXPECT_NEAR(d->GetValue(), 0.75 - 4.0 / 12.0 / 40.0, 1e-6);
  Drag(140, 158, 40.f, {true, false, false, true});
  EXPECT_DOUBLE_EQ(d->GetValue(), 0.75) << "reset, then held";
}

TEST_F(ValueDisplay, AWheelStepOnASteppedParameterIsOneStepOnTheThousandthGrid)
{
  AddDisplay(kSteps);
  f.graphics->OnMouseWheel(140, 158, {}, -7.f);
  // A delta of -7 still moves a single step, from 5 to 4.5, and the result stays on the thousandth
  // grid.
  EXPECT_EQ(Param(kSteps).Value(), 4.5);
  const double v = Param(kSteps).Value() * 1000.0;
  EXPECT_EQ(v, std::round(v));
}

TEST_F(ValueDisplay, ADoubleClickOpensTheTextEntryOverIt)
{
  IVParameterControlKV* d = AddDisplay(kTarget);
  f.graphics->OnMouseDblClick(140, 158, {true});
  f.graphics->OnMouseUp(140, 158, {true});
  ASSERT_TRUE(f.graphics->GetTextEntryControl()->IsActive());
  EXPECT_EQ(f.graphics->GetTextEntryControl()->GetRect(), d->GetRect());
}

TEST_F(ValueDisplay, HiddenHoldersTakeThePluginsValuesAndNothingElse)
{
  auto* below = Add(std::make_unique<gfxtest::ProbeControl>(IRect(0, 0, 50, 50), IColor(255, 0, 0, 120)));
  auto* holder = Add(std::make_unique<IVParameterControlHiddenKV>(kMode));
  f.delegate.PushParamValueToEditor(kMode, 2.0, false);
  // kMode's value 2 is the last of three items, normalised 1.0.
  EXPECT_DOUBLE_EQ(holder->GetValue(), 1.0);
  Click(0, 0);
  // The click at 0, 0 reaches the probe below the hidden holder.
  EXPECT_EQ(below->events, (Lines{"down", "up"})) << "the holder is never hit";
  f.Frame();
  EXPECT_TRUE(gfxtest::Near(gfxtest::PixelAt(*f.graphics, 0, 0), IColor(255, 0, 0, 120)));
}

} // namespace
} // namespace kvtest
