// The state a host keeps in its project, and the default preset, through the built bundle.
#include "vst3_session.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace ferrolun2::test
{
namespace
{
namespace fs = std::filesystem;

class Vst3State : public Vst3Fixture
{
protected:
  vst3host::HostContext host{"Cubase"};
};

TEST_F(Vst3State, ASavedStateRestoresEveryParameterAlsoAfterTheLibraryWasLoadedAgain)
{
  std::vector<std::uint8_t> state;
  std::vector<double> values;
  {
    auto instance = Create(host);
    ASSERT_TRUE(instance);
    for (ParamID id = 0; id < 24; ++id)
    {
      vst3host::ParameterDescription d;
      ASSERT_EQ(instance->parameterInfo(int32(id), d), kResultOk);
      // Something other than the default, on a step of a list.
      const double n = d.stepCount > 0 ? double(d.stepCount / 2 + 1) / d.stepCount : 0.37;
      ASSERT_EQ(instance->setParamNormalized(id, n), kResultOk);
      values.push_back(instance->paramNormalized(id));
    }
    ASSERT_EQ(instance->getState(state), kResultOk);
    std::vector<std::uint8_t> controllerState;
    ASSERT_EQ(instance->getControllerState(controllerState), kResultOk);
    EXPECT_TRUE(controllerState.empty()) << "the controller keeps no second copy";
  }
  module.reset(); // the library is unloaded
  std::string error;
  module = vst3host::Module::load(BundlePath(), error);
  ASSERT_TRUE(module) << error;

  auto restored = Create(host);
  ASSERT_TRUE(restored);
  ASSERT_EQ(restored->setState(state), kResultOk);
  ASSERT_EQ(restored->setComponentState(state), kResultOk);
  for (ParamID id = 0; id < 24; ++id) EXPECT_NEAR(restored->paramNormalized(id), values[id], 1e-6) << id;
  std::vector<std::uint8_t> again;
  ASSERT_EQ(restored->getState(again), kResultOk);
  EXPECT_EQ(again, state);
}

TEST_F(Vst3State, AStateThatIsNotTheRidersChangesNothing)
{
  auto instance = Create(host);
  ASSERT_TRUE(instance);
  ASSERT_EQ(instance->setParamNormalized(8, 0.8), kResultOk);
  std::vector<std::uint8_t> mine;
  ASSERT_EQ(instance->getState(mine), kResultOk);

  // Another plug-in's bytes, and a well-formed chunk whose text belongs to another plug-in.
  const std::vector<std::uint8_t> foreign{'V', 'C', '2', '!', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(instance->setState(foreign), kResultFalse);
  std::string text(mine.begin() + 32, mine.end());
  text.replace(text.find("<PluginName>Ferrolun2<"), 22,
               "<PluginName>Levellers<"); // same length: the header stays whole
  std::vector<std::uint8_t> other(mine.begin(), mine.begin() + 32);
  other.insert(other.end(), text.begin(), text.end());
  EXPECT_EQ(instance->setState(other), kResultFalse) << "a whole chunk whose text is refused";
  // Controller data of any kind is not the state.
  EXPECT_EQ(instance->setControllerState(foreign), kResultOk);

  std::vector<std::uint8_t> after;
  ASSERT_EQ(instance->getState(after), kResultOk);
  EXPECT_EQ(after, mine);
}

TEST_F(Vst3State, TheDefaultPresetInTheFormatFolderIsAppliedAtCreation)
{
  const fs::path folder = fs::path(std::getenv("XDG_DATA_HOME")) / "Ferrolun2" / "VST3";
  fs::create_directories(folder);
  const fs::path preset = folder / "default.kvp";
  {
    // A default preset as "Save as default" writes it, with the output gain at -6 dB.
    std::ofstream out(preset);
    out << "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n<PluginVendor>Korvel</PluginVendor>\n"
           "<PluginName>Ferrolun2</PluginName>\n<PluginVersion>v2.0.19</PluginVersion>\n"
           "<Preset name=\"Init\"><Parameter>\n<Param name=\"Output Gain dB\" val=\"-6.000000\" />\n"
           "<Param name=\"Power Off/On\" val=\"0\" />\n</Parameter></Preset>\n</PresetXMLTree>\n";
  }
  Vst3Session session(*module, host);
  fs::remove(preset);
  vst3host::Instance& instance = session.instance();
  EXPECT_NEAR(session.Plain(9, instance.paramNormalized(9)), -6.0, 1e-9);
  EXPECT_EQ(instance.paramNormalized(3), 0.0);
  // The engine runs with it: power off rides nothing, and the output is 6 dB down.
  session.Start(48000.0, 512, false);
  const Signal in = Sine(2, 48000, 0.25, 440.0, 48000.0);
  const Signal out = session.Run(in, {}, 512);
  EXPECT_NEAR(PeakDb(out[0], 40000, 48000) - PeakDb(in[0], 40000, 48000), -6.0, 0.01);
}

} // namespace
} // namespace ferrolun2::test
