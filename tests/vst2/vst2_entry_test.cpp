// The built VST2 library as hosts meet it: what a scan sees, both entries, instances made at once,
// the calls it makes to its host, its chunks, and calls made wrong.
#include "vst2_fixture.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>
#include <vector>

namespace ferrolun2::test
{
namespace
{

using namespace iplug::vst2;

using Vst2Entry = Vst2Fixture;

// A scan reads only the AEffect record, before open; the names are asked for only after open.
TEST_F(Vst2Entry, AScanSeesTheEffectAsItIsDescribed)
{
  vst2host::Host host;
  auto effect = Create(host);
  ASSERT_TRUE(effect);
  const AEffect& e = *effect->raw();
  EXPECT_EQ(e.magic, kEffectMagic);
  EXPECT_EQ(e.numParams, 24);
  EXPECT_EQ(e.numPrograms, 1);
  EXPECT_EQ(e.numInputs, 4);
  EXPECT_EQ(e.numOutputs, 2);
  // The four characters packed big-endian, first character in the top byte.
  EXPECT_EQ(e.uniqueID, 'K' << 24 | 'V' << 16 | '5' << 8 | '8');
  EXPECT_EQ(e.version, 2190);
  EXPECT_EQ(e.flags,
            effFlagsCanReplacing | effFlagsCanDoubleReplacing | effFlagsProgramChunks | effFlagsHasEditor);
  EXPECT_EQ(e.initialDelay, 0);
  EXPECT_EQ(e.ioRatio, 1.0f);

  effect->open();
  EXPECT_EQ(effect->effectName(), "Ferrolun2");
  EXPECT_EQ(effect->vendorString(), "Korvel");
  EXPECT_EQ(effect->productString(), "Ferrolun2");
  EXPECT_EQ(effect->dispatch(effGetVendorVersion), 2190);
  EXPECT_EQ(effect->dispatch(effGetVstVersion), kVstVersion);
  EXPECT_EQ(effect->dispatch(effGetPlugCategory), kPlugCategEffect);
  // The ride is not reported as a gain reduction.
  float reduction = -3.0f;
  // A vendor-specific query with four-character codes as index and value and the answer written
  // through the pointer; the -3 preset shows that the effect really overwrote it with 0.
  EXPECT_EQ(effect->dispatch(effVendorSpecific, 'P' << 24 | 'r' << 16 | 'e' << 8 | 'S',
                             'G' << 24 | 'R' << 16 | 'd' << 8 | 'B', &reduction),
            1);
  EXPECT_EQ(reduction, 0.0f);
}

TEST_F(Vst2Entry, HostsGetWholeParameterNamesLabelsAndValueTexts)
{
  vst2host::Host host;
  auto effect = Create(host);
  ASSERT_TRUE(effect);
  effect->open();
  // The host's buffers are larger than what the effect may write (Ardour passes 64 bytes).
  const auto text = [&](int32_t opcode, int32_t index)
  {
    // A zeroed 64-byte buffer, and strnlen bounds the read even if the effect writes no
    // terminator.
    char buffer[64] = {};
    effect->dispatch(opcode, index, 0, buffer);
    return std::string(buffer, strnlen(buffer, sizeof buffer));
  };
  for (int32_t i = 0; i < effect->parameterCount(); ++i)
  {
    VstParameterProperties properties{};
    ASSERT_EQ(effect->dispatch(effGetParameterProperties, i, 0, &properties), 1);
    // The name from effGetParamName must equal the label in the parameter properties; label and
    // display texts may take at most 24 bytes.
    EXPECT_EQ(text(effGetParamName, i), properties.label) << "parameter " << i;
    EXPECT_LE(text(effGetParamLabel, i).size(), 24u) << "parameter " << i;
    EXPECT_LE(text(effGetParamDisplay, i).size(), 24u) << "parameter " << i;
  }
  EXPECT_EQ(text(effGetParamName, 2), "Out:Gain");
  EXPECT_EQ(text(effGetParamName, 8), "Target Level dB");
  EXPECT_EQ(text(effGetParamName, 21), "Gain Automation Mode");
  EXPECT_EQ(text(effGetParamDisplay, 21), "Off");
  EXPECT_EQ(text(effGetProgramName, 0), "Init");
}

TEST_F(Vst2Entry, MainGivesANewEffectExactlyAsVSTPluginMainDoes)
{
  vst2host::Host host;
  // Create is given the exported symbol to use as the entry.
  auto fromEntry = Create(host, "VSTPluginMain");
  auto fromMain = Create(host, "main");
  ASSERT_TRUE(fromEntry && fromMain);
  const AEffect& a = *fromEntry->raw();
  const AEffect& b = *fromMain->raw();
  EXPECT_NE(&a, &b);
  EXPECT_NE(a.object, b.object);
  EXPECT_EQ(a.magic, b.magic);
  EXPECT_EQ(a.dispatcher, b.dispatcher);
  EXPECT_EQ(a.process, b.process);
  EXPECT_EQ(a.setParameter, b.setParameter);
  EXPECT_EQ(a.getParameter, b.getParameter);
  EXPECT_EQ(a.numPrograms, b.numPrograms);
  EXPECT_EQ(a.numParams, b.numParams);
  EXPECT_EQ(a.numInputs, b.numInputs);
  EXPECT_EQ(a.numOutputs, b.numOutputs);
  EXPECT_EQ(a.flags, b.flags);
  EXPECT_EQ(a.initialDelay, b.initialDelay);
  EXPECT_EQ(a.ioRatio, b.ioRatio);
  EXPECT_EQ(a.uniqueID, b.uniqueID);
  EXPECT_EQ(a.version, b.version);
  EXPECT_EQ(a.processReplacing, b.processReplacing);
  EXPECT_EQ(a.processDoubleReplacing, b.processDoubleReplacing);

  // Two independent instances.
  fromEntry->open();
  fromMain->open();
  const float before = fromMain->getParameter(0);
  // Picks a value far from the current one (below 0.5 gives 0.9, otherwise 0.1), so the change
  // always shows.
  fromEntry->setParameter(0, before < 0.5f ? 0.9f : 0.1f);
  EXPECT_EQ(fromMain->getParameter(0), before);
  EXPECT_NE(fromEntry->getParameter(0), before);
}

TEST_F(Vst2Entry, ThreadsCreatingInstancesAtOnceGetWholeIndependentEffects)
{
  constexpr int kThreads = 4;
  constexpr int kEach = 6;
  vst2host::Host host;
  std::vector<std::vector<std::unique_ptr<vst2host::Effect>>> made(kThreads);
  // The barrier releases all four threads together, so their creations overlap.
  std::barrier start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back(
        [&, t]
        {
          start.arrive_and_wait();
          for (int i = 0; i < kEach; ++i)
          {
            std::string error;
            // Each thread appends only to its own made[t], so the vectors need no lock; the join
            // below orders these writes before the reads.
            made[size_t(t)].push_back(vst2host::Effect::create(library, nullptr, host, error));
          }
        });
  for (auto& thread : threads) thread.join();

  std::vector<const void*> objects;
  for (auto& list : made)
    for (auto& effect : list)
    {
      ASSERT_TRUE(effect);
      EXPECT_EQ(effect->raw()->numParams, 24);
      EXPECT_EQ(effect->raw()->numPrograms, 1);
      objects.push_back(effect->raw()->object);
      effect->open();
      EXPECT_EQ(effect->effectName(), "Ferrolun2");
    }
  // After sorting, adjacent_find reaches end only if all 24 objects are distinct.
  std::sort(objects.begin(), objects.end());
  EXPECT_EQ(std::adjacent_find(objects.begin(), objects.end()), objects.end());
}

TEST_F(Vst2Entry, TheHostIsCalledOnlyFromTheThreadThatOpenedTheEffect)
{
  vst2host::Host host("Cubase");
  auto effect = Create(host);
  ASSERT_TRUE(effect);
  effect->open();
  effect->setSampleRate(48000.0);
  effect->setBlockSize(128);
  effect->resume();

  std::atomic<bool> done{false};
  std::thread::id audioThread;
  std::thread audio(
      [&]
      {
        audioThread = std::this_thread::get_id();
        std::vector<float> in(128, 0.1f), out(128);
        float* ins[] = {in.data(), in.data(), in.data(), in.data()};
        float* outs[] = {out.data(), out.data()};
        // 2000 blocks, each setting parameter block % 24 to one of the values 0.0 to 1.0 in steps
        // of 0.1, then processing 128 frames.
        for (int block = 0; block < 2000; ++block)
        {
          // Hosts set parameters on the audio thread for automation.
          effect->setParameter(block % 24, float(block % 11) / 10.0f);
          effect->process(ins, outs, 128);
        }
        done = true;
      });
  // The UI thread meanwhile: idle calls, texts and state, as a host with an open editor makes them.
  while (!done)
  {
    // The UI side keeps polling until the audio thread raises done.
    effect->dispatch(effEditIdle);
    char text[kParamTextSize] = {};
    effect->dispatch(effGetParamDisplay, 3, 0, text);
    (void)effect->getChunk();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  audio.join();
  // One more idle after the audio thread has ended, before the host's calls are read.
  effect->dispatch(effEditIdle);
  effect->suspend();

  const auto calls = host.calls();
  ASSERT_FALSE(calls.empty());
  // The first host call must be the product-string query; every call must come from the opening
  // thread, never from the audio thread.
  EXPECT_EQ(calls.front().opcode, audioMasterGetProductString);
  for (const auto& call : calls)
  {
    EXPECT_EQ(call.thread, effect->openedOn()) << "opcode " << call.opcode;
    EXPECT_NE(call.thread, audioThread) << "opcode " << call.opcode;
  }
}

TEST_F(Vst2Entry, AChunkRestoresEveryParameterInAnotherInstance)
{
  vst2host::Host host;
  auto saved = Create(host);
  auto restored = Create(host);
  ASSERT_TRUE(saved && restored);
  saved->open();
  restored->open();
  MoveEveryParameter(*saved);
  const auto chunk = saved->getChunk();
  ASSERT_FALSE(chunk.empty());
  ASSERT_TRUE(restored->setChunk(chunk));
  for (int32_t i = 0; i < saved->parameterCount(); ++i)
    EXPECT_FLOAT_EQ(restored->getParameter(i), saved->getParameter(i)) << i;
  // The bank chunk carries the same state.
  EXPECT_EQ(restored->getChunk(false), chunk);
}

TEST_F(Vst2Entry, ChunksOfEveryBadKindChangeNothing)
{
  vst2host::Host host;
  auto effect = Create(host);
  ASSERT_TRUE(effect);
  effect->open();
  MoveEveryParameter(*effect);
  const auto before = effect->getChunk();
  // More than 8 bytes, so dropping one still leaves a non-empty but incomplete chunk.
  ASSERT_GT(before.size(), 8u);
  std::vector<std::uint8_t> truncated(before.begin(), before.end() - 1);
  const std::vector<std::uint8_t> odd{1, 2, 3, 4, 5, 6, 7};
  struct Case
  {
    const char* name;
    // intptr_t matches the dispatcher's value argument, so the negative size and the size above
    // INT_MAX can both be passed.
    intptr_t size;
    const void* data;
  };
  const Case cases[] = {
      {"negative size", -1, before.data()},
      {"no data", 16, nullptr},
      {"larger than any chunk", intptr_t(INT_MAX) + 1, before.data()},
      {"truncated", intptr_t(truncated.size()), truncated.data()},
      {"a few odd bytes", intptr_t(odd.size()), odd.data()},
  };
  for (const auto& c : cases)
  {
    // Each bad chunk must be refused with 0 and leave the saved state byte for byte as before.
    EXPECT_EQ(effect->dispatch(effSetChunk, 1, c.size, const_cast<void*>(c.data)), 0) << c.name;
    EXPECT_EQ(effect->getChunk(), before) << c.name;
  }
}

TEST_F(Vst2Entry, WrongCallsGetASafeAnswer)
{
  vst2host::Host host;
  auto effect = Create(host);
  ASSERT_TRUE(effect);
  effect->open();
  effect->setSampleRate(44100.0);
  effect->setBlockSize(256);
  effect->resume();

  // Pointer-taking opcodes called with a null pointer and a value of 8; nothing is checked except
  // that the effect goes on working.
  for (const int32_t opcode :
       {effSetProgramName, effGetProgramName, effGetProgramNameIndexed, effGetParamLabel, effGetParamDisplay,
        effGetParamName, effEditGetRect, effGetChunk, effSetChunk, effString2Parameter, effGetInputProperties,
        effGetOutputProperties, effGetEffectName, effGetVendorString, effGetProductString, effCanDo,
        effGetParameterProperties, effSetSpeakerArrangement, effVendorSpecific})
    effect->dispatch(opcode, 0, 8, nullptr);
  char scratch[64] = {};
  // Opcodes outside the known set must answer 0.
  for (const int32_t opcode : {-1, 80, 1000, INT_MAX, INT_MIN})
    EXPECT_EQ(effect->dispatch(opcode, 0, 0, scratch), 0);
  // Parameter indices out of range: -1, 24 (one past the last, 23) and INT_MAX.
  for (const int32_t index : {-1, 24, INT_MAX})
  {
    for (const int32_t opcode : {effGetParamLabel, effGetParamDisplay, effGetParamName, effCanBeAutomated,
                                 effGetParameterProperties, effString2Parameter})
      EXPECT_EQ(effect->dispatch(opcode, index, 0, scratch), 0) << opcode << ' ' << index;
    effect->setParameter(index, 0.5f);
    // A set to an index out of range is ignored, and the read gives 0.
    EXPECT_EQ(effect->getParameter(index), 0.0f);
  }
  // Input pins -1 and 4 fall outside the four pins the scan reports.
  for (const int32_t pin : {-1, 4}) EXPECT_EQ(effect->dispatch(effGetInputProperties, pin, 0, scratch), 0);

  // Missing buffers, no frames, and more frames than the announced block size.
  std::vector<float> in(5000, 0.2f), out(5000);
  float* none[4] = {};
  float* ins[] = {in.data(), nullptr, in.data(), nullptr};
  float* outs[] = {out.data(), nullptr};
  // In order: null pointer arrays, arrays of null channels, zero and negative frame counts, and
  // 5000 frames against an announced block of 256.
  effect->process(static_cast<float**>(nullptr), nullptr, 256);
  effect->process(none, none, 256);
  effect->process(ins, outs, 0);
  effect->process(ins, outs, -256);
  effect->process(ins, outs, 5000);
  double* noDoubles[4] = {};
  effect->process(noDoubles, noDoubles, 256);
  // Still working.
  char text[kParamNameSize] = {};
  // After all of this the effect must still answer ordinary queries.
  effect->dispatch(effGetParamName, 0, 0, text);
  EXPECT_EQ(effect->dispatch(effGetVstVersion), kVstVersion);
}

} // namespace
} // namespace ferrolun2::test
