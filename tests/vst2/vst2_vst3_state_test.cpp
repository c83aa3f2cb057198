// A state saved by one build restores in the other: the VST2 library's program chunk and the VST3
// bundle's component state are the same bytes, and either restores every parameter in the other.
#include "vst2_fixture.h"

#include "vst3host/host_context.h"
#include "vst3host/instance.h"
#include "vst3host/module.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

namespace ferrolun2::test
{
namespace
{

using Steinberg::kResultOk;
using Steinberg::Vst::ParamID;

enum class From
{
  Vst2,
  Vst3,
};

struct CrossCase
{
  const char* name;
  From from;
  double continuous; // the normalised value every continuous parameter is given
  int listStep;      // the step every list parameter is given, kept inside its list
};

void PrintTo(const CrossCase& c, std::ostream* os)
{
  *os << c.name;
}

class Vst2Vst3State : public Vst2Fixture, public ::testing::WithParamInterface<CrossCase>
{
protected:
  void SetUp() override
  {
    Vst2Fixture::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    module = vst3host::Module::load(FERROLUN2_VST3_BUNDLE_PATH, error);
    ASSERT_TRUE(module) << error;
    instance = module->createInstance(0, vst3Host, error);
    ASSERT_TRUE(instance) << error;
    effect = Create(vst2Host);
    ASSERT_TRUE(effect);
    effect->open();
    ASSERT_EQ(effect->parameterCount(), instance->parameterCount());
    params = instance->parameters();
    ASSERT_EQ(params.size(), 24u);
  }

  /** The case's value of a parameter, normalised. */
  double Setting(size_t i) const
  {
    const int steps = params[i].stepCount;
    if (steps == 0) return GetParam().continuous;
    return double(std::min(GetParam().listStep, steps)) / steps;
  }

  vst2host::Host vst2Host{"Ardour"};
  vst3host::HostContext vst3Host{"Ardour"};
  std::optional<vst3host::Module> module;
  std::unique_ptr<vst3host::Instance> instance;
  std::unique_ptr<vst2host::Effect> effect;
  std::vector<vst3host::ParameterDescription> params;
};

TEST_P(Vst2Vst3State, TheSavedStateRestoresEveryParameterInTheOtherBuild)
{
  std::vector<double> saved(params.size());
  std::vector<std::uint8_t> chunk;
  std::vector<double> fresh(params.size());
  if (GetParam().from == From::Vst2)
  {
    for (size_t i = 0; i < params.size(); ++i) fresh[i] = effect->getParameter(int32_t(i));
    for (size_t i = 0; i < params.size(); ++i) effect->setParameter(int32_t(i), float(Setting(i)));
    for (size_t i = 0; i < params.size(); ++i) saved[i] = effect->getParameter(int32_t(i));
    chunk = effect->getChunk();
  }
  else
  {
    for (size_t i = 0; i < params.size(); ++i) fresh[i] = instance->paramNormalized(ParamID(i));
    for (size_t i = 0; i < params.size(); ++i)
      ASSERT_EQ(instance->setParamNormalized(ParamID(i), Setting(i)), kResultOk) << i;
    for (size_t i = 0; i < params.size(); ++i) saved[i] = instance->paramNormalized(ParamID(i));
    ASSERT_EQ(instance->getState(chunk), kResultOk);
  }
  ASSERT_FALSE(chunk.empty());
  // The settings are not the defaults, or a restore that did nothing would pass.
  int moved = 0;
  for (size_t i = 0; i < params.size(); ++i) moved += std::abs(saved[i] - fresh[i]) > 1e-3;
  ASSERT_GE(moved, 8);

  std::vector<double> restored(params.size());
  std::vector<std::uint8_t> again;
  if (GetParam().from == From::Vst2)
  {
    ASSERT_EQ(instance->setState(chunk), kResultOk);
    ASSERT_EQ(instance->setComponentState(chunk), kResultOk);
    for (size_t i = 0; i < params.size(); ++i) restored[i] = instance->paramNormalized(ParamID(i));
    ASSERT_EQ(instance->getState(again), kResultOk);
  }
  else
  {
    ASSERT_TRUE(effect->setChunk(chunk));
    for (size_t i = 0; i < params.size(); ++i) restored[i] = effect->getParameter(int32_t(i));
    again = effect->getChunk();
  }
  for (size_t i = 0; i < params.size(); ++i) EXPECT_NEAR(restored[i], saved[i], 1e-6) << params[i].title;
  // One state chunk for both builds: what the other build saves back is the same bytes.
  EXPECT_EQ(again, chunk);
}

INSTANTIATE_TEST_SUITE_P(Directions, Vst2Vst3State,
                         ::testing::Values(CrossCase{"Vst2ToVst3", From::Vst2, 0.37, 1},
                                           CrossCase{"Vst3ToVst2", From::Vst3, 0.81, 2},
                                           CrossCase{"Vst2ToVst3AtTheEnds", From::Vst2, 0.0, 9},
                                           CrossCase{"Vst3ToVst2AtTheEnds", From::Vst3, 1.0, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace ferrolun2::test
