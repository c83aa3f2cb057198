// A host built with -rdynamic (this executable) that defines a function of its own under the name of
// one of the AAX library's utility functions, KaiserWindow. The library, loaded as a host loads it,
// keeps calling its own.
#include "aax/utils/window_functions.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// The host's own KaiserWindow, exported to every library the process loads.
double* KaiserWindow(double* output, int n, double /*beta*/, int /*normalise*/)
{
  std::fill(output, output + n, 42.0);
  return output;
}

namespace
{

using MakeWindowFunction = std::unique_ptr<double[]> (*)(int, int, int);
using KaiserWindowFunction = double* (*)(double*, int, double, int);

struct KaiserCase
{
  const char* label;
  int type;
  double beta;
  int normalise;
};

void PrintTo(const KaiserCase& c, std::ostream* os)
{
  *os << c.label;
}

class InterposingHost : public ::testing::TestWithParam<KaiserCase>
{
};

TEST_P(InterposingHost, TheLibrarysWindowsComeFromItsOwnKaiserWindow)
{
  const KaiserCase& c = GetParam();
  ASSERT_EQ(dlsym(RTLD_DEFAULT, "_Z12KaiserWindowPdidi"), reinterpret_cast<void*>(&KaiserWindow))
      << "the host does not export its KaiserWindow: nothing is interposed";
  void* library = dlopen(FERROLUN2_AAX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto makeWindow = reinterpret_cast<MakeWindowFunction>(dlsym(library, "_Z10MakeWindowiii"));
  const auto ownKaiser = reinterpret_cast<KaiserWindowFunction>(dlsym(library, "_Z12KaiserWindowPdidi"));
  ASSERT_NE(makeWindow, nullptr);
  ASSERT_NE(ownKaiser, nullptr);
  ASSERT_NE(reinterpret_cast<void*>(ownKaiser), reinterpret_cast<void*>(&KaiserWindow));

  constexpr int n = 9;
  const auto window = makeWindow(n, c.type, c.normalise);
  ASSERT_NE(window, nullptr);
  double expected[n] = {};
  ownKaiser(expected, n, c.beta, c.normalise);
  for (int i = 0; i < n; ++i)
  {
    EXPECT_NE(window[i], 42.0) << "value " << i << " came from the host's KaiserWindow";
    EXPECT_DOUBLE_EQ(window[i], expected[i]) << "value " << i;
  }
  // The library stays loaded (nodelete): closing only drops this reference.
  dlclose(library);
}

INSTANTIATE_TEST_SUITE_P(Windows, InterposingHost,
                         ::testing::Values(KaiserCase{"Kaiser4", kWindowKaiser4, 4.0, 0},
                                           KaiserCase{"Kaiser8Normalised", kWindowKaiser8, 8.0, 1}),
                         [](const ::testing::TestParamInfo<KaiserCase>& param)
                         { return std::string(param.param.label); });

} // namespace
