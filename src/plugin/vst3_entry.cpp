// What the VST3 library exports: the factory with its one class, and the library entry.
#include "plugin/ferrolun2.h"

#include "framework/core/module_handle.h"
#include "framework/formats/vst3/vst3_factory.h"
#include "framework/formats/vst3/vst3_module_entry.h"
#include "framework/formats/vst3/vst3_strings.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <memory>
#include <new>

using namespace Steinberg;

namespace
{

// Holds the library's one factory as a function-local static; GetPluginFactory creates it on first
// use.
std::unique_ptr<iplug::Vst3PluginFactory>& Factory()
{
  static std::unique_ptr<iplug::Vst3PluginFactory> gPluginFactory;
  return gPluginFactory;
}

const PFactoryInfo& FactoryInfo()
{
  // Built once, on the first call, and marked as carrying Unicode strings.
  static const PFactoryInfo info = []
  {
    PFactoryInfo i{};
    iplug::vst3::CopyToChars(i.vendor, PFactoryInfo::kNameSize, ferrolun2::kMfrName);
    iplug::vst3::CopyToChars(i.url, PFactoryInfo::kURLSize, ferrolun2::kVendorURL);
    iplug::vst3::CopyToChars(i.email, PFactoryInfo::kEmailSize, ferrolun2::kVendorEmail);
    i.flags = PFactoryInfo::kUnicode;
    return i;
  }();
  return info;
}

FUnknown* CreateVst3Instance(void* /*context*/)
{
  Ferrolun2* plugin = nullptr;
  {
    // Instances are created one at a time under the shared creation mutex.
    const iplug::IMutexLock lock(CreationMutex());
    plugin = new (std::nothrow) Ferrolun2(iplug::InstanceInfo{});
  }
  // A failed allocation returns null to the host; the cast picks the IAudioProcessor base, so the
  // FUnknown pointer handed back is that base's.
  return plugin ? static_cast<Vst::IAudioProcessor*>(plugin) : nullptr;
}

} // namespace

const PClassInfo2& FillClassInfo(const TUID classId)
{
  // Built only on the first call; later calls return the same info whatever id they pass, and
  // RegisterPluginClass always passes its one static id.
  static const PClassInfo2 info = [&]
  {
    PClassInfo2 i{};
    std::copy_n(classId, sizeof(TUID), i.cid);
    // The host may create any number of instances of the class.
    i.cardinality = PClassInfo::kManyInstances;
    iplug::vst3::CopyToChars(i.category, PClassInfo::kCategorySize, ferrolun2::kVst3Category);
    iplug::vst3::CopyToChars(i.name, PClassInfo::kNameSize, ferrolun2::kPluginName);
    i.classFlags = Vst::kSimpleModeSupported;
    iplug::vst3::CopyToChars(i.subCategories, PClassInfo2::kSubCategoriesSize, ferrolun2::kVst3SubCategories);
    iplug::vst3::CopyToChars(i.vendor, PClassInfo2::kVendorSize, "");
    iplug::vst3::CopyToChars(i.version, PClassInfo2::kVersionSize, ferrolun2::kVersionText);
    iplug::vst3::CopyToChars(i.sdkVersion, PClassInfo2::kVersionSize, ferrolun2::kVst3SdkVersion);
    return i;
  }();
  return info;
}

bool RegisterPluginClass()
{
  static const TUID classId = INLINE_UID(ferrolun2::kVst3ClassIdWord1, ferrolun2::kVst3ClassIdWord2,
                                         ferrolun2::kMfrID, ferrolun2::kUniqueID);
  return Factory()->RegisterClass(FillClassInfo(classId), &CreateVst3Instance, nullptr);
}

FERROLUN2_EXPORT IPluginFactory* PLUGIN_API GetPluginFactory()
{
  auto& factory = Factory();
  // Later calls add a reference before returning the existing factory; the first call returns the
  // new one without an extra addRef.
  if (factory)
  {
    factory->addRef();
    return factory.get();
  }
  factory.reset(new (std::nothrow) iplug::Vst3PluginFactory(FactoryInfo()));
  // When the factory cannot be allocated, no class is registered and the host gets null.
  if (!factory) return nullptr;
  RegisterPluginClass();
  return factory.get();
}

FERROLUN2_EXPORT bool InitDll()
{
  // Stores the library's handle in gHINSTANCE for the framework.
  iplug::gHINSTANCE = iplug::Vst3LibraryHandle();
  return true;
}

FERROLUN2_EXPORT bool ExitDll()
{
  return true;
}

// The Linux entry points a VST3 host calls right after loading and right before unloading.
FERROLUN2_EXPORT bool ModuleEntry(void* sharedLibraryHandle)
{
  return iplug::EnterVst3Module(sharedLibraryHandle, &InitDll);
}

FERROLUN2_EXPORT bool ModuleExit()
{
  return iplug::ExitVst3Module(&ExitDll);
}
