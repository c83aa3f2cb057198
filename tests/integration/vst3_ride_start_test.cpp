// The ride gain after a reset, through the built bundle: it starts where the gain computer puts it at
// the first frame and stays among the gains the user allowed (between Min Gain and Max Gain, the idle
// gain, unity with power off, the automated gain in Read mode), in every pre-filter and automation
// mode, after the first set-up and after a change of sample rate.
#include "vst3_session.h"

#include "dsp/gain_rider.h"

#include <cmath>
#include <ostream>
#include <string>
#include <tuple>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace ferrolun2::test
{
namespace
{

// Parameter ids.
constexpr ParamID kAutomationGain = 2, kPower = 3, kMinGain = 13, kMaxGain = 14, kIdleGain = 15,
                  kPreFilter = 17, kAutomationMode = 21;

// Idle gain outside the range and automated gain apart from both, so that each is told apart.
constexpr double kIdle_db = -12.0, kMin_db = -6.0, kMax_db = 6.0, kAutomated_db = -9.0;
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

double Db(double linear)
{
  return 20.0 * std::log10(linear);
}

/** 1 kHz (inside every pre-filter band) in 0.3 s pieces: loud (-10 dBFS), quiet (-40 dBFS, above
 *  the noise threshold), silence. The tone starts at its peak, so the first frame shows its gain. */
Signal Programme(double rate, bool startsLoud)
{
  const double loud = 0.3162, quiet = 0.01;
  const double pieces[] = {startsLoud ? loud : 0.0, startsLoud ? quiet : loud, startsLoud ? 0.0 : quiet,
                           loud};
  const int piece = static_cast<int>(0.3 * rate);
  Signal s = Silence(2, 4 * piece);
  for (int i = 0; i < 4 * piece; ++i)
    for (auto& c : s) c[size_t(i)] = pieces[i / piece] * std::cos(6.283185307179586 * 1000.0 * i / rate);
  return s;
}

struct Mode
{
  int preFilter;
  int automation;
  int power;
};

using ModeParam = std::tuple<int, int, int>; // pre-filter mode, automation mode, power

class Vst3RideStart : public Vst3Fixture, public ::testing::WithParamInterface<ModeParam>
{
protected:
  static Mode Case()
  {
    const auto& [preFilter, automation, power] = GetParam();
    return {preFilter, automation, power};
  }

  /** A session with the case's settings, set up for rate. */
  std::unique_ptr<Vst3Session> Begin(double rate)
  {
    const Mode m = Case();
    auto session = std::make_unique<Vst3Session>(*module, host);
    vst3host::Instance& instance = session->instance();
    const auto set = [&](ParamID id, double plain)
    { EXPECT_EQ(instance.setParamNormalized(id, session->Normalized(id, plain)), kResultOk) << id; };
    set(kMinGain, kMin_db);
    set(kMaxGain, kMax_db);
    set(kIdleGain, kIdle_db);
    set(kPreFilter, m.preFilter);
    set(kAutomationMode, m.automation);
    set(kAutomationGain, kAutomated_db); // after the mode, whose change clears it
    set(kPower, m.power);
    session->Start(rate, kBlock, false);
    return session;
  }

  /** Every frame's ride gain (output over input) lies among the allowed gains; the first frame's is
   *  the gain asked for while the detectors are empty. */
  void ExpectAllowed(const Signal& in, const Signal& out)
  {
    const Mode m = Case();
    const bool read = m.automation == GainRider::kAutomationRead && m.power != 0;
    const double first_db = m.power == 0 ? 0.0 : read ? kAutomated_db : kIdle_db;
    bool firstChecked = false;
    for (size_t i = 0; i < in[0].size(); ++i)
      for (size_t c = 0; c < 2; ++c)
      {
        if (std::fabs(in[c][i]) < 1e-6) continue;
        const double gain_db = Db(out[c][i] / in[c][i]);
        if (i == 0)
        {
          ASSERT_NEAR(gain_db, first_db, 1e-9) << "first frame";
          firstChecked = true;
        }
        if (m.power == 0)
          ASSERT_NEAR(gain_db, 0.0, 1e-9) << "frame " << i;
        else if (read)
          ASSERT_NEAR(gain_db, kAutomated_db, 1e-9) << "frame " << i;
        else
        {
          ASSERT_GE(gain_db, kIdle_db - 1e-9) << "frame " << i;
          ASSERT_LE(gain_db, kMax_db + 1e-9) << "frame " << i;
        }
      }
    EXPECT_EQ(firstChecked, std::fabs(in[0][0]) >= 1e-6);
  }

  vst3host::HostContext host{"Cubase"};
};

TEST_P(Vst3RideStart, TheRideGainStaysAmongTheAllowedGains)
{
  for (const bool startsLoud : {false, true})
  {
    SCOPED_TRACE(startsLoud ? "starts loud" : "starts with silence");
    {
      SCOPED_TRACE("after the first set-up");
      auto session = Begin(kRate);
      const Signal in = Programme(kRate, startsLoud);
      ExpectAllowed(in, session->Run(in, {}, kBlock));
    }
    {
      SCOPED_TRACE("after a change of sample rate");
      // Ridden elsewhere at 44.1 kHz first: down to Min Gain on a loud tone.
      auto session = Begin(44100.0);
      (void)session->Run(Sine(2, 44100, 0.9, 1000.0, 44100.0), {}, kBlock);
      vst3host::Instance& instance = session->instance();
      ASSERT_EQ(instance.setProcessing(false), kResultOk);
      ASSERT_EQ(instance.setActive(false), kResultOk);
      ASSERT_EQ(instance.setupProcessing(kRate, kBlock, kSample64), kResultOk);
      ASSERT_EQ(instance.setActive(true), kResultOk);
      ASSERT_EQ(instance.setProcessing(true), kResultOk);
      const Signal in = Programme(kRate, startsLoud);
      ExpectAllowed(in, session->Run(in, {}, kBlock));
    }
  }
}

std::string ModeName(const ::testing::TestParamInfo<ModeParam>& info)
{
  static const char* const automation[] = {"Off", "Write", "Read"};
  const auto& [preFilter, automationMode, power] = info.param;
  return "PreFilter" + std::to_string(preFilter) + automation[automationMode] + (power ? "" : "PowerOff");
}

// Every pre-filter mode (7 to 9 ride as Off) in every automation mode, with power on and off.
INSTANTIATE_TEST_SUITE_P(EveryMode, Vst3RideStart,
                         ::testing::Combine(::testing::Range(0, 10), ::testing::Range(0, 3),
                                            ::testing::Values(1, 0)),
                         ModeName);

TEST_F(Vst3Fixture, BassModeOnASteadyToneStartsFromTheIdleGainAndRisesOnlyAsItsRulesLetIt)
{
  // -30 dBFS asks for +12 dB, limited to Max Gain's +6 dB; "Bass" rises only on transients and with
  // its forced 999999 ms release, so the gain stays close to the idle gain (0 dB here).
  vst3host::HostContext host("Cubase");
  Vst3Session session(*module, host);
  ASSERT_EQ(session.instance().setParamNormalized(kPreFilter, session.Normalized(kPreFilter, 6)), kResultOk);
  session.Start(kRate, kBlock, false);
  const Signal in = Sine(2, static_cast<int>(10 * kRate), std::pow(10.0, -30.0 / 20.0), 1000.0, kRate);
  const Signal out = session.Run(in, {}, kBlock);
  // The engine itself, fed the same way, gives the same bits.
  GainRider rider;
  rider.Reset(kRate);
  rider.Configure(GainRider::kPreFilterBass, 300.0, 3400.0, 0, 100.0, 2000.0, kRate);
  GainRider::Settings settings;
  settings.preFilterMode = GainRider::kPreFilterBass;
  for (size_t i = 0; i < in[0].size(); ++i)
  {
    rider.ProcessSample(in[0][i], in[1][i], in[0][i], in[1][i], settings, 0.0);
    ASSERT_EQ(out[0][i], rider.mOutL) << i;
  }
  const auto gainAt = [&](double seconds)
  {
    // At a peak of the tone, where the ratio is exact to the last bits.
    size_t i = static_cast<size_t>(seconds * kRate);
    while (std::fabs(in[0][i]) < 0.02) --i;
    return Db(out[0][i] / in[0][i]);
  };
  EXPECT_NEAR(gainAt(0.5), 0.12, 0.02);
  EXPECT_NEAR(gainAt(9.99), 0.30, 0.02);
}

} // namespace
} // namespace ferrolun2::test
