// The table of hostile inputs through the built deliverables, as hosts hand them over: the VST3
// bundle's setState, the VST2 library's effSetChunk for a program and a bank, default.kvp in the
// format folder when an instance is made, and plugin.ini in the data folder; and states whose size
// words lie.
#include "deliverables_fixture.h"
#include "hostile_inputs.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace ferrolun2::test
{
namespace
{
namespace fs = std::filesystem;

// Turns the whole state into text and looks for this exact element, so a state counts as taken
// only when it ended up with Attack ms at 55; that is how each test below tells an applied input
// from a refused one.
bool SetsAttack55(const Bytes& state)
{
  const std::string text(state.begin(), state.end());
  return text.find("<Param name=\"Attack ms\" val=\"55.000000\" />") != std::string::npos;
}

// Parameterised over every row of HostileInputs(), the FIFO row included, and used where the input
// arrives as a file in a folder.
class Hostile : public Deliverables, public ::testing::WithParamInterface<HostileInput>
{
};

/** The inputs as states: all but the FIFO, which only a file can be. */
class HostileState : public Hostile
{
};

// A row marked as a state must give kResultOk and leave Attack at 55; any other row must give
// kResultFalse and leave the state byte for byte as it was, so a refused input may change nothing
// at all.
TEST_P(HostileState, AsAVst3State)
{
  const HostileInput& input = GetParam();
  auto instance = Vst3Instance();
  ASSERT_TRUE(instance);
  // Taken before setState, so that a refusal which still changed part of the state shows up as a
  // difference.
  const Bytes before = StateOf(*instance);
  EXPECT_EQ(instance->setState(AsState(input.bytes)),
            input.state ? Steinberg::kResultOk : Steinberg::kResultFalse);
  const Bytes after = StateOf(*instance);
  if (input.state)
    EXPECT_TRUE(SetsAttack55(after));
  else
    EXPECT_EQ(after, before);
}

TEST_P(HostileState, AsAVst2ProgramAndBankChunk)
{
  const HostileInput& input = GetParam();
  auto effect = Vst2Effect();
  ASSERT_TRUE(effect);
  // The same bytes go in first as a program chunk, then as a bank chunk, on one effect; before is
  // read again in each pass, so the bank pass is compared with the state the program pass left.
  for (const bool program : {true, false})
  {
    const Bytes before = effect->getChunk(program);
    EXPECT_EQ(effect->setChunk(AsState(input.bytes), program), input.state) << "program: " << program;
    const Bytes after = effect->getChunk(program);
    if (input.state)
      EXPECT_TRUE(SetsAttack55(after)) << "program: " << program;
    else
      EXPECT_EQ(after, before) << "program: " << program;
  }
}

/** A preset text that would be taken, in states whose size words lie. */
class HostileStateHeader : public Deliverables, public ::testing::WithParamInterface<StateHeaderShape>
{
protected:
  // The preset tree is declared, wrapped as a state, then reshaped by the row's shape, so the text
  // inside would be taken and only the size words differ; it is built anew on each call.
  static Bytes State() { return Reshaped(AsState(Declared(PresetTree())), GetParam()); }
};

TEST_P(HostileStateHeader, AsAVst3StateAndAVst2ProgramAndBankChunk)
{
  const StateHeaderShape& shape = GetParam();
  auto instance = Vst3Instance();
  ASSERT_TRUE(instance);
  const Bytes before = StateOf(*instance);
  // shape.applied alone decides whether the state is taken, in both formats alike.
  EXPECT_EQ(instance->setState(State()), shape.applied ? Steinberg::kResultOk : Steinberg::kResultFalse);
  if (shape.applied)
    EXPECT_TRUE(SetsAttack55(StateOf(*instance)));
  else
    EXPECT_EQ(StateOf(*instance), before);

  auto effect = Vst2Effect();
  ASSERT_TRUE(effect);
  for (const bool program : {true, false})
  {
    const Bytes chunkBefore = effect->getChunk(program);
    EXPECT_EQ(effect->setChunk(State(), program), shape.applied) << "program: " << program;
    if (shape.applied)
      EXPECT_TRUE(SetsAttack55(effect->getChunk(program))) << "program: " << program;
    else
      EXPECT_EQ(effect->getChunk(program), chunkBefore) << "program: " << program;
  }
}

// Baselines come from instances made before any file is placed; the VST3 one sits in its own
// scope, so it is gone before default.kvp is written.
TEST_P(Hostile, AsTheDefaultPresetOfANewInstance)
{
  const HostileInput& input = GetParam();
  Bytes vst3Baseline;
  {
    auto instance = Vst3Instance();
    ASSERT_TRUE(instance);
    vst3Baseline = StateOf(*instance);
  }
  Bytes vst2Baseline = Vst2Effect()->getChunk();

  const fs::path vst3Default = DataFolder() / "VST3" / "default.kvp";
  Place(input, vst3Default);
  auto instance = WithoutWaiting(vst3Default, [&] { return Vst3Instance(); });
  ASSERT_TRUE(instance);
  const Bytes vst3State = StateOf(*instance);
  // Only a row that is a valid preset file may set Attack to 55; with any other row, the new
  // instance must start exactly as one made with no file.
  if (input.presetFile)
    EXPECT_TRUE(SetsAttack55(vst3State));
  else
    EXPECT_EQ(vst3State, vst3Baseline);

  const fs::path vst2Default = DataFolder() / "VST2" / "default.kvp";
  Place(input, vst2Default);
  auto effect = WithoutWaiting(vst2Default, [&] { return Vst2Effect(); });
  ASSERT_TRUE(effect);
  if (input.presetFile)
    EXPECT_TRUE(SetsAttack55(effect->getChunk()));
  else
    EXPECT_EQ(effect->getChunk(), vst2Baseline);
}

// A row that counts as a settings file must leave the plug-in with no editor: createView returns
// null in VST3, and effFlagsHasEditor is clear in VST2.
TEST_P(Hostile, AsPluginIni)
{
  const HostileInput& input = GetParam();
  const fs::path ini = DataFolder() / "plugin.ini";
  Place(input, ini);
  auto instance = WithoutWaiting(ini, [&] { return Vst3Instance(); });
  ASSERT_TRUE(instance);
  Steinberg::IPlugView* view = instance->controller()->createView(Steinberg::Vst::ViewType::kEditor);
  EXPECT_EQ(view == nullptr, input.settings);
  // The view createView hands back carries a reference, which is released here.
  if (view) view->release();
  auto effect = WithoutWaiting(ini, [&] { return Vst2Effect(); });
  ASSERT_TRUE(effect);
  EXPECT_EQ((effect->raw()->flags & iplug::vst2::effFlagsHasEditor) == 0, input.settings);
}

// The row's own name becomes the test name suffix, so names must be unique and contain only
// letters, digits or underscores.
std::string RowName(const ::testing::TestParamInfo<HostileInput>& row)
{
  return row.param.name;
}

// The FIFO row is dropped, because a FIFO exists only as a file and has no byte content to hand
// over as a state.
std::vector<HostileInput> States()
{
  std::vector<HostileInput> rows;
  for (const HostileInput& input : HostileInputs())
    if (!input.fifo) rows.push_back(input);
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Inputs, Hostile, ::testing::ValuesIn(HostileInputs()), RowName);
INSTANTIATE_TEST_SUITE_P(Inputs, HostileState, ::testing::ValuesIn(States()), RowName);
INSTANTIATE_TEST_SUITE_P(Shapes, HostileStateHeader, ::testing::ValuesIn(StateHeaderShapes()),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ferrolun2::test
