/*
 * Checks the host-side VST3 objects through the interfaces a plug-in calls: HostContext's name,
 * its optional run loop and timer pump, ComponentHandler's record of edits, restarts and dirty
 * calls, and the class-id and UTF conversion helpers. Each test builds its own objects, so no
 * state passes between tests. The Timer stub counts its calls and runs an optional action from
 * inside onTimer, which lets a test change the timer list while HostContext is in the middle of a
 * pump.
 */
#include "vst3host/component_handler.h"
#include "vst3host/host_context.h"
#include "vst3host/strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using namespace Steinberg;
using vst3host::HostContext;
using vst3host::RunLoop;

// addRef and release always return 1 and never delete, so stack instances can be handed to the
// host; queryInterface answers no interface at all.
struct Timer final : Linux::ITimerHandler
{
  // Optional hook run inside onTimer after calls is raised; an empty function is skipped.
  std::function<void()> action;
  int calls = 0;
  void PLUGIN_API onTimer() override
  {
    ++calls;
    if (action) action();
  }
  tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
};

TEST(HostContext, GetNameGivesUtf16TruncatedTo127Units)
{
  struct Case
  {
    std::u16string name;
    std::u16string expected;
  };
  // 200 units is past the 128-element String128, so the expected name is its first 127 units,
  // leaving room for the terminator.
  const std::u16string longName(200, u'x');
  const Case cases[] = {
      {u"Ferrolun2 Host", u"Ferrolun2 Host"},
      {u"", u""},
      {u"Cubase \u00e9 \U0001F3B5", u"Cubase \u00e9 \U0001F3B5"},
      {longName, longName.substr(0, 127)},
  };
  for (const auto& c : cases)
  {
    HostContext host(c.name, RunLoop::Off);
    Vst::String128 name;
    // Prefilling with '#' makes a missing terminator show up as extra characters in the u16string
    // built from the buffer.
    std::fill(std::begin(name), std::end(name), u'#');
    ASSERT_EQ(host.getName(name), kResultOk);
    EXPECT_EQ(std::u16string(name), c.expected);
  }
  // Built from a UTF-8 narrow string: the four-byte sequence must become one surrogate pair in
  // name() and convert back to the same bytes.
  HostContext utf8Host("Stüdio \xF0\x9F\x8E\xB5", RunLoop::Off);
  EXPECT_EQ(utf8Host.name(), u"Stüdio \U0001F3B5");
  EXPECT_EQ(vst3host::toUtf8(utf8Host.name()), "Stüdio \xF0\x9F\x8E\xB5");
  EXPECT_EQ(utf8Host.getName(nullptr), kInvalidArgument);
}

TEST(HostContext, OffersTheRunLoopOnlyWhenSwitchedOn)
{
  for (const auto mode : {RunLoop::Off, RunLoop::On})
  {
    HostContext host("Test", mode);
    void* object = nullptr;
    EXPECT_EQ(host.queryInterface(Vst::IHostApplication::iid, &object), kResultOk);
    EXPECT_EQ(host.queryInterface(Linux::IRunLoop::iid, &object),
              mode == RunLoop::On ? kResultOk : kNoInterface);
    // Each successful query in this loop adds a reference: one for the application interface, and
    // a second only when the run loop was handed out too.
    EXPECT_EQ(host.referenceCount(), mode == RunLoop::On ? 2u : 1u);
    // createInstance is not offered here: it answers kResultFalse and nulls the out pointer, which
    // may still hold a pointer from the queries above.
    EXPECT_EQ(host.createInstance(nullptr, nullptr, &object), kResultFalse);
    EXPECT_EQ(object, nullptr);
  }
}

