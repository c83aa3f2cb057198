#pragma once

// The built AAX library loaded and registered through the project's AAX host.

#include "aaxhost/collection.h"
#include "aaxhost/host.h"
#include "aaxhost/module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace ferrolun2::test
{

inline const char* AaxLibraryPath()
{
  return FERROLUN2_AAX_LIBRARY_PATH;
}

constexpr std::uint32_t Code(const char (&c)[5])
{
  return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16 |
         std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
}

/** Loads the library into a host (with its collection unless told otherwise) and registers it. */
struct Registration
{
  explicit Registration(aaxhost::CollectionFaults faults = {}, bool offerCollection = true)
      : collection(std::move(faults)), host(offerCollection ? &collection : nullptr)
  {
    std::string error;
    module = aaxhost::Module::load(AaxLibraryPath(), host, error);
    if (!module)
    {
      ADD_FAILURE() << error;
      return;
    }
    result = module->registerPlugin(definition);
  }

  const aaxhost::PluginDescription& description() const { return collection.description(); }

  aaxhost::Collection collection;
  aaxhost::Host host;
  std::unique_ptr<aaxhost::Module> module; // shut down before the host goes
  AAX_IPluginDefinition* definition = nullptr;
  AAX_Result result = AAX_SUCCESS;
};

} // namespace ferrolun2::test
