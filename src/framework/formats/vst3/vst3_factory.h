#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>
#include <vector>

namespace iplug
{

/** Makes one object of a class; returns it with one reference, or null. */
using Vst3CreateFunction = Steinberg::FUnknown* (*)(void* context);

/** The plug-in factory a VST3 host asks for: factory information and a table of classes. */
class Vst3PluginFactory : public Steinberg::IPluginFactory3
{
public:
  explicit Vst3PluginFactory(const Steinberg::PFactoryInfo& info);
  virtual ~Vst3PluginFactory() = default;
  Vst3PluginFactory(const Vst3PluginFactory&) = delete;
  Vst3PluginFactory& operator=(const Vst3PluginFactory&) = delete;

  /** Enters a class given with 8-bit texts; false when the table cannot grow. */
  bool RegisterClass(const Steinberg::PClassInfo2& info, Vst3CreateFunction create, void* context);

  // FUnknown
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override;
  Steinberg::uint32 PLUGIN_API release() override;

  // IPluginFactory, IPluginFactory2, IPluginFactory3
  Steinberg::tresult PLUGIN_API getFactoryInfo(Steinberg::PFactoryInfo* info) override;
  Steinberg::int32 PLUGIN_API countClasses() override;
  Steinberg::tresult PLUGIN_API getClassInfo(Steinberg::int32 index, Steinberg::PClassInfo* info) override;
  Steinberg::tresult PLUGIN_API createInstance(Steinberg::FIDString cid, Steinberg::FIDString queried,
                                               void** obj) override;
  Steinberg::tresult PLUGIN_API getClassInfo2(Steinberg::int32 index, Steinberg::PClassInfo2* info) override;
  Steinberg::tresult PLUGIN_API getClassInfoUnicode(Steinberg::int32 index,
                                                    Steinberg::PClassInfoW* info) override;
  Steinberg::tresult PLUGIN_API setHostContext(Steinberg::FUnknown* context) override;

private:
  struct ClassEntry
  {
    Steinberg::PClassInfo2 info8;
    Steinberg::PClassInfoW info16;
    Vst3CreateFunction create;
    void* context;
    bool isUnicode; // false: the class was given with 8-bit texts
  };

  const ClassEntry* Entry(Steinberg::int32 index) const;

  static constexpr size_t kGrowBy = 10;
  Steinberg::PFactoryInfo mInfo;
  std::vector<ClassEntry> mClasses;
  std::atomic<Steinberg::uint32> mRefCount{1};
};

} // namespace iplug
