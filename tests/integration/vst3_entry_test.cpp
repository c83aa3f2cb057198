// The library as a host's scanner sees it: exports, factory, class information, creation.
#include "vst3_fixture.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cmath>
#include <thread>
#include <vector>

using namespace Steinberg;

namespace ferrolun2::test
{
namespace
{

using Vst3Entry = Vst3Fixture;

// Each of the five names must resolve to an exported symbol of the loaded library.
TEST_F(Vst3Entry, ExportsTheLinuxAndTheLibraryEntryPoints)
{
  for (const char* name : {"GetPluginFactory", "ModuleEntry", "ModuleExit", "InitDll", "ExitDll"})
    EXPECT_NE(module->symbol(name), nullptr) << name;
}

TEST_F(Vst3Entry, FactoryNamesTheMakerWithUnicodeTexts)
{
  const auto& info = module->factoryInfo();
  EXPECT_EQ(info.vendor, "Korvel");
  EXPECT_FALSE(info.url.empty());
  EXPECT_NE(info.email.find('@'), std::string::npos);
  // The flags must equal kUnicode exactly, so no other factory flag may be set.
  EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
}

// Only the first class is checked; hasInfo2 is asserted before the second-info fields are read.
// 0x7FFFFFFF is the SDK's kManyInstances cardinality.
TEST_F(Vst3Entry, OffersOneDynamicsEffectClass)
{
  const auto& c = module->classes().front();
  EXPECT_EQ(c.category, "Audio Module Class");
  EXPECT_EQ(c.name, "Ferrolun2");
  ASSERT_TRUE(c.hasInfo2);
  EXPECT_EQ(c.subCategories, "Fx|Dynamics");
  EXPECT_EQ(c.version, "2.0.19");
  EXPECT_EQ(c.sdkVersion, "VST 3.6.13");
  EXPECT_EQ(c.vendor, "");
  EXPECT_EQ(c.cardinality, 0x7FFFFFFF);
  EXPECT_EQ(c.classFlags, 2u);
}

// The class ID is 16 bytes; bytes 8 to 11 and 12 to 15 must each read as four ASCII characters.
TEST_F(Vst3Entry, ClassIdEndsWithTheMakerAndPlugInCodes)
{
  const auto& cid = module->classes().front().cid;
  EXPECT_EQ(vst3host::toHex(cid), "F2AEE70D00DE4F4E4B52564C4B563538");
  EXPECT_EQ(std::string(cid.begin() + 8, cid.begin() + 12), "KRVL");
  EXPECT_EQ(std::string(cid.begin() + 12, cid.end()), "KV58");
}

// addRef returns the new count and release must return one less. The two releases then balance the
// two get calls, and the last release balances the third.
TEST_F(Vst3Entry, AskingTwiceForTheFactoryGivesTheSameObjectWithOneMoreReference)
{
  using GetFactory = IPluginFactory* (*)();
  const auto get = reinterpret_cast<GetFactory>(module->symbol("GetPluginFactory"));
  ASSERT_NE(get, nullptr);
  IPluginFactory* first = get();
  IPluginFactory* second = get();
  EXPECT_EQ(first, second);
  const uint32 afterAdd = first->addRef();
  EXPECT_EQ(first->release(), afterAdd - 1);
  first->release();
  second->release();
  EXPECT_EQ(get(), module->factory());
  module->factory()->release();
}

TEST_F(Vst3Entry, FactoryRefusesUnknownClassesAndNullPointers)
{
  IPluginFactory* factory = module->factory();
  const TUID unknown{};
  // Set to a non-null value first, so the test can see that a refused createInstance writes null
  // into it.
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_NE(factory->createInstance(unknown, Vst::IComponent::iid, &obj), kResultOk);
  EXPECT_EQ(obj, nullptr);
  const auto& cid = module->classes().front().cid;
  // A known class with a null output pointer must still be refused.
  EXPECT_NE(factory->createInstance(reinterpret_cast<const char*>(cid.data()), Vst::IComponent::iid, nullptr),
            kResultOk);
  EXPECT_NE(factory->getClassInfo(1, nullptr), kResultOk);
  PClassInfo info{};
  // Index 5 is beyond the classes the factory offers.
  EXPECT_NE(factory->getClassInfo(5, &info), kResultOk);
}

TEST_F(Vst3Entry, OneObjectIsComponentProcessorAndController)
{
  vst3host::HostContext host;
  auto instance = Create(host);
  ASSERT_TRUE(instance);
  EXPECT_TRUE(instance->controllerIsComponent());
  EXPECT_NE(instance->processor(), nullptr);
  // One object serves as component, processor and controller, with 24 parameters.
  EXPECT_EQ(instance->parameterCount(), 24);
}

// Two threads create 8 instances each from one host context at the same time. The first instance's
// parameter 5 is then set to 0.75, and every other instance must have its own component and a
// value at least 1e-3 away from 0.75.
TEST_F(Vst3Entry, TwoThreadsCreatingAtOnceGetTwoIndependentObjects)
{
  constexpr int kPerThread = 8;
  vst3host::HostContext host;
  std::vector<std::unique_ptr<vst3host::Instance>> made[2];
  std::thread threads[2];
  for (int t = 0; t < 2; ++t)
    threads[t] = std::thread(
        [&, t]
        {
          for (int i = 0; i < kPerThread; ++i)
          {
            std::string error;
            made[t].push_back(module->createInstance(0, host, error));
          }
        });
  for (auto& thread : threads) thread.join();

  std::vector<vst3host::Instance*> all;
  for (auto& list : made)
    for (auto& instance : list)
    {
      ASSERT_TRUE(instance);
      all.push_back(instance.get());
    }
  // A parameter set on one object reaches no other.
  ASSERT_EQ(all.front()->setParamNormalized(5, 0.75), kResultOk);
  EXPECT_NEAR(all.front()->paramNormalized(5), 0.75, 1e-9);
  for (size_t i = 1; i < all.size(); ++i)
  {
    EXPECT_NE(all[i]->component(), all.front()->component());
    EXPECT_GT(std::abs(all[i]->paramNormalized(5) - 0.75), 1e-3);
  }
}

} // namespace
} // namespace ferrolun2::test
