/*
 * Serves a VST3 host the factory information and a table of classes. Each class is registered with
 * 8-bit texts, which are widened once into the UTF-16 record, so every info query copies a stored
 * record. createInstance finds a class by identifier, makes an object through its create function
 * and context, and hands back the requested interface. The reference count never deletes the
 * factory, and its last release clears the library-wide host context that setHostContext set.
 */
#include "framework/formats/vst3/vst3_factory.h"

#include "framework/formats/vst3/vst3_library_context.h"

#include <cstring>

using namespace Steinberg;

namespace iplug
{

namespace
{

// Zeroes all n units, then widens each byte to one UTF-16 unit with values 0 to 255 unchanged; at
// most n - 1 are copied, so the last unit stays zero.
void WidenField(char16* dst, const char8* src, size_t n)
{
  std::memset(dst, 0, n * sizeof(char16));
  for (size_t i = 0; i < n - 1 && src[i]; ++i)
    dst[i] = static_cast<char16>(static_cast<unsigned char>(src[i]));
}

} // namespace

Vst3PluginFactory::Vst3PluginFactory(const PFactoryInfo& info) : mInfo(info) {}

bool Vst3PluginFactory::RegisterClass(const PClassInfo2& info, Vst3CreateFunction create, void* context)
{
  // The table grows a few entries at a time.
  if (mClasses.size() == mClasses.capacity()) mClasses.reserve(mClasses.capacity() + kGrowBy);
  // If the table is still full after asking for more room, the entry is not added and the caller
  // gets false.
  if (mClasses.size() == mClasses.capacity()) return false;
  ClassEntry entry{};
  entry.info8 = info;
  // The identifier, cardinality, category, flags and subcategories are the same in both forms;
  // only the name, vendor and version texts need widening.
  std::memcpy(entry.info16.cid, info.cid, sizeof(TUID));
  entry.info16.cardinality = info.cardinality;
  std::memcpy(entry.info16.category, info.category, sizeof info.category);
  WidenField(entry.info16.name, info.name, PClassInfo::kNameSize);
  entry.info16.classFlags = info.classFlags;
  std::memcpy(entry.info16.subCategories, info.subCategories, sizeof info.subCategories);
  WidenField(entry.info16.vendor, info.vendor, PClassInfoW::kVendorSize);
  WidenField(entry.info16.version, info.version, PClassInfoW::kVersionSize);
  WidenField(entry.info16.sdkVersion, info.sdkVersion, PClassInfoW::kVersionSize);
  entry.create = create;
  entry.context = context;
  entry.isUnicode = false;
  mClasses.push_back(entry);
  return true;
}

const Vst3PluginFactory::ClassEntry* Vst3PluginFactory::Entry(int32 index) const
{
  // An index out of range, negative ones included, gives null, which the getters turn into
  // kInvalidArgument.
  return index >= 0 && index < static_cast<int32>(mClasses.size()) ? &mClasses[size_t(index)] : nullptr;
}

tresult PLUGIN_API Vst3PluginFactory::queryInterface(const TUID queried, void** obj)
{
  if (!obj) return kInvalidArgument;
  if (FUnknownPrivate::iidEqual(queried, FUnknown::iid) ||
      FUnknownPrivate::iidEqual(queried, IPluginFactory::iid) ||
      FUnknownPrivate::iidEqual(queried, IPluginFactory2::iid) ||
      FUnknownPrivate::iidEqual(queried, IPluginFactory3::iid))
  {
    addRef();
    *obj = static_cast<IPluginFactory3*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32 PLUGIN_API Vst3PluginFactory::addRef()
{
  return ++mRefCount;
}

// The library owns the factory until it is unloaded; the count only tells hosts how many hold it.
uint32 PLUGIN_API Vst3PluginFactory::release()
{
  uint32 count = mRefCount.load();
  // Decrements by compare-and-swap so a count already at zero stays zero instead of wrapping
  // around.
  while (count > 0 && !mRefCount.compare_exchange_weak(count, count - 1))
  {
  }
  // The last host reference gone: so is the host's context, which may not outlive the host.
  if (count == 1) SetVst3LibraryContext(nullptr);
  return count > 0 ? count - 1 : 0;
}

tresult PLUGIN_API Vst3PluginFactory::getFactoryInfo(PFactoryInfo* info)
{
  if (!info) return kInvalidArgument;
  *info = mInfo;
  return kResultOk;
}

int32 PLUGIN_API Vst3PluginFactory::countClasses()
{
  return static_cast<int32>(mClasses.size());
}

tresult PLUGIN_API Vst3PluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
  const ClassEntry* entry = Entry(index);
  if (!info || !entry) return kInvalidArgument;
  // PClassInfo is the older, smaller record, so only its four fields are copied from the stored
  // 8-bit entry.
  std::memcpy(info->cid, entry->info8.cid, sizeof(TUID));
  info->cardinality = entry->info8.cardinality;
  std::memcpy(info->category, entry->info8.category, sizeof info->category);
  std::memcpy(info->name, entry->info8.name, sizeof info->name);
  return kResultOk;
}

tresult PLUGIN_API Vst3PluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
  const ClassEntry* entry = Entry(index);
  if (!info || !entry) return kInvalidArgument;
  *info = entry->info8;
  return kResultOk;
}

tresult PLUGIN_API Vst3PluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
  const ClassEntry* entry = Entry(index);
  if (!info || !entry) return kInvalidArgument;
  *info = entry->info16;
  return kResultOk;
}

tresult PLUGIN_API Vst3PluginFactory::createInstance(FIDString cid, FIDString queried, void** obj)
{
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (!cid || !queried) return kInvalidArgument;
  for (const ClassEntry& entry : mClasses)
  {
    if (!FUnknownPrivate::iidEqual(entry.info8.cid, cid)) continue;
    // The first entry with a matching identifier decides, and a null create function counts as a
    // failed creation.
    FUnknown* instance = entry.create ? entry.create(entry.context) : nullptr;
    if (!instance) return kOutOfMemory;
    const tresult result = instance->queryInterface(queried, obj);
    // Drops the reference the object was created with, leaving the caller's reference from
    // queryInterface, if any, as its owner.
    instance->release();
    return result == kResultOk ? kResultOk : kNoInterface;
  }
  return kNoInterface;
}

tresult PLUGIN_API Vst3PluginFactory::setHostContext(FUnknown* context)
{
  // Kept for the instances: a run loop offered here serves those whose own context has none.
  SetVst3LibraryContext(context);
  return kResultOk;
}

} // namespace iplug
