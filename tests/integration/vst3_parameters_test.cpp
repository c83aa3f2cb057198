// The parameters as a VST3 host sees them, and the checks a VST3 validator makes of them.
#include "vst3_fixture.h"

#include "ipslgainreduction.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <cmath>
#include <set>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace ferrolun2::test
{
namespace
{

// Each test gets an instance made on a host context named "Cubase", together with the descriptions
// of its 24 parameters, read once in SetUp.
class Vst3Parameters : public Vst3Fixture
{
protected:
  void SetUp() override
  {
    Vst3Fixture::SetUp();
    // Returns early, as in the protocol fixture, because a fatal failure in the base SetUp leaves
    // no module to create from.
    if (HasFatalFailure()) return;
    instance = Create(host);
    ASSERT_TRUE(instance);
    params = instance->parameters();
    ASSERT_EQ(params.size(), 24u);
  }

  // Display text the plug-in gives for a normalised value. A failing call is recorded without
  // stopping the test, and an empty string is returned so the caller's comparison fails visibly.
  std::string Text(ParamID id, double normalized)
  {
    std::string text;
    EXPECT_EQ(instance->paramStringByValue(id, normalized, text), kResultOk);
    return text;
  }

  vst3host::HostContext host{"Cubase"};
  std::unique_ptr<vst3host::Instance> instance;
  std::vector<vst3host::ParameterDescription> params;
};

// Each id equals its index, title and short title are the same string, and all parameters but 0, 1
// and 23 can be automated.
TEST_F(Vst3Parameters, AreListedInIndexOrderWithTheirNamesUnitsAndFlags)
{
  const char* names[] = {"GUI Scale",
                         "Toggle Tooltips",
                         "Out:Gain",
                         "Power Off/On",
                         "Link A/R Off/On",
                         "Attack ms",
                         "Release ms",
                         "Auto Release Off/On",
                         "Target Level dB",
                         "Output Gain dB",
                         "VUMeter Mode",
                         "Noise Level dB",
                         "Link Min/Max Off/On",
                         "Min Gain dB",
                         "Max Gain dB",
                         "Idle Gain dB",
                         "PreDelay Off/On",
                         "PreFilter Mode",
                         "LowCut Hz",
                         "HighCut Hz",
                         "Filter Focus Off/On",
                         "Gain Automation Mode",
                         "Side Chain Mode",
                         "Online Update Check"};
  for (size_t i = 0; i < params.size(); ++i)
  {
    EXPECT_EQ(params[i].id, i);
    EXPECT_EQ(params[i].title, names[i]);
    EXPECT_EQ(params[i].shortTitle, names[i]);
    // GUI Scale, Toggle Tooltips and Online Update Check are the only parameters that cannot be
    // automated.
    const bool automatable = i != 0 && i != 1 && i != 23;
    EXPECT_EQ((params[i].flags & ParameterInfo::kCanAutomate) != 0, automatable) << names[i];
  }
  EXPECT_EQ(params[2].units, "dB");
  // These six spell their unit in lower case, unlike parameter 2; the test pins the exact strings.
  for (const size_t i : {8u, 9u, 11u, 13u, 14u, 15u}) EXPECT_EQ(params[i].units, "db") << names[i];
  EXPECT_EQ(params[5].units, "ms");
  EXPECT_EQ(params[18].units, "Hz");
  EXPECT_EQ(params[3].units, "");
}

// List parameters show entry names, and continuous ones a fixed number of decimals per parameter:
// one for Target Level, two for Out:Gain and GUI Scale, none for Attack.
TEST_F(Vst3Parameters, ListsShowTheirEntriesAndContinuousValuesTheirDecimals)
{
  EXPECT_EQ(Text(17, 5.0 / 9.0), "Vocal");
  EXPECT_EQ(Text(17, 1.0), "Unused3");
  EXPECT_EQ(Text(21, 0.5), "Write");
  EXPECT_EQ(Text(22, 1.0), "Fix");
  EXPECT_EQ(Text(10, 0.0), "In");
  EXPECT_EQ(Text(3, 1.0), "On");
  EXPECT_EQ(Text(8, 0.5), "-18.0");
  EXPECT_EQ(Text(2, 0.5), "0.00");
  EXPECT_EQ(Text(5, 0.0), "1");
  EXPECT_EQ(Text(0, 0.2), "1.00");
}

// For every parameter at five normalised values, the displayed text is parsed back bare, with a
// space and its unit, and with the unit run on directly.
TEST_F(Vst3Parameters, TextsParseBackWithOrWithoutTheirUnit)
{
  for (const auto& p : params)
  {
    for (const double n : {0.0, 0.13, 0.5, 0.77, 1.0})
    {
      const std::string text = Text(p.id, n);
      const double expected = instance->normalizedToPlain(p.id, n);
      std::vector<std::string> typings{text};
      if (!p.units.empty()) typings.insert(typings.end(), {text + " " + p.units, text + p.units});
      for (const std::string& typed : typings)
      {
        // Each char is widened to one UTF-16 unit, which is only right for ASCII text. The pushed
        // 0 ends the string, because getParamValueByString takes a null-terminated TChar string.
        std::u16string units(typed.begin(), typed.end());
        units.push_back(0);
        ParamValue parsed = -1.0;
        ASSERT_EQ(instance->controller()->getParamValueByString(p.id, reinterpret_cast<TChar*>(units.data()),
                                                                parsed),
                  kResultOk)
            << p.title << " '" << typed << "'";
        // The text is rounded to the parameter's decimals: it reads back as that rounded value.
        EXPECT_EQ(Text(p.id, parsed), text) << p.title << " '" << typed << "'";
        // The tolerance grows with magnitude: for an expected -18 dB it is 0.051 × 19 = 0.969,
        // well above the 0.05 that rounding to one decimal can lose.
        EXPECT_NEAR(instance->normalizedToPlain(p.id, parsed), expected, 0.051 * (1.0 + std::fabs(expected)))
            << p.title;
      }
    }
  }
}

// Checks a validator makes: non-empty unique titles, defaults inside [0, 1] and matching the
// current value, list flags agreeing with step counts, and values set that read back.
TEST_F(Vst3Parameters, PassTheChecksOfAValidator)
{
  std::set<ParamID> ids;
  for (const auto& p : params)
  {
    EXPECT_FALSE(p.title.empty());
    EXPECT_TRUE(ids.insert(p.id).second) << "id " << p.id << " twice";
    EXPECT_GE(p.defaultNormalizedValue, 0.0);
    EXPECT_LE(p.defaultNormalizedValue, 1.0);
    EXPECT_EQ(instance->paramNormalized(p.id), p.defaultNormalizedValue) << p.title;
    const bool list = (p.flags & ParameterInfo::kIsList) != 0;
    // kIsList must be set exactly when stepCount is positive, so no stepped parameter is left
    // unmarked as a list.
    EXPECT_EQ(list, p.stepCount > 0) << p.title;
    if (list)
    {
      // One step per entry after the first, each with a text of its own.
      std::set<std::string> texts;
      // Step s of a list sits at s / stepCount, so stepCount + 1 normalised values cover every
      // entry once.
      for (int32 s = 0; s <= p.stepCount; ++s) texts.insert(Text(p.id, double(s) / p.stepCount));
      EXPECT_EQ(texts.size(), size_t(p.stepCount) + 1) << p.title;
    }
    // A value set in its normalised form reads back the same.
    for (int32 s = 0; s <= 10; ++s)
    {
      // For lists, s wraps modulo stepCount + 1 so every value lands on a step: with stepCount 2,
      // s from 0 to 10 gives 0, 0.5, 1, 0, and so on. Continuous parameters go from 0 to 1 in
      // tenths.
      const double n = list ? double(s % (p.stepCount + 1)) / p.stepCount : s / 10.0;
      ASSERT_EQ(instance->setParamNormalized(p.id, n), kResultOk);
      EXPECT_NEAR(instance->paramNormalized(p.id), n, 1e-12) << p.title << " at " << n;
    }
  }
  // Id 24 is one past the last parameter, so the call must fail.
  EXPECT_NE(instance->setParamNormalized(24, 0.5), kResultOk);
}

// Five units, each with an id equal to its index. Unit 0 has no parent and each other unit sits
// directly below the root; parameters point into these groups by unit id.
TEST_F(Vst3Parameters, GroupsAreUnitsBelowTheRoot)
{
  FUnknownPtr<IUnitInfo> units(instance->controller());
  ASSERT_TRUE(units);
  ASSERT_EQ(units->getUnitCount(), 5);
  std::vector<std::string> names;
  for (int32 i = 0; i < units->getUnitCount(); ++i)
  {
    UnitInfo info{};
    ASSERT_EQ(units->getUnitInfo(i, info), kResultOk);
    EXPECT_EQ(info.id, i);
    EXPECT_EQ(info.parentUnitId, i == 0 ? kNoParentUnitId : kRootUnitId);
    // Converts the fixed-size UTF-16 name field into a std::string for comparison.
    names.push_back(vst3host::fromFixed(info.name));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Root", "GUI", "Automation", "Processing", "SideChain"}));
  EXPECT_EQ(params[0].unitId, 1);  // GUI
  EXPECT_EQ(params[2].unitId, 2);  // Automation
  EXPECT_EQ(params[21].unitId, 2); // Automation
  EXPECT_EQ(params[8].unitId, 3);  // Processing
  EXPECT_EQ(params[10].unitId, 1); // the meter mode belongs to the GUI
  EXPECT_EQ(params[22].unitId, 4); // SideChain
}

// The controller answers a query for the PreSonus gain-reduction interface and reports 0 dB.
TEST_F(Vst3Parameters, AHostAskingForAGainReductionIsToldNone)
{
  FUnknownPtr<Presonus::IGainReductionInfo> info(instance->controller());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->getGainReductionValueInDb(), 0.0);
}

} // namespace
} // namespace ferrolun2::test