TEST(HostContext, PumpCallsEachRegisteredTimerOnceAndSurvivesChangesDuringThePump)
{
  HostContext host("Test", RunLoop::On);
  Timer first;
  Timer second;
  Timer third;
  EXPECT_EQ(host.registerTimer(&first, 20), kResultOk);
  EXPECT_EQ(host.registerTimer(&second, 20), kResultOk);
  EXPECT_EQ(host.registerTimer(&first, 20), kInvalidArgument) << "registered twice";
  EXPECT_EQ(host.registerTimer(nullptr, 20), kInvalidArgument);
  // The 20 ms interval is not waited for: each registered timer fires once on every pump.
  EXPECT_EQ(host.pumpTimers(), 2u);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);

  // The first timer removes the second and adds a third during the pump: the removed one
  // is not called any more, the new one waits for the next pump.
  first.action = [&]
  {
    host.unregisterTimer(&second);
    host.registerTimer(&third, 50);
    first.action = nullptr;
  };
  EXPECT_EQ(host.pumpTimers(), 1u);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(third.calls, 0);
  // Intervals are listed in registration order, first's 20 then third's 50, with second's entry
  // gone.
  EXPECT_EQ(host.timerIntervals(), (std::vector<Linux::TimerInterval>{20, 50}));
  // Now first and third both fire, giving 2.
  EXPECT_EQ(host.pumpTimers(), 2u);
  EXPECT_EQ(third.calls, 1);

  // Unregistering an unknown handler answers kResultFalse, not an error code.
  EXPECT_EQ(host.unregisterTimer(&second), kResultFalse) << "not registered";
  host.unregisterTimer(&first);
  host.unregisterTimer(&third);
  EXPECT_EQ(host.timerCount(), 0u);
  EXPECT_EQ(host.pumpTimers(), 0u);
}

TEST(ComponentHandler, RecordsEditsAndRestartsWithTheCallingThread)
{
  vst3host::ComponentHandler handler;
  Vst::IComponentHandler& plugin = handler;
  plugin.beginEdit(4);
  plugin.performEdit(4, 0.25);
  // The restart comes from a second thread and is joined before the records are read, so they are
  // complete.
  std::thread([&] { plugin.restartComponent(Vst::kLatencyChanged); }).join();
  plugin.endEdit(4);

  using Kind = vst3host::EditEvent::Kind;
  const auto edits = handler.edits();
  ASSERT_EQ(edits.size(), 3u);
  const Kind kinds[] = {Kind::Begin, Kind::Perform, Kind::End};
  for (std::size_t i = 0; i < edits.size(); ++i)
  {
    EXPECT_EQ(edits[i].kind, kinds[i]);
    EXPECT_EQ(edits[i].id, 4u);
    // Each record keeps the id of the calling thread, so the edits match this thread and the
    // restart does not.
    EXPECT_EQ(edits[i].thread, std::this_thread::get_id());
  }
  EXPECT_EQ(edits[1].value, 0.25);
  const auto restarts = handler.restarts();
  ASSERT_EQ(restarts.size(), 1u);
  EXPECT_EQ(restarts[0].flags, Vst::kLatencyChanged);
  EXPECT_NE(restarts[0].thread, std::this_thread::get_id());

  void* object = nullptr;
  // setDirty is reached only through the IComponentHandler2 pointer that queryInterface returns.
  EXPECT_EQ(handler.queryInterface(Vst::IComponentHandler2::iid, &object), kResultOk);
  EXPECT_EQ(static_cast<Vst::IComponentHandler2*>(object)->setDirty(true), kResultOk);
  EXPECT_EQ(handler.dirtyCalls(), std::vector<bool>{true});
  handler.clear();
  EXPECT_TRUE(handler.edits().empty());
  EXPECT_TRUE(handler.restarts().empty());
}

TEST(Strings, ClassIdsAndUtf8RoundTrip)
{
  // Exactly 32 hex digits fill 16 bytes in text order, so the first two digits give byte 0 and the
  // last two byte 15; shorter text or a non-hex digit gives an empty result.
  const auto cid = vst3host::classIdFromHex("F2AEE70D00DE4F4E4B52564C4B563538");
  ASSERT_TRUE(cid);
  EXPECT_EQ((*cid)[0], 0xF2);
  EXPECT_EQ((*cid)[15], 0x38);
  EXPECT_EQ(vst3host::toHex(*cid), "F2AEE70D00DE4F4E4B52564C4B563538");
  EXPECT_FALSE(vst3host::classIdFromHex("F2AEE70D"));
  EXPECT_FALSE(vst3host::classIdFromHex("G2AEE70D00DE4F4E4B52564C4B563538"));

  // Malformed input on either side becomes U+FFFD instead of being dropped.
  EXPECT_EQ(vst3host::toUtf16("a\xC3(b"), u"a\uFFFD(b");
  // A lone high surrogate with no low partner becomes the three-byte replacement sequence between
  // a and b.
  EXPECT_EQ(vst3host::toUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xEF\xBF\xBD"
                                                                            "b");
}

} // namespace
