// Every call the plug-in makes into its host: on the host's UI thread only, never while the plug-in
// holds a lock, and ready for a host that calls straight back in (as Ardour re-activates a component
// inside restartComponent).
#include "vst3_session.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace std::chrono_literals;

namespace ferrolun2::test
{
namespace
{

constexpr double kRate = 48000.0;

/** Whether a block processed on another thread completes: it does unless a plug-in lock is held. */
bool ProcessingIsFree(vst3host::Instance& instance)
{
  auto done =
      std::async(std::launch::async,
                 [&instance]
                 {
                   vst3host::OwnedAudioBus<double> main(2, 64), side(2, 64), out(2, 64);
                   std::vector<vst3host::AudioBus<double>> ins{main.bus(), side.bus()}, outs{out.bus()};
                   return instance.process(64, ins, outs);
                 });
  return done.wait_for(10s) == std::future_status::ready;
}

/** A host that answers a latency restart at once, on the calling thread, by re-activating. */
struct ReactivatingHost
{
  explicit ReactivatingHost(vst3host::Instance& i) : instance(i)
  {
    instance.componentHandler().setReaction(
        [this](const char* call, int32 flags)
        {
          if (std::string(call) != "restartComponent" || !(flags & kLatencyChanged)) return;
          ++restarts;
          lockFree = lockFree && ProcessingIsFree(instance);
          const bool wasActive = instance.isActive();
          if (wasActive)
          {
            instance.setProcessing(false);
            reentered = instance.setActive(false) == kResultOk && instance.setActive(true) == kResultOk;
            instance.setProcessing(true);
          }
          latencyAtRestart = instance.latencySamples();
        });
  }
  ~ReactivatingHost() { instance.componentHandler().setReaction(nullptr); }

