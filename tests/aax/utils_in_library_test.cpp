// The utility modules that the other tests of this executable call are those of the built AAX library.
#include "aax/utils/channel_buffers.h"
#include "aax/utils/processor_list.h"
#include "aax/utils/spectral.h"
#include "aax/utils/window_functions.h"
#include "aax/utils/xml_tree.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace
{

// For each utility module one function address is taken and dladdr is asked which loaded object
// holds it; every module must resolve to the library at FERROLUN2_AAX_LIBRARY_PATH.
TEST(AaxUtilities, AreCalledInTheBuiltLibrary)
{
  const struct
  {
    const char* name;
    const void* function;
  } modules[] = {
      {"channel buffers", reinterpret_cast<const void*>(&ChannelBuffers::Allocate)},
      {"processor list", reinterpret_cast<const void*>(&ProcessorList::DeleteItem)},
      {"spectral", reinterpret_cast<const void*>(&ComplexFFT)},
      {"window functions", reinterpret_cast<const void*>(&MakeWindow)},
      {"XML tree", reinterpret_cast<const void*>(&XmlTree::Parse)},
  };
  for (const auto& module : modules)
  {
    Dl_info info{};
    // dladdr returns zero when the address lies in no loaded object; the module name is streamed
    // so that a failure says which module it was.
    ASSERT_NE(dladdr(module.function, &info), 0) << module.name;
    ASSERT_NE(info.dli_fname, nullptr) << module.name;
    // std::filesystem::equivalent compares the files themselves, so a symlink or a differently
    // spelt path to the same library still matches.
    EXPECT_TRUE(std::filesystem::equivalent(info.dli_fname, FERROLUN2_AAX_LIBRARY_PATH))
        << module.name << " is in " << info.dli_fname;
  }
}

} // namespace
