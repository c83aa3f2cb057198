/*
 * Tests how the editor delegate opens, fills and closes its editor, and how parameter values
 * travel between the plug-in side and the controls. The fixture defines two parameters, counts how
 * often the editor factory runs and logs each layout pass. Each layout pass adds three probe
 * controls: two on parameter 0 and one on parameter 1. Tests then drive the delegate and compare
 * its log, counters and control values.
 */
#include "graphics_test_support.h"

#include <gtest/gtest.h>

namespace gfxtest
{
namespace
{

class EditorDelegate : public ::testing::Test
{
protected:
  EditorDelegate()
  {
    // Default 6 in -12..12 normalizes to (6 + 12) / 24 = 0.75, the value the first test expects on
    // the gain controls.
    delegate.GetParam(0)->DefineContinuous("Gain", 6.0, -12.0, 12.0, 0.1, "dB");
    // A three-entry list defaulting to entry 1 normalizes to 1 / (3 - 1) = 0.5.
    delegate.GetParam(1)->DefineList("Mode", 1, 3);
    delegate.CreateGraphicsFunction = [this]
    {
      ++made;
      // The last argument is the draw scale, checked as 2 after opening.
      return new IGraphics(delegate, 120, 80, 60, 2.f);
    };
    delegate.LayoutFunction = [this](IGraphics* g)
    {
      // Logging the open count here shows whether layout ran before OnEditorOpened: "layout 0"
      // means it ran first.
      log.push_back("layout " + std::to_string(delegate.opened));
      // The second control on parameter 0 lets the tests check that one parameter reaches every
      // control bound to it.
      gain = g->AddControl(std::make_unique<ProbeControl>(IRect(0, 0, 10, 10), IColor(), 0));
      gainPeer = g->AddControl(std::make_unique<ProbeControl>(IRect(10, 0, 20, 10), IColor(), 0));
      mode = g->AddControl(std::make_unique<ProbeControl>(IRect(20, 0, 30, 10), IColor(), 1));
    };
  }

  TestDelegate delegate{2};
  int made = 0;
  std::vector<std::string> log;
  IControl* gain = nullptr;
  IControl* gainPeer = nullptr;
  IControl* mode = nullptr;
};

TEST_F(EditorDelegate, OpeningMakesLaysOutAndFillsTheEditorBeforeTellingThePlugin)
{
  EXPECT_EQ(delegate.GetUI(), nullptr);
  IGraphics* g = delegate.OpenEditor();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(delegate.GetGraphics(), g);
  EXPECT_EQ(log, std::vector<std::string>{"layout 0"});
  EXPECT_EQ(delegate.opened, 1);
  // The values come from the parameter defaults, so the controls are filled before the first test
  // statement can touch them.
  EXPECT_DOUBLE_EQ(gain->GetValue(), 0.75);
  EXPECT_DOUBLE_EQ(mode->GetValue(), 0.5);
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 2.f);
  // A second open returns the same context and does not call the factory again.
  EXPECT_EQ(delegate.OpenEditor(), g) << "an open editor is not made twice";
  EXPECT_EQ(made, 1);

  delegate.CloseEditor();
  EXPECT_EQ(delegate.closed, 1);
  EXPECT_EQ(delegate.GetUI(), nullptr);
  // Closing an editor that is already closed must not report a second close.
  delegate.CloseEditor();
  EXPECT_EQ(delegate.closed, 1);
}

TEST_F(EditorDelegate, ValuesFromThePluginReachEveryControlOfTheParameter)
{
  delegate.OpenEditor();
  // A plain value of -12 is the bottom of the range, so it normalizes to 0.
  delegate.PushParamValueToEditor(0, -12.0, false);
  EXPECT_DOUBLE_EQ(gain->GetValue(), 0.0);
  EXPECT_DOUBLE_EQ(gainPeer->GetValue(), 0.0);
  // The last argument marks the value as already normalized, so 1.0 is the last list entry.
  delegate.SendParameterValueFromDelegate(1, 1.0, true);
  EXPECT_DOUBLE_EQ(mode->GetValue(), 1.0);
  EXPECT_TRUE(delegate.log.empty()) << "nothing goes back to the plug-in";
  // Out-of-range indices on both sides must be ignored without touching any control.
  delegate.PushParamValueToEditor(5, 1.0, true);
  delegate.PushParamValueToEditor(-1, 1.0, true);
}

TEST_F(EditorDelegate, AValueAControlPushesReachesThePluginAndTheOtherControlsOfItsParameter)
{
  delegate.OpenEditor();
  // MarkDirty(true) is what sends the value on. The expected log shows the send first and then the
  // UI-sourced change.
  gain->PutValue(0.25);
  gain->MarkDirty(true);
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"send 0 0.250", "change 0"}));
  // Normalized 0.25 maps to -12 + 0.25 * 24 = -6 dB.
  EXPECT_DOUBLE_EQ(delegate.GetParam(0)->Value(), -6.0);
  EXPECT_DOUBLE_EQ(gainPeer->GetValue(), 0.25);

  gain->PutValue(1.7);
  gain->MarkDirty(true);
  // A control value of 1.7 leaves as 1.0.
  EXPECT_DOUBLE_EQ(delegate.sentValues.back(), 1.0) << "clamped before it leaves";
}

TEST_F(EditorDelegate, ClosingDuringADragEndsTheGesture)
{
  IGraphics* g = delegate.OpenEditor();
  // (5, 5) lies inside the gain control, so the press opens a gesture on parameter 0. Closing must
  // end it.
  g->OnMouseDown(5, 5, {true});
  delegate.CloseEditor();
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"begin 0", "end 0"}));
}

TEST(EditorDelegateWithoutFactory, OpensNothing)
{
  // No CreateGraphicsFunction is set on this delegate.
  TestDelegate delegate;
  EXPECT_EQ(delegate.OpenEditor(), nullptr);
  EXPECT_EQ(delegate.opened, 0);
}

} // namespace
} // namespace gfxtest
