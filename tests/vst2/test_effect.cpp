/*
 * A small IPlugVST2 plug-in, made in the test process, that records what the VST2 layer does to
 * it. The constructor reads the static settings sPrograms and sClearUIInConstructor through
 * Config(), and it keeps sLive as a count of live effects. On the audio and timer threads it acts
 * on one-shot atomic requests that a test stores beforehand. Recorded blocks and parameter changes
 * sit behind one mutex, and each getter returns a copy. CreateTestEffect is the entry function;
 * MakeTestEffect passes it to vst2host::Effect::create with no library, and PluginOf casts an
 * effect record back to its TestEffect.
 */
#include "test_effect.h"

#include <cstring>
#include <new>

namespace vst2test
{

namespace
{

// Called once per construction, so changing sPrograms affects only effects made afterwards.
iplug::PluginConfig Config()
{
  iplug::PluginConfig c;
  c.nParams = TestEffect::kNumParams;
  c.nPresets = TestEffect::sPrograms;
  c.channelIOStr = "1.1-1 2.2-2";
  c.pluginName = TestEffect::kName;
  c.productName = TestEffect::kProduct;
  c.mfrName = TestEffect::kVendor;
  c.vendorVersion = 0x00010203;
  c.uniqueID = iplug::FourCharCode("Tst2");
  c.mfrID = iplug::FourCharCode("KRVL");
  c.plugDoesChunks = true;
  c.plugHasUI = true;
  // An exact strcmp match: only the name "Reaper" gives kReaperNumber, and any other name, even
  // one that differs only in case, gives 0.
  c.identifyHost = [](const char* name)
  { return std::strcmp(name, "Reaper") == 0 ? TestEffect::kReaperNumber : 0; };
  return c;
}

} // namespace

TestEffect::TestEffect(const iplug::InstanceInfo& info) : IPlugVST2(Config(), info)
{
  // sLive counts effects constructed and not yet destroyed; the destructor takes it back down.
  ++sLive;
  GetParam(0)->DefineContinuous("Threshold Level", -18.0, -60.0, 0.0, 0.1, "dB");
  GetParam(1)->DefineList("Mode", 0, 3);
  GetParam(1)->AddDisplayText(0, "Off");
  GetParam(1)->AddDisplayText(1, "Follow");
  GetParam(1)->AddDisplayText(2, "Fix");
  // 38 bytes in UTF-8, its "ü" at bytes 31 and 32: a cut after 32 bytes would split it.
  GetParam(2)->DefineContinuous("Tiefpass-Grenzfrequenz des Schl\xC3\xBCssels", 1000.0, 20.0, 20000.0, 1.0,
                                "Hz");
  // The only parameter with the cannot-automate flag.
  GetParam(3)->DefineContinuous("Gain", 0.0, -6.0, 6.0, 0.01, "dB relative to the key level",
                                iplug::IParam::kFlagCannotAutomate);
  // Runs after the base has been built from a config with plugHasUI set, so the editor is cleared
  // afterwards.
  if (sClearUIInConstructor) SetHasUI(false);
}

TestEffect::~TestEffect()
{
  --sLive;
}

void TestEffect::ProcessAudioBlock(double** inputs, double** outputs, int nFrames)
{
  {
    // The lock's scope ends before the copy loop, so the getters wait only for this push_back and
    // never for the audio.
    const std::lock_guard lock(mMutex);
    mBlocks.push_back({nFrames, ConnectedChannelCount(0), ConnectedChannelCount(1)});
  }
  // Writes MaxNChannels(1) outputs and reads inputs with the same index; each sample is doubled,
  // so 0.25 in gives 0.5 out.
  for (int c = 0; c < MaxNChannels(1); ++c)
    for (int i = 0; i < nFrames; ++i) outputs[c][i] = 2.0 * inputs[c][i];
  // exchange(-1) takes the request once. For example, a test stores 64, the next block reads 64
  // and leaves -1, then calls ChangeLatency(64); later blocks read -1 and skip it.
  if (const int latency = latencyFromAudio.exchange(-1); latency >= 0) ChangeLatency(latency);
}

void TestEffect::OnProcessingReset()
{
  ++mResets;
  // load rather than exchange, so the value stays and every later reset applies it again.
  if (const int latency = latencyOnReset.load(); latency >= 0) ChangeLatency(latency);
}

void TestEffect::OnParamChange(int paramIdx, iplug::ParamSource source, int)
{
  const std::lock_guard lock(mMutex);
  // The thread id lets a test check which thread delivered each change.
  mParamChanges.push_back({paramIdx, source, std::this_thread::get_id()});
}

void TestEffect::OnPeriodicUpdate()
{
  // Taken once, like latencyFromAudio: only the first tick after the test sets the flag sends the
  // gesture.
  if (editFromTimer.exchange(false))
  {
    // A complete gesture on parameter 1, in the order begin, value, end.
    BeginHostEdit(1);
    SendParamToHost(1, 0.5);
    EndHostEdit(1);
  }
}

std::vector<TestEffect::ParamChange> TestEffect::ParamChangesSeen()
{
  const std::lock_guard lock(mMutex);
  return mParamChanges;
}

std::vector<TestEffect::Block> TestEffect::Blocks()
{
  const std::lock_guard lock(mMutex);
  return mBlocks;
}

iplug::vst2::AEffect* CreateTestEffect(iplug::vst2::HostCallback hostCallback)
{
  iplug::InstanceInfo info;
  std::memcpy(&info.hostCallback, &hostCallback, sizeof hostCallback);
  // A nothrow new, so a failed allocation returns a null AEffect to the host instead of throwing
  // out of the entry.
  auto* plugin = new (std::nothrow) TestEffect(info);
  return plugin ? &plugin->GetAEffect() : nullptr;
}

TestEffect& PluginOf(vst2host::Effect& effect)
{
  // The record's object pointer holds an IPlugVST2*, so it is cast to that first and only then
  // down to TestEffect; this holds only for effects whose entry was CreateTestEffect.
  return static_cast<TestEffect&>(*static_cast<iplug::IPlugVST2*>(effect.raw()->object));
}

std::unique_ptr<vst2host::Effect> MakeTestEffect(vst2host::Host& host)
{
  std::string error;
  // A null library together with an entry function makes the effect in process; the error text is
  // dropped, so failure shows only as a null result.
  return vst2host::Effect::create(nullptr, &CreateTestEffect, host, error);
}

} // namespace vst2test