  vst3host::Instance& instance;
  int restarts = 0;
  bool lockFree = true;
  bool reentered = false;
  uint32 latencyAtRestart = 0;
};

class Vst3HostCalls : public Vst3Fixture
{
protected:
  std::thread::id ui = std::this_thread::get_id();
};

TEST_F(Vst3HostCalls, ALatencyRestartAnsweredByReactivatingInsideAParameterChangeCompletes)
{
  vst3host::HostContext host("Logic Pro X"); // takes a new latency at once from a parameter change
  Vst3Session session(*module, host);
  session.Start(kRate, 256, false);
  ReactivatingHost reacting(session.instance());
  ASSERT_EQ(session.instance().setParamNormalized(16, 1.0), kResultOk);
  EXPECT_EQ(reacting.restarts, 1);
  EXPECT_TRUE(reacting.reentered);
  EXPECT_TRUE(reacting.lockFree);
  EXPECT_EQ(reacting.latencyAtRestart, 480u);
  for (const auto& r : session.instance().componentHandler().restarts()) EXPECT_EQ(r.thread, ui);
}

TEST_F(Vst3HostCalls, ALatencyRestartInsideSetupProcessingCompletes)
{
  vst3host::HostContext host("Ardour");
  Vst3Session session(*module, host);
  session.Start(kRate, 256, false);
  vst3host::Instance& instance = session.instance();
  ASSERT_EQ(instance.setParamNormalized(16, 1.0), kResultOk);
  ReactivatingHost reacting(instance);
  // A new rate with the look-ahead on: the reset asks for the new latency; the host hears of it on
  // the way out of the call, and answers by re-activating (the component is inactive here first).
  ASSERT_EQ(instance.setProcessing(false), kResultOk);
  ASSERT_EQ(instance.setActive(false), kResultOk);
  reacting.restarts = 0;
  ASSERT_EQ(instance.setupProcessing(96000.0, 256, kSample64), kResultOk);
  EXPECT_GE(reacting.restarts, 1);
  EXPECT_TRUE(reacting.lockFree);
  EXPECT_EQ(instance.latencySamples(), 960u);
  ASSERT_EQ(instance.setActive(true), kResultOk);
  EXPECT_EQ(instance.latencySamples(), 960u);
}

TEST_F(Vst3HostCalls, ALatencyRestartInsideSetActiveCompletes)
{
  vst3host::HostContext host("Cubase"); // takes a new latency from the periodic update
  Vst3Session session(*module, host);
  session.Start(kRate, 256, false);
  vst3host::Instance& instance = session.instance();
  // Pre-delay switched on by host automation on the audio thread.
  vst3host::OwnedAudioBus<double> main(2, 64), side(2, 64), out(2, 64);
  std::vector<vst3host::AudioBus<double>> ins{main.bus(), side.bus()}, outs{out.bus()};
  vst3host::ParameterChanges changes;
  changes.add(16, 10, 1.0);
  std::thread audio([&] { EXPECT_EQ(instance.process(64, ins, outs, &changes), kResultOk); });
  audio.join();
  // The library's timer reports it; the restart then waits for a call on the host's UI thread.
  for (int i = 0; i < 1000 && instance.latencySamples() != 480u; ++i) std::this_thread::sleep_for(2ms);
  ASSERT_EQ(instance.latencySamples(), 480u);
  EXPECT_TRUE(instance.componentHandler().restarts().empty()) << "no call on the UI thread yet";

  ReactivatingHost reacting(instance);
  ASSERT_EQ(instance.setProcessing(false), kResultOk); // delivered on the way out of this call
  ASSERT_EQ(instance.setActive(false), kResultOk);
  ASSERT_EQ(instance.setActive(true), kResultOk);
  EXPECT_EQ(reacting.restarts, 1);
  EXPECT_TRUE(reacting.lockFree);
  for (const auto& r : instance.componentHandler().restarts()) EXPECT_EQ(r.thread, ui);
}

struct WriteCase
{
  const char* host;
  bool gesture;
};

class Vst3WriteMode : public Vst3HostCalls, public ::testing::WithParamInterface<WriteCase>
{
};

TEST_P(Vst3WriteMode, TheRideGainReachesTheHostEvery50msOnItsUIThread)
{
  vst3host::HostContext host(GetParam().host);
  Vst3Session session(*module, host);
  session.Start(kRate, 480, false);
  vst3host::Instance& instance = session.instance();
  ASSERT_EQ(instance.setParamNormalized(21, 0.5), kResultOk); // Write
  auto& handler = instance.componentHandler();
  handler.clear();

  // The host's audio thread processes 50 ms at a time; between, its UI thread calls in now and then
  // until the write of that period has arrived.
  const Signal in = Sine(2, 2400, 0.1, 440.0, kRate);
  std::thread::id audioThread;
  constexpr int kPeriods = 8;
  for (int period = 0; period < kPeriods; ++period)
  {
    std::thread audio(
        [&]
        {
          audioThread = std::this_thread::get_id();
          session.Run(in, {}, 480);
        });
    audio.join();
    const auto performs = [&]
    {
      int n = 0;
      for (const auto& e : handler.edits()) n += e.kind == vst3host::EditEvent::Kind::Perform;
      return n;
    };
    for (int i = 0; i < 2000 && performs() < period + 1; ++i)
    {
      (void)instance.paramNormalized(2);
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(performs(), period + 1) << "one write per 50 ms of audio";
  }

  const auto edits = handler.edits();
  for (const auto& e : edits)
  {
    EXPECT_EQ(e.id, 2u);
    EXPECT_EQ(e.thread, ui) << "edits come on the host's UI thread only";
    EXPECT_NE(e.thread, audioThread);
  }
  ASSERT_EQ(edits.size(), size_t(GetParam().gesture ? 3 * kPeriods : kPeriods));
  if (GetParam().gesture)
    for (size_t i = 0; i < edits.size(); i += 3)
    {
      EXPECT_EQ(edits[i].kind, vst3host::EditEvent::Kind::Begin);
      EXPECT_EQ(edits[i + 1].kind, vst3host::EditEvent::Kind::Perform);
      EXPECT_EQ(edits[i + 2].kind, vst3host::EditEvent::Kind::End);
    }
  // The written value is the ride gain: the tone at -20 dB is lifted toward -18 dB.
  const auto& lastWrite = edits[edits.size() - (GetParam().gesture ? 2 : 1)];
  ASSERT_EQ(lastWrite.kind, vst3host::EditEvent::Kind::Perform);
  const double written = session.Plain(2, lastWrite.value);
  EXPECT_GT(written, 0.5);
  EXPECT_LT(written, 6.0);
  EXPECT_EQ(instance.paramNormalized(2), lastWrite.value);
}

INSTANTIATE_TEST_SUITE_P(Hosts, Vst3WriteMode,
                         ::testing::Values(WriteCase{"Logic Pro X", true}, WriteCase{"Cubase", false}),
                         [](const auto& p) { return std::string(p.param.gesture ? "Gesture" : "Plain"); });

TEST_F(Vst3HostCalls, ARunLoopOfferedOnlyThroughTheFactoryIsUsed)
{
  vst3host::HostContext factoryContext("Some DAW", vst3host::RunLoop::On);
  FUnknownPtr<IPluginFactory3> factory(module->factory());
  ASSERT_TRUE(factory);
  ASSERT_EQ(factory->setHostContext(static_cast<IHostApplication*>(&factoryContext)), kResultOk);
  {
    vst3host::HostContext host("Logic Pro X", vst3host::RunLoop::Off);
    Vst3Session session(*module, host);
    EXPECT_EQ(factoryContext.timerCount(), 1u) << "the periodic update runs on the factory's run loop";
    session.Start(kRate, 256, false);
    ASSERT_EQ(session.instance().setParamNormalized(21, 0.5), kResultOk); // Write
    session.instance().componentHandler().clear();
    std::thread audio([&] { session.Run(Sine(2, 4800, 0.1, 440.0, kRate), {}, 480); });
    audio.join();
    // Only the run loop's ticks: no other call into the plug-in.
    for (int i = 0; i < 4; ++i) factoryContext.pumpTimers();
    const auto edits = session.instance().componentHandler().edits();
    EXPECT_EQ(edits.size(), 3u) << "one gesture for the periods a tick found";
    for (const auto& e : edits) EXPECT_EQ(e.thread, ui);
  }
  EXPECT_EQ(factoryContext.timerCount(), 0u);
  ASSERT_EQ(factory->setHostContext(nullptr), kResultOk);
}

} // namespace
} // namespace ferrolun2::test
