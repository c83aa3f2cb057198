// Drives the engine's "Vocal" ride through a fixed number of 512-frame blocks, for counting the
// instructions a frame costs (the benchmark's run count varies):
//
//   valgrind --tool=callgrind --toggle-collect='GainRider::ProcessBlock*' build/tests/dsp/engine_instructions
//
// then divide the collected instructions by the frames it prints. Set FERROLUN2_BASELINE to count
// the baseline path instead of the fastest the processor has.

#include "dsp/gain_rider.h"
#include "rider_harness.h"
#include "test_signal.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

int main()
{
  constexpr double kRate = 48000.0;
  constexpr int kBlock = 512;
  constexpr int kBlocks = 300;
  const StereoSignal main = MakeProgramme(kRate, 4.0, 5u);
  const StereoSignal key = MakeProgramme(kRate, 4.0, 23u, -3.0);
  RideSettings s;
  s.preFilter = GainRider::kPreFilterVocal;
  GainRider rider;
  ResetAndConfigure(rider, s, kRate);
  if (std::getenv("FERROLUN2_BASELINE")) rider.UsePath(vector_math::Path::kBaseline);
  const GainRider::Settings settings = FrameSettings(s);
  std::vector<double> outL(kBlock), outR(kBlock);
  const std::vector<double> automation(kBlock, s.automationGain_db);
  double sink = 0.0;
  for (int b = 0; b < kBlocks; ++b)
  {
    const std::size_t i = std::size_t(b) * kBlock % (main.left.size() - kBlock);
    rider.ProcessBlock(&main.left[i], &main.right[i], &key.left[i], &key.right[i], outL.data(), outR.data(),
                       kBlock, settings, automation.data());
    sink += outL[kBlock - 1];
  }
  std::printf("%d frames (%g)\n", kBlocks * kBlock, sink);
}
