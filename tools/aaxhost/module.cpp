/*
 * Drives a loaded library's ACF entry points. load asks for the SDK version and then calls
 * ACFStartup, the destructor calls ACFShutdown, and every call in between passes the same host.
 * Objects made through an effect's creation functions hold a share of the library, so it stays
 * loaded while they live.
 */
#include "aaxhost/module.h"

namespace aaxhost
{

std::unique_ptr<Module> Module::load(const std::filesystem::path& path, Host& host, std::string& error)
{
  auto library = Library::open(path, error);
  // error has already been set by Library::open.
  if (!library) return nullptr;
  std::uint64_t version = 0;
  // The version is asked for first, so a library whose version call fails never has ACFStartup
  // called.
  if (const AAX_Result result = library->acf().getSDKVersion(&version); result != AAX_SUCCESS)
  {
    error = "ACFGetSDKVersion failed: " + std::to_string(result);
    return nullptr;
  }
  if (const AAX_Result result = library->acf().startup(&host); result != AAX_SUCCESS)
  {
    error = "ACFStartup failed: " + std::to_string(result);
    // On a startup failure the library is released without ACFShutdown, because no Module exists
    // to call it.
    return nullptr;
  }
  return std::make_unique<Module>(std::move(library), host, version);
}

Module::Module(std::shared_ptr<Library> library, Host& host, std::uint64_t sdkVersion)
    : library_(std::move(library)), host_(host), sdkVersion_(sdkVersion)
{
}

Module::~Module()
{
  // Pairs with the ACFStartup in load and passes the same host.
  library_->acf().shutdown(&host_);
}

AAX_Result Module::registerPlugin(AAX_IPluginDefinition*& definition)
{
  // The out-parameter is cleared first, so a library that returns without writing leaves null
  // rather than a stale value.
  definition = nullptr;
  return library_->acf().registerPlugin(&host_, &definition);
}

AAX_Result Module::registerComponent(std::uint32_t index, void*& component)
{
  component = nullptr;
  return library_->acf().registerComponent(&host_, index, &component);
}

AAX_Result Module::getClassFactory(const char* classID, void*& factory)
{
  factory = nullptr;
  return library_->acf().getClassFactory(&host_, classID, &factory);
}

AAX_Result Module::canUnloadNow()
{
  return library_->acf().canUnloadNow(&host_);
}

std::unique_ptr<EffectObject> Module::createEffectParameters(const EffectDescription& effect,
                                                             std::string& error) const
{
  const AAX_CreateEffectParametersProc create = effect.createEffectParameters();
  if (!create)
  {
    error = "the effect has no creation function of its effect parameters";
    return nullptr;
  }
  // Called with no arguments; the object is handed over with a share of the library so the library
  // stays loaded while the object lives.
  AAX_CEffectParameters* object = create();
  if (!object)
  {
    error = "the creation function made no object";
    return nullptr;
  }
  return std::make_unique<EffectObject>(object, library_);
}

std::unique_ptr<GuiObject> Module::createEffectGUI(const EffectDescription& effect, std::string& error) const
{
  const AAX_CreateEffectGUIProc create = effect.createEffectGUI();
  if (!create)
  {
    error = "the effect has no creation function of its GUI";
    return nullptr;
  }
  AAX_CEffectGUI* object = create();
  if (!object)
  {
    error = "the GUI creation function made no object";
    return nullptr;
  }
  return std::make_unique<GuiObject>(object, library_);
}

} // namespace aaxhost
