#pragma once

// One plug-in instance driven like a host session: stereo in and out with the side-chain bus, blocks
// of 64-bit audio with parameter changes at chosen frames.

#include "vst3_fixture.h"

#include "vst3host/parameter_changes.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ferrolun2::test
{

using Signal = std::vector<std::vector<double>>;

/** A host parameter change at an absolute frame, as a normalised value. */
struct Change
{
  int frame;
  Steinberg::Vst::ParamID id;
  double normalized;
};

inline Signal Silence(int channels, int frames)
{
  return Signal(static_cast<size_t>(channels), std::vector<double>(static_cast<size_t>(frames), 0.0));
}

inline Signal Sine(int channels, int frames, double amplitude, double hz, double rate)
{
  Signal s = Silence(channels, frames);
  for (int i = 0; i < frames; ++i)
    for (auto& c : s) c[size_t(i)] = amplitude * std::sin(6.283185307179586 * hz * i / rate);
  return s;
}

inline double PeakDb(const std::vector<double>& x, size_t from, size_t to)
{
  double peak = 0.0;
  for (size_t i = from; i < to && i < x.size(); ++i) peak = std::max(peak, std::fabs(x[i]));
  return 20.0 * std::log10(peak);
}

class Vst3Session
{
public:
  Vst3Session(vst3host::Module& module, vst3host::HostContext& host) : mHost(host)
  {
    std::string error;
    mInstance = module.createInstance(0, host, error);
    EXPECT_TRUE(mInstance) << error;
  }

  vst3host::Instance& instance() { return *mInstance; }

  /** Stereo main and output; the side-chain bus active or not. */
  void Start(double rate, int maxBlock, bool sideChain)
  {
    using namespace Steinberg::Vst;
    mRate = rate;
    ASSERT_EQ(
        mInstance->setBusArrangements({SpeakerArr::kStereo, SpeakerArr::kStereo}, {SpeakerArr::kStereo}),
        Steinberg::kResultTrue);
    ASSERT_EQ(mInstance->activateBus(kInput, 1, sideChain), Steinberg::kResultOk);
    ASSERT_EQ(mInstance->setupProcessing(rate, maxBlock, kSample64), Steinberg::kResultOk);
    ASSERT_EQ(mInstance->setActive(true), Steinberg::kResultOk);
    ASSERT_EQ(mInstance->setProcessing(true), Steinberg::kResultOk);
  }

  /** The normalised value of a plain one, as the plug-in maps it. */
  double Normalized(Steinberg::Vst::ParamID id, double plain)
  {
    return mInstance->controller()->plainParamToNormalized(id, plain);
  }
  double Plain(Steinberg::Vst::ParamID id, double normalized)
  {
    return mInstance->normalizedToPlain(id, normalized);
  }

  /** Processes main (and side) in blocks; each change goes to the block holding its frame. */
  Signal Run(const Signal& main, const Signal& side, int block, const std::vector<Change>& changes = {})
  {
    const size_t frames = main[0].size();
    Signal out = Silence(2, static_cast<int>(frames));
    std::vector<double> scratchMain[2], scratchSide[2], scratchOut[2];
    for (size_t done = 0; done < frames; done += static_cast<size_t>(block))
    {
      const size_t n = std::min(frames - done, static_cast<size_t>(block));
      vst3host::AudioBus<double> mainBus, sideBus, outBus;
      for (size_t c = 0; c < 2; ++c)
      {
        scratchMain[c].assign(main[c].begin() + long(done), main[c].begin() + long(done + n));
        scratchSide[c].assign(n, 0.0);
        if (!side.empty()) std::copy_n(side[c].begin() + long(done), n, scratchSide[c].begin());
        scratchOut[c].assign(n, 0.0);
        mainBus.channels.push_back(scratchMain[c].data());
        sideBus.channels.push_back(scratchSide[c].data());
        outBus.channels.push_back(scratchOut[c].data());
      }
      mChanges.clear();
      for (const Change& ch : changes)
        if (ch.frame >= int(done) && ch.frame < int(done + n))
          mChanges.add(ch.id, ch.frame - int(done), ch.normalized);
      std::vector<vst3host::AudioBus<double>> ins{mainBus, sideBus}, outs{outBus};
      EXPECT_EQ(mInstance->process(static_cast<Steinberg::int32>(n), ins, outs, &mChanges),
                Steinberg::kResultOk);
      for (size_t c = 0; c < 2; ++c) std::copy_n(scratchOut[c].begin(), n, out[c].begin() + long(done));
    }
    return out;
  }

private:
  vst3host::HostContext& mHost;
  std::unique_ptr<vst3host::Instance> mInstance;
  vst3host::ParameterChanges mChanges;
  double mRate = 48000.0;
};

} // namespace ferrolun2::test
