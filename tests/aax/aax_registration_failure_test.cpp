// What the library does when the host's collection refuses part of the description.
#include "aax_registration.h"
#include "collection_faults.h"

#include <algorithm>
#include <ostream>

namespace ferrolun2::test
{
namespace
{

constexpr const char* kCheck = "err == AAX_SUCCESS";

TEST(AaxRegistrationFailure, NoDescriptorGivesNullObjectAndDescribesNothing)
{
  Registration reg(NoDescriptor());
  EXPECT_EQ(reg.result, AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(reg.collection.calls(), std::vector<std::string>{"NewDescriptor"});
  EXPECT_TRUE(reg.description().effects.empty());
  EXPECT_TRUE(reg.description().packageNames.empty());
  EXPECT_FALSE(reg.description().manufacturerName);
  EXPECT_FALSE(reg.description().packageVersion);
  EXPECT_EQ(reg.definition, nullptr);
  EXPECT_TRUE(reg.host.assertFailures().empty());
}

struct FailureCase
{
  const char* name;
  std::map<std::string, AAX_Result> failingCalls;
  AAX_Result expected;
  bool effectAdded;
  int assertReports;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
  *os << c.name;
}

class AaxFailingStep : public ::testing::TestWithParam<FailureCase>
{
};

// A failing step does not stop the description: the results are ORed, the effect is left out and
// every later configuration reports the check again; maker and version are set all the same.
TEST_P(AaxFailingStep, CombinesTheResultsAndStillSetsMakerAndVersion)
{
  const FailureCase& c = GetParam();
  Registration reg(FailingCalls(c.failingCalls));
  EXPECT_EQ(reg.result, c.expected);
  EXPECT_EQ(reg.description().effects.size(), c.effectAdded ? 1u : 0u);
  EXPECT_EQ(reg.description().manufacturerName, "Korvel");
  EXPECT_EQ(reg.description().packageVersion, 0x00020013u);
  const auto reports = reg.host.assertFailures();
  EXPECT_EQ(int(reports.size()), c.assertReports);
  EXPECT_TRUE(std::all_of(reports.begin(), reports.end(), [](const std::string& r) { return r == kCheck; }));
  EXPECT_EQ(reg.definition != nullptr, c.expected == AAX_SUCCESS);
  EXPECT_TRUE(reg.host.traces().empty());
}

constexpr AAX_Result kA = -20001;
constexpr AAX_Result kB = -20100;

INSTANTIATE_TEST_SUITE_P(
    Steps, AaxFailingStep,
    ::testing::Values(
        // Before the configurations: both configurations and the final step report.
        FailureCase{"Name", {{"AddName", kA}}, kA, false, 3},
        FailureCase{"Category", {{"AddCategory", kA}}, kA, false, 3},
        // Inside the processing description of every configuration.
        FailureCase{"Property", {{"AddProperty", kA}}, kA, false, 3},
        FailureCase{"Node", {{"AddNode", kA}}, kA, false, 3},
        FailureCase{"ProcessingDescription", {{"AddProcessingDescriptor", kA}}, kA, false, 3},
        // After the configurations: only the final step reports.
        FailureCase{"CreationFunction", {{"AddProcPtr", kA}}, kA, false, 1},
        FailureCase{"AddEffect", {{"AddEffect", kA}}, kA, false, 1},
        // Two failures: their bitwise OR, which need not be a result code.
        FailureCase{"NameAndCreationFunction", {{"AddName", kA}, {"AddProcPtr", kB}}, kA | kB, false, 3},
        // Results that are not looked at.
        FailureCase{"PackageName", {{"AddPackageName", kA}}, AAX_SUCCESS, true, 0}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Their results are not looked at either.
TEST(AaxRegistrationFailure, RefusedMakerAndVersionLeaveTheRegistrationSuccessful)
{
  Registration reg(FailingCalls({{"SetManufacturerName", kA}, {"SetPackageVersion", kB}}));
  EXPECT_EQ(reg.result, AAX_SUCCESS);
  EXPECT_EQ(reg.description().effects.size(), 1u);
  EXPECT_FALSE(reg.description().manufacturerName);
  EXPECT_FALSE(reg.description().packageVersion);
  EXPECT_TRUE(reg.host.assertFailures().empty());
}

TEST(AaxRegistrationFailure, NoProcessingDescriptionFromTheHostFailsEachConfiguration)
{
  Registration reg(NoProcessingDescriptor());
  EXPECT_EQ(reg.result, AAX_ERROR_NULL_OBJECT);
  EXPECT_TRUE(reg.description().effects.empty());
  EXPECT_EQ(reg.host.assertFailures().size(), 3u);
  EXPECT_EQ(reg.description().packageVersion, 0x00020013u);
}

// Failures outside every step's result end the registration with the unknown-exception code and
// a trace naming the failure.
TEST(AaxRegistrationFailure, HostWithoutCollection)
{
  Registration reg({}, false);
  EXPECT_EQ(reg.result, AAX_ERROR_UNKNOWN_EXCEPTION);
  EXPECT_EQ(reg.definition, nullptr);
  EXPECT_TRUE(reg.collection.calls().empty());
  EXPECT_EQ(reg.host.traces(),
            std::vector<std::string>{
                "AAXRegisterPlugin exception caught: the host offers no description collection"});
}

TEST(AaxRegistrationFailure, CollectionWithoutDefinition)
{
  Registration reg(NoDefinition());
  EXPECT_EQ(reg.result, AAX_ERROR_UNKNOWN_EXCEPTION);
  EXPECT_EQ(reg.definition, nullptr);
  EXPECT_EQ(reg.description().effects.size(), 1u);
  EXPECT_EQ(reg.host.traces(),
            std::vector<std::string>{
                "AAXRegisterPlugin exception caught: the collection gives no plug-in definition"});
  EXPECT_TRUE(reg.host.assertFailures().empty());
}

TEST(AaxRegistrationFailure, NoPlaceForTheDefinition)
{
  aaxhost::Collection collection;
  aaxhost::Host host(&collection);
  std::string error;
  const auto module = aaxhost::Module::load(AaxLibraryPath(), host, error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->library()->acf().registerPlugin(&host, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_TRUE(collection.calls().empty());
}

} // namespace
} // namespace ferrolun2::test
