// The built deliverables in a process whose locale writes numbers with a decimal comma, as GTK and Qt
// hosts switch to the user's locale: states and preset files keep their numbers with a point, and a
// decimal comma that such a host wrote before is read as the number it meant.
#include "deliverables_fixture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace ferrolun2::test
{
namespace
{
namespace fs = std::filesystem;

/** A preset text that sets "Attack ms" and "Target Level dB" to the values as written. */
std::string PresetText(const std::string& attack, const std::string& target)
{
  return "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\"><PluginVendor>Korvel</PluginVendor>"
         "<PluginName>Ferrolun2</PluginName><PluginVersion>v2.0.19</PluginVersion><Preset name=\"Mine\">"
         "<Parameter><Param name=\"Attack ms\" val=\"" +
         attack + "\" /><Param name=\"Target Level dB\" val=\"" + target +
         "\" /></Parameter></Preset></PresetXMLTree>\n";
}

/** Whether a state's text holds the two values exactly as the plug-in writes 12.5 and -7.25. */
bool HoldsValuesWithAPoint(const Bytes& state)
{
  const std::string text(state.begin(), state.end());
  return text.find("<Param name=\"Attack ms\" val=\"12.500000\" />") != std::string::npos &&
         text.find("<Param name=\"Target Level dB\" val=\"-7.250000\" />") != std::string::npos;
}

struct Written
{
  const char* name;
  const char* attack;
  const char* target;
};

void PrintTo(const Written& w, std::ostream* os)
{
  *os << w.name;
}

class GermanLocale : public Deliverables, public ::testing::WithParamInterface<Written>
{
protected:
  // As a host does at its start: the locale of the environment, here German, built into the build
  // folder.
  static void SetUpTestSuite()
  {
    setenv("LOCPATH", FERROLUN2_TEST_LOCALES, 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    std::setlocale(LC_ALL, "");
  }
  static void TearDownTestSuite() { std::setlocale(LC_ALL, "C"); }

  void SetUp() override
  {
    // Without the locale in force the test would show nothing.
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 12.5);
    ASSERT_STREQ(printed, "12,5") << "the German locale is not in force: " << FERROLUN2_TEST_LOCALES;
    Deliverables::SetUp();
  }
};

TEST_P(GermanLocale, AStateIsReadAsMeantAndWrittenWithAPoint)
{
  const Bytes state = AsState(PresetText(GetParam().attack, GetParam().target));
  auto instance = Vst3Instance();
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->setState(state), Steinberg::kResultOk);
  EXPECT_TRUE(HoldsValuesWithAPoint(StateOf(*instance)));

  auto effect = Vst2Effect();
  ASSERT_TRUE(effect);
  for (const bool program : {true, false})
  {
    EXPECT_TRUE(effect->setChunk(state, program)) << "program: " << program;
    EXPECT_TRUE(HoldsValuesWithAPoint(effect->getChunk(program))) << "program: " << program;
  }
}

TEST_P(GermanLocale, ADefaultPresetIsReadAsMeant)
{
  const std::string text = PresetText(GetParam().attack, GetParam().target);
  for (const char* format : {"VST3", "VST2"})
  {
    fs::create_directories(DataFolder() / format);
    std::ofstream(DataFolder() / format / "default.kvp", std::ios::binary) << text;
  }
  auto instance = Vst3Instance();
  ASSERT_TRUE(instance);
  EXPECT_TRUE(HoldsValuesWithAPoint(StateOf(*instance)));
  auto effect = Vst2Effect();
  ASSERT_TRUE(effect);
  EXPECT_TRUE(HoldsValuesWithAPoint(effect->getChunk()));
}

INSTANTIATE_TEST_SUITE_P(Values, GermanLocale,
                         ::testing::Values(Written{"WithAPoint", "12.500000", "-7.250000"},
                                           Written{"WithADecimalComma", "12,500000", "-7,250000"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ferrolun2::test
