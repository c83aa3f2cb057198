// The VST2 layer as hosts drive it, on a test plug-in: the record, the dispatcher's answers, the
// calls to the host and on which thread they come, and calls made wrong.
#include "test_effect.h"

#include "framework/core/module_handle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <limits>
#include <ostream>
#include <thread>
#include <vector>

namespace vst2test
{
namespace
{

using namespace iplug::vst2;
using vst2host::Effect;
using vst2host::Host;
using vst2host::HostCall;

// Used both as the block size announced to the effect and as the length of every test buffer, so
// slicing is visible whenever a host block is longer.
constexpr int kBlock = 64;

/** Waits up to two seconds for a condition another thread makes true. */
template <typename F>
bool Eventually(F&& condition)
{
  // The deadline is fixed once, before the first check, so a condition that never becomes true
  // returns false after about two seconds rather than waiting forever.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!condition())
  {
    if (std::chrono::steady_clock::now() > end) return false;
    // Polling every 2 ms keeps the wait short without spinning; the condition is read again only
    // after each sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Returns copies of the recorded host calls with the given opcode, in the order the host received
// them, so a test can count or inspect one kind of call.
std::vector<HostCall> CallsOf(const Host& host, int32_t opcode)
{
  std::vector<HostCall> found;
  for (const auto& call : host.calls())
    if (call.opcode == opcode) found.push_back(call);
  return found;
}

/** Buffers for the effect's four inputs and two outputs. */
struct Buffers
{
  // The four inputs hold 0.25 in every frame, and the two outputs start at zero. Vectors are
  // declared before the pointer lists, so the pointers are taken from channels that are already
  // sized and never resized.
  Buffers() : in(4, std::vector<float>(kBlock, 0.25f)), out(2, std::vector<float>(kBlock))
  {
    for (auto& c : in) inPtrs.push_back(c.data());
    for (auto& c : out) outPtrs.push_back(c.data());
  }
  std::vector<std::vector<float>> in;
  std::vector<std::vector<float>> out;
  std::vector<float*> inPtrs;
  std::vector<float*> outPtrs;
};

// Each test gets a fresh test effect on a host that reports itself as Reaper by Cockos. Calls to
// that host are recorded for later checks.
class Vst2Layer : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Tests that change the TestEffect statics build their own effect afterwards; this one is made
    // with the defaults.
    effect = MakeTestEffect(host);
    ASSERT_TRUE(effect);
  }
  void TearDown() override
  {
    // These statics are read when an effect is constructed. Resetting them here keeps one test's
    // setting from reaching the effects of later tests.
    TestEffect::sClearUIInConstructor = false;
    TestEffect::sPrograms = 1;
  }

  /** Opened, set up at 48 kHz and resumed. */
  void Start()
  {
    // Sample rate and block size are set before resume, so the plug-in starts with both already
    // known.
    effect->open();
    effect->setSampleRate(48000.0);
    effect->setBlockSize(kBlock);
    effect->resume();
  }
  TestEffect& Plugin() { return PluginOf(*effect); }
  void ProcessBlock()
  {
    // A new Buffers on each call means every block starts with the same inputs and zeroed outputs.
    Buffers b;
    effect->process(b.inPtrs.data(), b.outPtrs.data(), kBlock);
  }

  // Product "Reaper", vendor "Cockos": the host-identification test expects the product string
  // alone to name the host.
  Host host{"Reaper", "Cockos"};
  std::unique_ptr<Effect> effect;
};

TEST_F(Vst2Layer, TheRecordDescribesTheConfiguration)
{
  // These checks read the AEffect record the library handed to the host before any dispatcher call
  // was made.
  const AEffect& e = *effect->raw();
  EXPECT_EQ(e.magic, kEffectMagic);
  EXPECT_EQ(e.numParams, TestEffect::kNumParams);
  EXPECT_EQ(e.numPrograms, 1);
  EXPECT_EQ(e.numInputs, 4);
  EXPECT_EQ(e.numOutputs, 2);
  EXPECT_EQ(e.flags,
            effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsCanDoubleReplacing);
  EXPECT_EQ(e.uniqueID, iplug::FourCharCode("Tst2"));
  EXPECT_EQ(e.version, 1230); // 1.2.3
  EXPECT_EQ(e.initialDelay, 0);
  EXPECT_EQ(e.ioRatio, 1.0f);
  EXPECT_EQ(effect->dispatch(effGetVendorVersion), 1230);
  // VST2 reports the interface version as a number, and 2400 stands for 2.4.
  EXPECT_EQ(effect->dispatch(effGetVstVersion), 2400);
  EXPECT_EQ(effect->dispatch(effGetPlugCategory), kPlugCategEffect);
}

TEST_F(Vst2Layer, TheHostsFieldsAreNeverWritten)
{
  AEffect& e = *effect->raw();
  // Every field the host owns is set to a known value before the effect is exercised. The test
  // then checks each one after parameter, latency, chunk and suspend traffic.
  const intptr_t mine = e.resvd1; // where the host keeps its pointer
  e.resvd2 = 0x5a5a;
  e.user = &e;
  // This is a private copy of the filled bytes, so a later write into e.future shows up as a
  // memcmp difference.
  char future[sizeof e.future];
  std::memset(e.future, 0x3c, sizeof e.future);
  std::memcpy(future, e.future, sizeof future);

  Start();
  effect->setParameter(0, 0.3f);
  Plugin().latencyFromAudio = 32;
  ProcessBlock();
  effect->dispatch(effEditIdle);
  // This assertion confirms the latency round trip really happened; otherwise the record writes it
  // causes would go untested.
  ASSERT_EQ(effect->latency(), 32);
  (void)effect->getChunk();
  effect->suspend();

  EXPECT_EQ(e.resvd1, mine);
  EXPECT_EQ(e.resvd2, 0x5a5a);
  EXPECT_EQ(e.user, &e);
  EXPECT_EQ(std::memcmp(future, e.future, sizeof future), 0);
}

TEST_F(Vst2Layer, AnEditorClearedByTheConstructorIsHiddenFromTheFirstDispatcherCallOn)
{
  // The flag takes effect only for effects constructed after it is set, which is why a second
  // effect is built below.
  TestEffect::sClearUIInConstructor = true;
  Host otherHost;
  auto noUI = MakeTestEffect(otherHost);
  ASSERT_TRUE(noUI);
  // Whatever the host asks first, its answer comes from a record without the editor flag.
  EXPECT_EQ(noUI->dispatch(effGetVstVersion), 2400);
  // This is checked after the first dispatcher call and again after open, so the editor flag is
  // clear at both points.
  EXPECT_EQ(noUI->raw()->flags & effFlagsHasEditor, 0);
  EXPECT_EQ(noUI->raw()->flags & effFlagsCanReplacing, effFlagsCanReplacing);
  noUI->open();
  EXPECT_EQ(noUI->raw()->flags & effFlagsHasEditor, 0);

  // The other effect keeps its editor.
  EXPECT_EQ(effect->dispatch(effGetVstVersion), 2400);
  // The fixture's effect, built before the flag was set, still reports an editor. So the clearing
  // belongs to one instance only.
  EXPECT_EQ(effect->raw()->flags & effFlagsHasEditor, effFlagsHasEditor);
}

TEST_F(Vst2Layer, OpeningIdentifiesTheHostOnceAndReportsEveryParameter)
{
  effect->open();
  // Given the product "Reaper", the plug-in gets the Reaper host number and the name as given.
  EXPECT_EQ(Plugin().GetHost(), TestEffect::kReaperNumber);
  EXPECT_EQ(Plugin().GetHostName(), "Reaper");
  const auto changes = Plugin().ParamChangesSeen();
  // Opening reports each parameter exactly once, in index order, marked as a reset rather than a
  // host change.
  ASSERT_EQ(changes.size(), size_t(TestEffect::kNumParams));
  for (int i = 0; i < TestEffect::kNumParams; ++i)
  {
    EXPECT_EQ(changes[size_t(i)].index, i);
    EXPECT_EQ(changes[size_t(i)].source, iplug::kSourceReset);
  }
  // A second open must not ask the host again: across both opens, one product query and no vendor
  // query reach the host.
  effect->open();
  EXPECT_EQ(CallsOf(host, audioMasterGetProductString).size(), 1u);
  EXPECT_TRUE(CallsOf(host, audioMasterGetVendorString).empty());
}

TEST_F(Vst2Layer, AHostWithoutAProductNameIsNamedByItsVendor)
{
  // With an empty product and the vendor "Reaper", the vendor string is used and recognised the
  // same way.
  Host vendorOnly("", "Reaper");
  auto other = MakeTestEffect(vendorOnly);
  other->open();
  EXPECT_EQ(PluginOf(*other).GetHostName(), "Reaper");
  EXPECT_EQ(PluginOf(*other).GetHost(), TestEffect::kReaperNumber);

  Host nameless("", "");
  auto unknown = MakeTestEffect(nameless);
  unknown->open();
  // A host with neither string is given host number 0.
  EXPECT_EQ(PluginOf(*unknown).GetHost(), 0);
}

TEST_F(Vst2Layer, HostParameterChangesReachThePluginOnlyWhenTheValueChanges)
{
  effect->open();
  const auto before = Plugin().ParamChangesSeen().size();
  // Only this first call reaches the plug-in. The repeated 0.5 is no change, NaN and infinity are
  // refused, and indices kNumParams and -1 are out of range, which gives exactly one new change.
  effect->setParameter(0, 0.5f);
  effect->setParameter(0, 0.5f);
  effect->setParameter(0, std::numeric_limits<float>::quiet_NaN());
  effect->setParameter(0, std::numeric_limits<float>::infinity());
  effect->setParameter(TestEffect::kNumParams, 0.5f);
  effect->setParameter(-1, 0.5f);
  const auto changes = Plugin().ParamChangesSeen();
  ASSERT_EQ(changes.size(), before + 1);
  EXPECT_EQ(changes.back().index, 0);
  EXPECT_EQ(changes.back().source, iplug::kSourceHost);
  EXPECT_FLOAT_EQ(effect->getParameter(0), 0.5f);
  // A normalized 0.5 on parameter 0 shows up in the plug-in as -30.0 in its own units.
  EXPECT_DOUBLE_EQ(Plugin().GetParam(0)->Value(), -30.0);
  // A read with an out-of-range index answers 0 rather than failing.
  EXPECT_EQ(effect->getParameter(TestEffect::kNumParams), 0.0f);
  EXPECT_EQ(effect->getParameter(-1), 0.0f);
}

TEST_F(Vst2Layer, TextEntryOfAParameterSetsIt)
{
  effect->open();
  char text[] = "Fix";
  // Parameter 1 takes the text "Fix" as its value 2.0, and the dispatcher answers 1 for parsed
  // text. Text it cannot parse gets 0 and leaves the value as it was.
  EXPECT_EQ(effect->dispatch(effString2Parameter, 1, 0, text), 1);
  EXPECT_DOUBLE_EQ(Plugin().GetParam(1)->Value(), 2.0);
  EXPECT_EQ(Plugin().ParamChangesSeen().back().source, iplug::kSourceHost);
  char nonsense[] = "loud";
  EXPECT_EQ(effect->dispatch(effString2Parameter, 1, 0, nonsense), 0);
  EXPECT_DOUBLE_EQ(Plugin().GetParam(1)->Value(), 2.0);
  // Parameter 0 can be automated and parameter 3 cannot, so both answers of effCanBeAutomated are
  // covered.
  EXPECT_EQ(effect->dispatch(effCanBeAutomated, 0), 1);
  EXPECT_EQ(effect->dispatch(effCanBeAutomated, 3), 0);
}

// Calls to the host

TEST_F(Vst2Layer, CallsToTheHostWaitForADispatcherCallOnTheUIThread)
{
  Start();
  // Calls recorded during Start are cleared so that only the calls caused below are checked.
  host.clearCalls();
  int32_t delayAtIOChanged = -1;
  // The reaction runs while the host handles each call. It records the latency the record holds at
  // the moment IOChanged arrives.
  host.reaction = [&](Effect& fx, const HostCall& call)
  {
    if (call.opcode == audioMasterIOChanged) delayAtIOChanged = fx.latency();
  };

  // The plug-in will report a latency of 256 from its processing and, from its timer, make one
  // edit of parameter 1.
  Plugin().latencyFromAudio = 256;
  Plugin().editFromTimer = true;
  // Processing on a separate thread stands in for the host's audio thread.
  std::thread audio(
      [&]
      {
        for (int i = 0; i < 4; ++i) ProcessBlock();
      });
  audio.join();
  // Clearing editFromTimer shows the timer has made its edit. Without this wait, the later checks
  // could pass only because nothing had happened yet.
  ASSERT_TRUE(Eventually([&] { return !Plugin().editFromTimer.load(); })) << "the timer never ticked";
  // The extra 60 ms gives the timer time to tick more often, so a call it sent straight to the
  // host would already be recorded.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_TRUE(host.calls().empty()) << "a call reached the host outside a UI-thread dispatcher call";
  // The record still shows 0, because the new latency is written only when it is delivered on the
  // UI thread.
  EXPECT_EQ(effect->latency(), 0);

  // A dispatcher call from another thread is not the host's UI thread either.
  std::thread([&] { effect->dispatch(effEditIdle); }).join();
  EXPECT_TRUE(host.calls().empty());

  // A dispatcher call on the thread that opened the effect delivers everything pending, in the
  // checked order. The latency comes first, then the edit's begin, automate and end.
  effect->dispatch(effEditIdle);
  const auto calls = host.calls();
  std::vector<int32_t> opcodes;
  for (const auto& call : calls)
  {
    opcodes.push_back(call.opcode);
    EXPECT_EQ(call.thread, effect->openedOn());
  }
  EXPECT_EQ(opcodes, (std::vector<int32_t>{audioMasterIOChanged, audioMasterBeginEdit, audioMasterAutomate,
                                           audioMasterEndEdit}));
  EXPECT_EQ(delayAtIOChanged, 256) << "the record must hold the new latency when the host hears of it";
  EXPECT_EQ(effect->latency(), 256);
  // Every call after IOChanged concerns parameter 1, the one the timer edited.
  for (size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i].index, 1);
  // calls[2] is the automate call, and it carries the edited normalized value 0.5.
  EXPECT_FLOAT_EQ(calls[2].opt, 0.5f);
}

// Values the plug-in changed itself

/** A way the parameters change to those of a saved state, and whether the host must hear of each. */
struct ValueChange
{
  // name labels the instantiation, change performs the switch to the saved state, and told says
  // whether the host must be informed of the changed values.
  const char* name;
  void (*change)(Effect& effect, TestEffect& plugin, const std::vector<std::uint8_t>& saved);
  bool told;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const ValueChange& c, std::ostream* os)
{
  *os << c.name;
}

class Vst2ValueChanges : public Vst2Layer, public ::testing::WithParamInterface<ValueChange>
{
};

// Parameters 0 and 2 of the saved state differ from those the host knows, 1 and 3 are the same. The
// host hears of exactly the two, with their new values, on the thread that opened the effect and
// after the change, and then that values changed.
TEST_P(Vst2ValueChanges, TellTheHostEachValueItDoesNotKnow)
{
  // Two program slots are needed by the case that has the host pick program 1. The effect is
  // rebuilt so the setting applies, and the fixture's first effect is destroyed. TearDown restores
  // 1.
  TestEffect::sPrograms = 2;
  effect = MakeTestEffect(host);
  effect->open();
  effect->setParameter(0, 0.25f);
  effect->setParameter(2, 0.75f);
  // The saved state holds 0.25 and 0.75 in parameters 0 and 2. The host is then moved to 0.5 on
  // both, so only those two differ from the saved state.
  const auto saved = effect->getChunk();
  effect->setParameter(0, 0.5f);
  effect->setParameter(2, 0.5f);
  host.clearCalls();

  GetParam().change(*effect, Plugin(), saved);
  // Delivery happens in this UI-thread dispatcher call, after the change, so calls made during the
  // change itself are not expected.
  effect->dispatch(effEditIdle);
  const auto calls = host.calls();
  EXPECT_EQ(effect->getParameter(0), 0.25f);
  EXPECT_EQ(effect->getParameter(2), 0.75f);
  if (!GetParam().told)
  {
    // gtest evaluates the streamed message only on failure, so calls.front() is read only when
    // calls is not empty.
    EXPECT_TRUE(calls.empty()) << calls.size() << " calls, the first " << calls.front().opcode;
    return;
  }
  // Three calls: one automate each for parameters 0 and 2, then one UpdateDisplay. Parameters 1
  // and 3 are not told because their values did not change.
  ASSERT_EQ(calls.size(), 3u);
  for (const HostCall& call : calls) EXPECT_EQ(call.thread, effect->openedOn());
  EXPECT_EQ(calls[0].opcode, audioMasterAutomate);
  EXPECT_EQ(calls[0].index, 0);
  EXPECT_EQ(calls[0].opt, 0.25f);
  EXPECT_EQ(calls[1].opcode, audioMasterAutomate);
  EXPECT_EQ(calls[1].index, 2);
  EXPECT_EQ(calls[1].opt, 0.75f);
  EXPECT_EQ(calls[2].opcode, audioMasterUpdateDisplay);
}

/** Puts a state into a preset slot, as the plug-in's preset lists do. */
void IntoSlot(TestEffect& plugin, int slot, const std::vector<std::uint8_t>& state)
{
  // The slot's chunk is replaced outright and marked initialized, so a recall loads these bytes
  // rather than a default.
  iplug::IPreset& preset = *plugin.GetPreset(slot);
  preset.mChunk.Clear();
  preset.mChunk.Put(state.data(), int(state.size()));
  preset.mInitialized = true;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Vst2ValueChanges,
    ::testing::Values(
        // A preset recalled from the editor on another thread is told on the UI thread, not before.
        ValueChange{"APresetThePluginRecalls",
                    [](Effect& fx, TestEffect& plugin, const std::vector<std::uint8_t>& saved)
                    {
                      // The recall and the request to inform the host run on a thread other than
                      // the one that opened the effect.
                      std::thread(
                          [&]
                          {
                            IntoSlot(plugin, 0, saved);
                            plugin.RecallPreset(0);
                            plugin.InformHostOfAllParams();
                          })
                          .join();
                      // Right after the other thread finishes, the host has heard nothing; the
                      // calls arrive only at the later effEditIdle.
                      EXPECT_TRUE(fx.host().calls().empty());
                    },
                    true},
        ValueChange{"AProgramTheHostChose",
                    [](Effect& fx, TestEffect& plugin, const std::vector<std::uint8_t>& saved)
                    {
                      IntoSlot(plugin, 1, saved);
                      // Here the host selects slot 1 through the dispatcher, with the program
                      // number in the value argument.
                      fx.dispatch(effSetProgram, 0, 1);
                    },
                    true},
        ValueChange{"AProgramChunk",
                    [](Effect& fx, TestEffect&, const std::vector<std::uint8_t>& saved)
                    { EXPECT_TRUE(fx.setChunk(saved, true)); },
                    true},
        // The host keeps the values of the project it restores.
        ValueChange{"ABankChunk",
                    [](Effect& fx, TestEffect& plugin, const std::vector<std::uint8_t>& saved)
                    {
                      // The false argument restores as a bank chunk, which the host sends when
                      // restoring a project, so the host is not told of any value.
                      EXPECT_TRUE(fx.setChunk(saved, false));
                      fx.dispatch(effEditIdle);
                      EXPECT_TRUE(fx.host().calls().empty());
                      // Nor are its values told with a later change of the plug-in's own.
                      plugin.InformHostOfAllParams();
                      fx.dispatch(effEditIdle);
                      const auto calls = fx.host().calls();
                      ASSERT_EQ(calls.size(), 1u);
                      EXPECT_EQ(calls[0].opcode, audioMasterUpdateDisplay);
                      // The calls are cleared so that the test body, where told is false, finds no
                      // calls.
                      fx.host().clearCalls();
                    },
                    false},
        // What the host set itself is not told back.
        ValueChange{"TheHostsOwnValues",
                    [](Effect& fx, TestEffect& plugin, const std::vector<std::uint8_t>&)
                    {
                      // Both values come from the host, one set directly and one entered as text.
                      // When the plug-in informs the host, neither is sent back; only
                      // UpdateDisplay goes out.
                      fx.setParameter(0, 0.25f);
                      fx.dispatch(effString2Parameter, 2, 0, const_cast<char*>("15005"));
                      plugin.InformHostOfAllParams();
                      fx.dispatch(effEditIdle);
                      const auto calls = fx.host().calls();
                      ASSERT_EQ(calls.size(), 1u);
                      EXPECT_EQ(calls[0].opcode, audioMasterUpdateDisplay);
                      fx.host().clearCalls();
                    },
                    false}),
    [](const auto& row) { return std::string(row.param.name); });

// An edit from the editor and a recall in one delivery: the edited value is told once, by its edit.
TEST_F(Vst2Layer, AValueAnEditTellsIsNotToldAgain)
{
  effect->open();
  host.clearCalls();
  // The values are set inside the plug-in, so the host has not yet heard of either one.
  Plugin().GetParam(0)->SetNormalized(0.25);
  Plugin().GetParam(2)->SetNormalized(0.75);
  Plugin().BeginHostEdit(0);
  Plugin().SendParamToHost(0, 0.25);
  Plugin().EndHostEdit(0);
  // This request covers both parameters, but parameter 0 was already sent by its edit gesture.
  // Only parameter 2 gets an automate call of its own, followed by UpdateDisplay.
  Plugin().InformHostOfAllParams();
  effect->dispatch(effEditIdle);
  std::vector<std::pair<int32_t, int32_t>> told;
  for (const HostCall& call : host.calls()) told.emplace_back(call.opcode, call.index);
  EXPECT_EQ(told, (std::vector<std::pair<int32_t, int32_t>>{{audioMasterBeginEdit, 0},
                                                            {audioMasterAutomate, 0},
                                                            {audioMasterEndEdit, 0},
                                                            {audioMasterAutomate, 2},
                                                            {audioMasterUpdateDisplay, 0}}));
}

TEST_F(Vst2Layer, AHostThatAnswersALatencyChangeBySuspendingAndResumingWorks)
{
  Start();
  // The host answers the latency report by suspending and resuming from inside its callback, which
  // re-enters the effect during delivery.
  host.reaction = [](Effect& fx, const HostCall& call)
  {
    if (call.opcode != audioMasterIOChanged) return;
    fx.suspend();
    fx.resume();
  };
  const int resets = Plugin().Resets();
  Plugin().latencyFromAudio = 128;
  ProcessBlock();
  effect->dispatch(effEditIdle);
  EXPECT_EQ(effect->latency(), 128);
  // The host's single suspend and resume add two to the plug-in's reset count. IOChanged is still
  // sent only once, so the resume did not trigger a second report.
  EXPECT_EQ(Plugin().Resets(), resets + 2);
  EXPECT_EQ(CallsOf(host, audioMasterIOChanged).size(), 1u);
  // Processing goes on after the host's round trip.
  ProcessBlock();
  // A full block is processed after the re-entrant round trip, which shows processing was left
  // running.
  EXPECT_EQ(Plugin().Blocks().back().frames, kBlock);
}

TEST_F(Vst2Layer, AHostAndAPluginThatKeepAskingEachOtherDoNotHangADispatcherCall)
{
  Start();
  // Every reset reports a latency again, and the host answers every report with a reset.
  host.reaction = [](Effect& fx, const HostCall& call)
  {
    if (call.opcode != audioMasterIOChanged) return;
    fx.suspend();
    fx.resume();
  };
  // With a latency on every reset, each IOChanged leads the host to reset again, and each reset
  // reports again. This loop would never end on its own.
  Plugin().latencyOnReset = 64;
  effect->dispatch(effMainsChanged, 0, 1);
  const auto first = CallsOf(host, audioMasterIOChanged).size();
  // Bounds of one to four show the dispatcher call sends at least one report and stops after a
  // limited number, leaving the rest pending.
  EXPECT_GE(first, 1u);
  EXPECT_LE(first, 4u);
  // What is still asked for waits for the next call.
  effect->dispatch(effEditIdle);
  // The next call delivers more of the pending reports, but no more than the first call did.
  EXPECT_GT(CallsOf(host, audioMasterIOChanged).size(), first);
  EXPECT_LE(CallsOf(host, audioMasterIOChanged).size(), 2 * first);
  // Turning this off stops the loop before the fixture tears down.
  Plugin().latencyOnReset = -1;
}

TEST_F(Vst2Layer, AHostThatClosesTheEffectWhileHearingOfAChangeEndsItSafely)
{
  Start();
  // sLive counts TestEffect instances that exist, so a drop of one shows the plug-in object was
  // destroyed.
  const int live = TestEffect::sLive;
  host.reaction = [](Effect& fx, const HostCall& call)
  {
    // Closing from inside the host's callback destroys the effect while a dispatcher call is still
    // delivering.
    if (call.opcode == audioMasterIOChanged) fx.close();
  };
  Plugin().latencyFromAudio = 16;
  Plugin().editFromTimer = true;
  // Waiting for the timer's edit ensures the edit is also pending when delivery starts. The close
  // must stop the edit's calls from being sent after the latency report.
  ASSERT_TRUE(Eventually([&] { return !Plugin().editFromTimer.load(); }));
  ProcessBlock();
  effect->dispatch(effEditIdle);
  // After the close, the host wrapper no longer holds a record.
  EXPECT_EQ(effect->raw(), nullptr);
  EXPECT_EQ(TestEffect::sLive, live - 1);
  // Nothing more reached the host after it closed the effect.
  EXPECT_EQ(host.calls().back().opcode, audioMasterIOChanged);
}

TEST_F(Vst2Layer, ClosingEndsTheObject)
{
  Start();
  const int live = TestEffect::sLive;
  effect->close();
  EXPECT_EQ(TestEffect::sLive, live - 1);
}

// Processing set-up

struct RateCase
{
  float rate;
  bool accepted;
};

void PrintTo(const RateCase& c, std::ostream* os)
{
  *os << c.rate;
}

class Vst2SampleRate : public Vst2Layer, public ::testing::WithParamInterface<RateCase>
{
};

TEST_P(Vst2SampleRate, OnlyUsableRatesAreTaken)
{
  Start();
  effect->suspend();
  // The rate goes in the dispatcher's float argument while suspended, so the next resume applies
  // it at once if it is accepted.
  effect->dispatch(effSetSampleRate, 0, 0, nullptr, GetParam().rate);
  effect->resume();
  // A refused rate leaves the 48 kHz from Start. For example, 768001 is refused and reads back
  // 48000, while 768000 is accepted.
  EXPECT_EQ(Plugin().GetSampleRate(), GetParam().accepted ? double(GetParam().rate) : 48000.0);
}

// The accepted range runs from 8000 to 768000 inclusive. Zero, negative, NaN and infinite rates
// are refused.
INSTANTIATE_TEST_SUITE_P(Rates, Vst2SampleRate,
                         ::testing::Values(RateCase{44100.0f, true}, RateCase{8000.0f, true},
                                           RateCase{768000.0f, true}, RateCase{768001.0f, false},
                                           RateCase{0.0f, false}, RateCase{-48000.0f, false},
                                           RateCase{std::numeric_limits<float>::quiet_NaN(), false},
                                           RateCase{std::numeric_limits<float>::infinity(), false}));

// Both changes are held while processing and applied only at the next resume after a suspend.
TEST_F(Vst2Layer, SetUpWhileProcessingTakesEffectAtTheNextResume)
{
  Start();
  const int resets = Plugin().Resets();
  effect->setSampleRate(96000.0);
  effect->setBlockSize(512);
  // The plug-in still runs at 48 kHz with a block of 64 until the next suspend and resume.
  EXPECT_EQ(Plugin().GetSampleRate(), 48000.0);
  EXPECT_EQ(Plugin().GetBlockSize(), kBlock);
  // A second resume without a suspend is no new start: the audio thread may be running.
  effect->dispatch(effMainsChanged, 0, 1);
  EXPECT_EQ(Plugin().GetBlockSize(), kBlock);
  effect->suspend();
  effect->resume();
  EXPECT_EQ(Plugin().GetSampleRate(), 96000.0);
  EXPECT_EQ(Plugin().GetBlockSize(), 512);
  // The repeated resume, the suspend and the resume together add three to the reset count. Only
  // the resume after the suspend applied the new rate and block size.
  EXPECT_EQ(Plugin().Resets(), resets + 3);
  // Zero, negative, and a size past the int range are refused at any point; each keeps the
  // accepted 512.
  for (const intptr_t bad : {intptr_t(0), intptr_t(-5), intptr_t(INT_MAX) + 1})
  {
    effect->suspend();
    effect->dispatch(effSetBlockSize, 0, bad);
    effect->resume();
    EXPECT_EQ(Plugin().GetBlockSize(), 512) << bad;
  }
}

struct ArrangementCase
{
  // in and out are the main channel counts the host asks for. connectedIn and connectedOut are
  // what the plug-in sees connected in its next block.
  int in;
  int out;
  bool accepted;
  int connectedIn;
  int connectedOut;
};

void PrintTo(const ArrangementCase& c, std::ostream* os)
{
  *os << c.in << " in " << c.out << " out";
}

class Vst2Arrangement : public Vst2Layer, public ::testing::WithParamInterface<ArrangementCase>
{
};

TEST_P(Vst2Arrangement, TheBuildsConfigurationsSetTheConnectedChannels)
{
  const auto& c = GetParam();
  effect->open();
  // The arrangement is set after open but before resume, so the first processed block reflects it.
  EXPECT_EQ(effect->setSpeakerArrangement(c.in, c.out), c.accepted);
  effect->setSampleRate(48000.0);
  effect->setBlockSize(kBlock);
  effect->resume();
  ProcessBlock();
  const auto block = Plugin().Blocks().back();
  EXPECT_EQ(block.connectedIn, c.connectedIn);
  EXPECT_EQ(block.connectedOut, c.connectedOut);
}

// Refused arrangements keep every channel connected.
INSTANTIATE_TEST_SUITE_P(
    Arrangements, Vst2Arrangement,
    ::testing::Values(ArrangementCase{1, 1, true, 2, 1}, ArrangementCase{2, 1, true, 2, 1},
                      ArrangementCase{2, 2, true, 4, 2}, ArrangementCase{4, 2, true, 4, 2},
                      ArrangementCase{1, 2, false, 4, 2}, ArrangementCase{3, 2, false, 4, 2},
                      ArrangementCase{2, 0, false, 4, 2}, ArrangementCase{-1, 1, false, 4, 2}));

TEST_F(Vst2Layer, BlocksOfEverySizeReachThePluginInSlices)
{
  Start();
  // One 5000-frame vector serves every channel; the output starts at -1 so any frame the plug-in
  // writes is visible.
  std::vector<float> in(5000, 0.5f), out(5000, -1.0f);
  float* ins[] = {in.data(), in.data(), in.data(), in.data()};
  float* outs[] = {out.data(), out.data()};
  for (const int frames : {0, 1, 5000}) effect->process(ins, outs, frames);
  std::vector<int> sizes;
  for (const auto& b : Plugin().Blocks()) sizes.push_back(b.frames);
  // The announced block size splits a longer host block; an empty block still reaches the plug-in.
  std::vector<int> expected{0, 1};
  // 5000 frames in slices of 64 give 78 full slices covering 4992 frames, then one slice of 8. The
  // expected list is therefore {0, 1, 64 repeated 78 times, 8}.
  for (int done = 0; done < 5000; done += kBlock) expected.push_back(std::min(kBlock, 5000 - done));
  EXPECT_EQ(sizes, expected);
  // The last frame lies in the final 8-frame slice, so its value shows that slice was processed
  // and written out.
  EXPECT_FLOAT_EQ(out[4999], 1.0f);

  // The double path is checked with the same input and output ratio as the float path, 0.25 in and
  // 0.5 out.
  std::vector<double> din(10, 0.25), dout(10);
  double* dins[] = {din.data(), din.data(), din.data(), din.data()};
  double* douts[] = {dout.data(), dout.data()};
  effect->process(dins, douts, 10);
  EXPECT_DOUBLE_EQ(dout[9], 0.5);
}

// Texts at the interface's sizes

struct TextCase
{
  const char* name;
  int32_t opcode;
  int32_t index;
  int size;
  // A null expected text means only the buffer bounds and the terminating zero are checked.
  const char* expected; // null: any text that fits
};

void PrintTo(const TextCase& c, std::ostream* os)
{
  *os << c.name;
}

class Vst2Text : public Vst2Layer, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(Vst2Text, FitsTheHostsBufferWithItsZero)
{
  const auto& c = GetParam();
  effect->open();
  constexpr char kCanary = 0x7f;
  // 32 canary bytes past the interface size catch any write beyond the buffer the host would have
  // passed.
  std::vector<char> buffer(size_t(c.size) + 32, kCanary);
  effect->dispatch(c.opcode, c.index, 0, buffer.data());
  // The terminating zero must fall within the first size bytes, so a reader that stops at the size
  // still finds the end.
  const auto end = std::find(buffer.begin(), buffer.begin() + c.size, '\0');
  ASSERT_NE(end, buffer.begin() + c.size) << "no terminating zero inside the buffer";
  // Every byte past the interface size must still hold the canary, proving the text and its zero
  // stayed within the buffer.
  for (size_t i = size_t(c.size); i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kCanary) << "written at " << i;
  if (c.expected)
  {
    EXPECT_EQ(std::string(buffer.data()), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Vst2Text,
    ::testing::Values(
        TextCase{"ParameterName", effGetParamName, 0, kParamNameSize, "Threshold Level"},
        // Cut after 31 bytes: a character is never cut in two.
        TextCase{"LongUtf8ParameterName", effGetParamName, 2, kParamNameSize,
                 "Tiefpass-Grenzfrequenz des Schl"},
        TextCase{"ParameterLabel", effGetParamLabel, 0, kParamTextSize, "dB"},
        TextCase{"LongParameterLabel", effGetParamLabel, 3, kParamTextSize, "dB relative to the key l"},
        TextCase{"ParameterDisplay", effGetParamDisplay, 1, kParamTextSize, "Off"},
        TextCase{"NumericDisplay", effGetParamDisplay, 2, kParamTextSize, nullptr},
        TextCase{"ProgramName", effGetProgramName, 0, kProgNameSize, nullptr},
        TextCase{"IndexedProgramName", effGetProgramNameIndexed, 0, kProgNameSize, nullptr},
        TextCase{"EffectName", effGetEffectName, 0, kMaxEffectNameLen, "Ferrolun2 Test Effect With A Na"},
        TextCase{"VendorString", effGetVendorString, 0, kMaxVendorStrLen, "Korvel"},
        TextCase{"ProductString", effGetProductString, 0, kMaxProductStrLen,
                 "A Product Name Of The Test Effect That Is Longer Than The Sixty"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Vst2Layer, ParameterPropertiesCarryTheWholeName)
{
  VstParameterProperties p;
  // Filling every byte with 0x11 means a field left untouched reads 0x1111 when two bytes wide.
  // The reserved check relies on this.
  std::memset(&p, 0x11, sizeof p);
  ASSERT_EQ(effect->dispatch(effGetParameterProperties, 0, 0, &p), 1);
  EXPECT_STREQ(p.label, "Threshold Level");
  // The short label holds the first seven characters of the name.
  EXPECT_STREQ(p.shortLabel, "Thresho");
  EXPECT_EQ(p.flags, 0);
  EXPECT_EQ(p.reserved, 0x1111) << "the host's reserved field was written";
  // Parameter index kNumParams is out of range, so the dispatcher answers 0.
  EXPECT_EQ(effect->dispatch(effGetParameterProperties, TestEffect::kNumParams, 0, &p), 0);
}

TEST_F(Vst2Layer, ProgramNamesAreKeptWithinTheirSizeAndDrawable)
{
  struct Case
  {
    const char* set;
    const char* got; // what the host reads back
  };
  const Case cases[] = {
      {"A program name far longer than twenty-four bytes", "A program name far longe"},
      // 23 ASCII bytes, then a two-byte letter that would end past byte 24.
      {"Leise Uebergaenge im Ge\xc3\xa9sang", "Leise Uebergaenge im Ge"},
      // Bytes that are no UTF-8 are replaced, not kept.
      {"Bad \xff\xfe bytes", "Bad \xef\xbf\xbd\xef\xbf\xbd bytes"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.set);
    std::string set = c.set;
    effect->dispatch(effSetProgramName, 0, 0, set.data());
    // Zeroing the buffer ensures the read-back string is terminated even if the effect wrote
    // nothing.
    char name[kProgNameSize] = {};
    effect->dispatch(effGetProgramName, 0, 0, name);
    EXPECT_EQ(std::string(name), c.got);
  }
}

// Pins, can-dos and the gain reduction

TEST_F(Vst2Layer, PinsNameTheMainInputTheSideChainAndTheOutput)
{
  struct Pin
  {
    bool input;
    int index;
    const char* label;
    bool firstOfPair;
  };
  // Main inputs 0 and 1, side-chain inputs 2 and 3, and outputs 0 and 1 form stereo pairs. Only
  // the first pin of each pair carries the stereo flag.
  const Pin pins[] = {{true, 0, "Input 1", true},     {true, 1, "Input 2", false},
                      {true, 2, "Sidechain 1", true}, {true, 3, "Sidechain 2", false},
                      {false, 0, "Output 1", true},   {false, 1, "Output 2", false}};
  for (const auto& pin : pins)
  {
    VstPinProperties p{};
    ASSERT_EQ(effect->dispatch(pin.input ? effGetInputProperties : effGetOutputProperties, pin.index, 0, &p),
              1);
    EXPECT_STREQ(p.label, pin.label);
    EXPECT_EQ((p.flags & kVstPinIsStereo) != 0, pin.firstOfPair) << pin.label;
    EXPECT_EQ(p.flags & kVstPinIsActive, kVstPinIsActive);
    EXPECT_EQ(p.arrangementType, kSpeakerArrStereo);
  }
  VstPinProperties p{};
  // Indices just past the last input (4) and output (2), as well as -1, answer 0.
  EXPECT_EQ(effect->dispatch(effGetInputProperties, 4, 0, &p), 0);
  EXPECT_EQ(effect->dispatch(effGetOutputProperties, 2, 0, &p), 0);
  EXPECT_EQ(effect->dispatch(effGetOutputProperties, -1, 0, &p), 0);
}

TEST_F(Vst2Layer, CanDoAnswers)
{
  // Following VST2 can-do answers: 1 means yes, -1 means no, and 0 means unknown. The empty text
  // and "offline" fall under unknown.
  const std::pair<const char*, intptr_t> cases[] = {
      {"supportsGainReductionInfo", 1},
      {"plugAsChannelInsert", 1},
      {"1in1out", 1},
      {"2in1out", 1},
      {"2in2out", 1},
      {"4in2out", 1},
      {"1in2out", 0},
      {"receiveVstMidiEvent", -1},
      {"sendVstEvents", -1},
      {"bypass", -1},
      {"offline", 0},
      {"", 0},
  };
  for (const auto& [text, expected] : cases)
  {
    // A mutable copy is passed because the dispatcher takes a non-const pointer.
    std::string copy = text;
    EXPECT_EQ(effect->dispatch(effCanDo, 0, 0, copy.data()), expected) << text;
  }
}

TEST_F(Vst2Layer, TheGainReductionAHostAsksForIsZero)
{
  float reduction = -7.5f;
  // Only this pair of codes is answered: it writes 0 dB through the pointer and returns 1. A
  // different first code leaves the float untouched and returns 0.
  EXPECT_EQ(effect->dispatch(effVendorSpecific, iplug::FourCharCode("PreS"), iplug::FourCharCode("GRdB"),
                             &reduction),
            1);
  EXPECT_EQ(reduction, 0.0f);
  reduction = -7.5f;
  EXPECT_EQ(effect->dispatch(effVendorSpecific, iplug::FourCharCode("Othr"), iplug::FourCharCode("GRdB"),
                             &reduction),
            0);
  EXPECT_EQ(reduction, -7.5f);
}

// State

/** Moves every parameter far from its value, so that a restored state shows. */
void MoveEveryParameter(Effect& fx)
{
  for (int32_t i = 0; i < fx.parameterCount(); ++i)
    fx.setParameter(i, fx.getParameter(i) < 0.5f ? 0.9f : 0.1f);
}

TEST_F(Vst2Layer, AChunkRestoresEveryParameterInAnotherInstance)
{
  effect->open();
  // Moving every parameter away from its start makes each restored value distinct from a fresh
  // instance's.
  MoveEveryParameter(*effect);
  const auto chunk = effect->getChunk();
  ASSERT_FALSE(chunk.empty());

  Host otherHost;
  auto other = MakeTestEffect(otherHost);
  other->open();
  // This precondition confirms that a successful restore actually changes something in the other
  // instance.
  ASSERT_NE(other->getParameter(0), effect->getParameter(0));
  EXPECT_TRUE(other->setChunk(chunk));
  for (int32_t i = 0; i < effect->parameterCount(); ++i)
    EXPECT_FLOAT_EQ(other->getParameter(i), effect->getParameter(i)) << i;
  // Hosts set the current program around a chunk: that recalls nothing.
  other->dispatch(effSetProgram, 0, 0);
  EXPECT_FLOAT_EQ(other->getParameter(0), effect->getParameter(0));
  const auto sources = PluginOf(*other).ParamChangesSeen();
  EXPECT_EQ(sources.back().source, iplug::kSourcePreset);
}

TEST_F(Vst2Layer, TheChunkHandedOutStaysValidUntilTheNextRequest)
{
  effect->open();
  void* first = nullptr;
  // A nonzero index requests the current program's chunk. The effect writes the chunk's address
  // into first and returns its size.
  const intptr_t size = effect->dispatch(effGetChunk, 1, 0, &first);
  ASSERT_GT(size, 0);
  std::vector<std::uint8_t> copy(static_cast<std::uint8_t*>(first), static_cast<std::uint8_t*>(first) + size);
  effect->setParameter(0, 0.9f);
  ProcessBlock();
  // The bytes at the handed-out address still match after a parameter change and a processed
  // block. Only a new chunk request replaces them.
  EXPECT_EQ(std::memcmp(first, copy.data(), size_t(size)), 0);
  void* bank = nullptr;
  // A bank request, index 0, returns a chunk of the same size.
  EXPECT_EQ(effect->dispatch(effGetChunk, 0, 0, &bank), size);
}

struct BadChunk
{
  const char* name;
  intptr_t size;
  bool nullData;
  intptr_t expected;
};

void PrintTo(const BadChunk& c, std::ostream* os)
{
  *os << c.name;
}

class Vst2BadChunk : public Vst2Layer, public ::testing::WithParamInterface<BadChunk>
{
};

TEST_P(Vst2BadChunk, ChangesNothing)
{
  const auto& c = GetParam();
  effect->open();
  effect->setParameter(0, 0.25f);
  const auto before = effect->getChunk();
  std::vector<std::uint8_t> bytes(before);
  // The chunk is padded to 64 bytes with 0xEE, so every small size case reads from real memory.
  // The sizes checked here are 0, 5 and 31, and 32 only where the data pointer is null.
  bytes.resize(64, 0xEE);
  // Empty chunks answer 1 while every other malformed case answers 0. In all cases the state and
  // parameter 0 stay as they were.
  EXPECT_EQ(effect->dispatch(effSetChunk, 1, c.size, c.nullData ? nullptr : bytes.data()), c.expected);
  EXPECT_EQ(effect->getChunk(), before);
  EXPECT_FLOAT_EQ(effect->getParameter(0), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, Vst2BadChunk,
    ::testing::Values(BadChunk{"Empty", 0, false, 1}, BadChunk{"EmptyWithoutData", 0, true, 1},
                      BadChunk{"NegativeSize", -8, false, 0}, BadChunk{"NoDataForItsSize", 32, true, 0},
                      BadChunk{"BeyondTheLargestSize", intptr_t(INT_MAX) + 1, false, 0},
                      BadChunk{"Truncated", 31, false, 0}, BadChunk{"OddBytes", 5, false, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// Calls made wrong

TEST_F(Vst2Layer, WrongCallsGetASafeAnswer)
{
  Start();
  AEffect& e = *effect->raw();
  // No effect, or a record that is not one.
  EXPECT_EQ(e.dispatcher(nullptr, effGetVstVersion, 0, 0, nullptr, 0.0f), 0);
  AEffect foreign = e;
  foreign.magic = 0;
  EXPECT_EQ(e.dispatcher(&foreign, effGetVstVersion, 0, 0, nullptr, 0.0f), 0);
  e.setParameter(nullptr, 0, 0.5f);
  EXPECT_EQ(e.getParameter(nullptr, 0), 0.0f);
  e.processReplacing(nullptr, nullptr, nullptr, kBlock);
  e.processDoubleReplacing(&foreign, nullptr, nullptr, kBlock);

  // Null pointers wherever the host passes one.
  for (const int32_t opcode :
       {effSetProgramName, effGetProgramName, effGetProgramNameIndexed, effGetParamLabel, effGetParamDisplay,
        effGetParamName, effEditGetRect, effGetChunk, effString2Parameter, effGetInputProperties,
        effGetOutputProperties, effGetEffectName, effGetVendorString, effGetProductString, effCanDo,
        effGetParameterProperties, effSetSpeakerArrangement, effVendorSpecific})
    EXPECT_EQ(effect->dispatch(opcode, 0, 0, nullptr), 0) << opcode;
  // A stereo head passed in only one of the two slots (pointer or value) is refused; both inputs
  // and outputs are needed.
  VstSpeakerArrangementHead stereo{kSpeakerArrStereo, 2};
  EXPECT_EQ(effect->dispatch(effSetSpeakerArrangement, 0, 0, &stereo), 0);
  EXPECT_EQ(effect->dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&stereo), nullptr), 0);

  // Opcodes nobody defined, with a pointer to scribble on.
  char scratch[16] = {};
  // Opcodes outside the defined set, including the int extremes, all answer 0.
  for (const int32_t opcode : {-1, 80, 1000, INT_MAX, INT_MIN})
    EXPECT_EQ(effect->dispatch(opcode, 0, 0, scratch), 0) << opcode;

  // Indices out of range.
  char text[64] = {};
  for (const int32_t index : {-1, TestEffect::kNumParams, INT_MAX})
  {
    for (const int32_t opcode : {effGetParamLabel, effGetParamDisplay, effGetParamName, effCanBeAutomated})
      EXPECT_EQ(effect->dispatch(opcode, index, 0, text), 0) << opcode << " " << index;
    EXPECT_EQ(effect->dispatch(effString2Parameter, index, 0, text), 0);
    // Only one program exists here, so index 1 stands in for the first out-of-range program when
    // the loop reaches kNumParams.
    EXPECT_EQ(
        effect->dispatch(effGetProgramNameIndexed, index == TestEffect::kNumParams ? 1 : index, 0, text), 0);
  }
  // Setting program -1, 1 or a value past the int range leaves program 0 current.
  for (const intptr_t program : {intptr_t(-1), intptr_t(1), intptr_t(INT_MAX) + 5})
  {
    effect->dispatch(effSetProgram, 0, program);
    EXPECT_EQ(effect->dispatch(effGetProgram), 0);
  }
  // Process precision 2 is refused, and the dispatcher answers 0.
  EXPECT_EQ(effect->dispatch(effSetProcessPrecision, 0, 2), 0);

  // Processing with missing buffers: missing inputs are silence, missing outputs are dropped.
  effect->process(static_cast<float**>(nullptr), nullptr, kBlock);
  float* noChannels[4] = {};
  effect->process(noChannels, noChannels, kBlock);
  // A negative frame count is accepted as a call without touching the null buffers.
  effect->process(noChannels, noChannels, -1);
  double* noDoubles[4] = {};
  effect->process(noDoubles, noDoubles, kBlock);
  // After these calls, the final double block with null buffers still reaches the plug-in with its
  // full 64 frames.
  EXPECT_EQ(Plugin().Blocks().back().frames, kBlock);
}

// The library entry

TEST(Vst2ModuleHandle, IsTheLoadersHandleOfTheLibraryThatHoldsAnAddress)
{
  // RTLD_NOLOAD returns a handle only for a library that is already loaded. It loads nothing, so a
  // null result would mean libc is not in the process.
  void* libc = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
  ASSERT_NE(libc, nullptr);
  // This drops the reference the dlopen call added. The handle is still compared below on the
  // expectation that libc stays loaded in the process.
  dlclose(libc);
  EXPECT_EQ(iplug::LoadedLibraryHandle(dlsym(libc, "strlen")), libc);
  int onTheStack = 0;
  // An address on the stack belongs to no loaded library, so the lookup returns null.
  EXPECT_EQ(iplug::LoadedLibraryHandle(&onTheStack), nullptr);
}

} // namespace
} // namespace vst2test
