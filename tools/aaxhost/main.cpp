// ferrolun2-aaxhost: loads an AAX plug-in library the way an AAX host does, prints the description
// it registers and makes effect objects through the description's creation functions.
#include "aaxhost/collection.h"
#include "aaxhost/host.h"
#include "aaxhost/module.h"
#include "aaxhost/print.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Printed to stdout for help and to stderr for bad arguments.
constexpr const char* kUsage = "usage: ferrolun2-aaxhost <library.so> [--objects N]\n"
                               "Registers the library, prints its description and makes N effect objects\n"
                               "(default 2) through the creation function of each effect.\n";

// Registers and exercises one library; returns 0 only when registration succeeded and every
// requested effect parameters object was made.
int run(const std::string& path, int nObjects)
{
  // Declared first, so it is destroyed after the host and the module that use it.
  aaxhost::Collection collection;
  aaxhost::Host host(&collection);
  std::string error;
  auto module = aaxhost::Module::load(path, host, error);
  if (!module)
  {
    std::cerr << "ferrolun2-aaxhost: " << error << '\n';
    return 1;
  }
  std::cout << "Library: " << path << "\n";
  // ACFStartup already succeeded inside Module::load, which otherwise would have returned null, so
  // success is printed without calling it again.
  std::cout << "ACFGetSDKVersion: " << module->sdkVersion()
            << "\nACFStartup: " << aaxhost::resultText(AAX_SUCCESS) << "\n";

  AAX_IPluginDefinition* definition = nullptr;
  const AAX_Result registered = module->registerPlugin(definition);
  std::cout << "ACFRegisterPlugin: " << aaxhost::resultText(registered) << "\n\n";
  // The collection, not the returned definition, holds what gets printed.
  aaxhost::printDescription(collection.description(), std::cout);
  std::cout << "\n";
  for (const auto& trace : host.traces()) std::cout << "Trace: " << trace << "\n";
  for (const auto& check : host.assertFailures()) std::cout << "Assertion failed: " << check << "\n";

  void* component = nullptr;
  std::cout << "ACFRegisterComponent(0): " << aaxhost::resultText(module->registerComponent(0, component))
            << (component ? "" : ", no component") << "\n";
  int status = registered == AAX_SUCCESS ? 0 : 1;
  for (const aaxhost::Effect& effect : collection.description().effects)
  {
    void* factory = nullptr;
    std::cout << "ACFGetClassFactory(\"" << effect.id
              << "\"): " << aaxhost::resultText(module->getClassFactory(effect.id.c_str(), factory))
              << (factory ? "" : ", no class factory") << "\n";

    std::cout << "Objects of \"" << effect.id << "\" through its creation functions:\n";
    // The objects live until the end of this iteration, so the canUnloadNow below runs while they
    // still exist.
    std::vector<std::unique_ptr<aaxhost::EffectObject>> objects;
    for (int i = 0; i < nObjects; ++i)
    {
      auto object = module->createEffectParameters(effect.description, error);
      if (!object)
      {
        std::cout << "  effect parameters " << i + 1 << ": " << error << "\n";
        status = 1;
        // A failed object sets the status to 1, but the remaining objects are still tried.
        continue;
      }
      std::cout << "  effect parameters " << i + 1 << ": made at " << static_cast<const void*>(object->get())
                << ", Initialize " << aaxhost::resultText((*object)->Initialize()) << "\n";
      objects.push_back(std::move(object));
    }
    auto gui = module->createEffectGUI(effect.description, error);
    // A missing GUI is reported but does not change the status.
    std::cout << "  effect GUI: " << (gui ? "made" : error) << "\n";
    std::cout << "ACFCanUnloadNow while they live: " << aaxhost::resultText(module->canUnloadNow()) << "\n";
  }
  // Every object is gone by now, since each was destroyed at the end of its own iteration.
  std::cout << "ACFCanUnloadNow after destroying them: " << aaxhost::resultText(module->canUnloadNow())
            << "\n";
  // Destroying the module calls ACFShutdown, so this has to come before the line that reports it.
  module.reset();
  std::cout << "ACFShutdown: done\n";
  return status;
}

} // namespace

int main(int argc, char** argv)
{
  // argv[0] is skipped, so args holds only the user's arguments.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "-h" || args[0] == "--help")
  {
    std::cout << kUsage;
    // No arguments is a usage error (2), while asking for help succeeds.
    return args.empty() ? 2 : 0;
  }
  int nObjects = 2;
  // stoi accepts leading digits, so for example "3x" gives 3.
  if (args.size() == 3 && args[1] == "--objects")
  {
    try
    {
      nObjects = std::stoi(args[2]);
    }
    catch (const std::exception&)
    {
      // A non-number becomes -1 so the range check below rejects it.
      nObjects = -1;
    }
  }
  // Counts from 0 to 64 are accepted; 0 registers and prints without making any objects.
  if ((args.size() != 1 && args.size() != 3) || nObjects < 0 || nObjects > 64)
  {
    std::cerr << kUsage;
    return 2;
  }
  return run(args[0], nObjects);
}
