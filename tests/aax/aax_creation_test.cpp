// Effect objects an AAX host makes through the creation functions the library described.
#include "aax_registration.h"

#include <array>
#include <latch>
#include <thread>

namespace ferrolun2::test
{
namespace
{

// Each test loads and registers the built library anew. SetUp stops the test unless registration
// succeeded with exactly one effect, which lets effect() take front().
class AaxCreation : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(reg.module);
    ASSERT_EQ(reg.result, AAX_SUCCESS);
    ASSERT_EQ(reg.description().effects.size(), 1u);
  }

  const aaxhost::EffectDescription& effect() const { return reg.description().effects.front().description; }

  // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in void functions. On failure
  // the message is attached and null is returned for the caller's ASSERT to catch.
  std::unique_ptr<aaxhost::EffectObject> Create() const
  {
    std::string error;
    auto object = reg.module->createEffectParameters(effect(), error);
    EXPECT_TRUE(object) << error;
    return object;
  }

  Registration reg;
};

TEST_F(AaxCreation, EachCallMakesASeparateObject)
{
  auto first = Create();
  auto second = Create();
  ASSERT_TRUE(first && second);
  // get() compares the underlying objects, not the wrappers.
  EXPECT_NE(first->get(), second->get());
  EXPECT_EQ((*first)->Initialize(), AAX_SUCCESS);
  EXPECT_EQ((*second)->Initialize(), AAX_SUCCESS);
  // Ending one leaves the other working.
  first.reset();
  EXPECT_EQ((*second)->Initialize(), AAX_SUCCESS);
}

TEST_F(AaxCreation, TheGuiCreationFunctionMakesAnObject)
{
  std::string error;
  const auto gui = reg.module->createEffectGUI(effect(), error);
  ASSERT_TRUE(gui) << error;
  const auto other = reg.module->createEffectGUI(effect(), error);
  ASSERT_TRUE(other) << error;
  EXPECT_NE(gui->get(), other->get());
}

// The library stays in use while either the effect object or the GUI object lives. It can be
// unloaded again only after both are gone.
TEST_F(AaxCreation, TheLibraryMayNotBeUnloadedWhileAnObjectItMadeLives)
{
  EXPECT_EQ(reg.module->canUnloadNow(), AAX_SUCCESS);
  auto object = Create();
  std::string error;
  auto gui = reg.module->createEffectGUI(effect(), error);
  ASSERT_TRUE(object && gui) << error;
  ASSERT_EQ((*object)->Initialize(), AAX_SUCCESS);
  EXPECT_EQ(reg.module->canUnloadNow(), ACF_RESULT_IN_USE);
  object.reset();
  EXPECT_EQ(reg.module->canUnloadNow(), ACF_RESULT_IN_USE);
  gui.reset();
  EXPECT_EQ(reg.module->canUnloadNow(), AAX_SUCCESS);
}

// Constructions are serialised by the library's creation lock: two hosts' threads that create at
// the same moment each get their own complete object.
TEST_F(AaxCreation, TwoThreadsCreatingAtOnceGetTwoWorkingObjects)
{
  // Several rounds raise the chance that the two creations really overlap.
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round)
  {
    std::array<std::unique_ptr<aaxhost::EffectObject>, 2> objects;
    // -1 marks "never initialised", so a thread that got no object fails the later checks.
    std::array<AAX_Result, 2> initialized{-1, -1};
    // The latch releases both threads only once both have arrived, so their Create calls start
    // together.
    std::latch start(2);
    // Each thread writes only its own index, so the threads share no array element.
    const auto create = [&](size_t i)
    {
      start.arrive_and_wait();
      objects[i] = Create();
      if (objects[i]) initialized[i] = (*objects[i])->Initialize();
    };
    std::thread a(create, 0);
    std::thread b(create, 1);
    a.join();
    b.join();
    ASSERT_TRUE(objects[0] && objects[1]) << "round " << round;
    EXPECT_NE(objects[0]->get(), objects[1]->get());
    EXPECT_EQ(initialized[0], AAX_SUCCESS);
    EXPECT_EQ(initialized[1], AAX_SUCCESS);
  }
  // Every round's objects are destroyed at the end of its iteration, so the library must be
  // unloadable afterwards.
  EXPECT_EQ(reg.module->canUnloadNow(), AAX_SUCCESS);
}

TEST(AaxEntryPoints, NoComponentsOrClassFactoriesBesideTheDescription)
{
  Registration reg;
  ASSERT_TRUE(reg.module);
  EXPECT_EQ(reg.module->sdkVersion(), kAAXInterfaceVersion);
  const aaxhost::AcfEntryPoints& acf = reg.module->library()->acf();
  // Seeded with its own address, so the checks below see the entry point actually write null.
  void* component = &component;
  EXPECT_EQ(acf.registerComponent(&reg.host, 0, &component), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(component, nullptr);
  // Seeded non-null for the same reason: a null afterwards shows the entry point cleared it.
  void* factory = &factory;
  EXPECT_EQ(acf.getClassFactory(&reg.host, "com.Korvel.aax.Ferrolun2", &factory), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(factory, nullptr);
}

} // namespace
} // namespace ferrolun2::test
