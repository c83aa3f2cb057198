/*
 * Records what a library describes through the AAX collection, effect descriptor and processing
 * descriptor interfaces, and can be configured to refuse calls. Every interface call first goes
 * through Collection::answer, which logs the call's name and returns the configured failure or
 * AAX_SUCCESS; a failed call records nothing. Each descriptor is owned by the object that made it.
 * AddEffect and AddProcessingDescriptor accept only pointers found among those, and they copy the
 * descriptor's description as it stands then, so later additions to that descriptor do not reach
 * what was already added.
 */
#include "aaxhost/collection.h"

#include <algorithm>

namespace aaxhost
{

// Collects the properties and nodes of one processing description, routing each call through its
// owner's answer so the call log and faults cover it too.
class Collection::ProcessingDescriptor final : public AAX_IProcessingDescriptor
{
public:
  explicit ProcessingDescriptor(Collection& owner) : owner_(owner) {}

  AAX_Result AddProperty(AAX_EProperty property, std::int32_t value) override
  {
    const AAX_Result result = owner_.answer("AddProperty");
    // Duplicates are kept in order; ProcessingDescription::property later reports a property given
    // twice as absent.
    if (result == AAX_SUCCESS) description_.properties.emplace_back(property, value);
    return result;
  }

  AAX_Result AddNode(AAX_ENode node, const char* name, std::uint32_t value) override
  {
    const AAX_Result result = owner_.answer("AddNode");
    // A null name is kept as an empty string rather than read.
    if (result == AAX_SUCCESS) description_.nodes.push_back(Node{node, name ? name : "", value});
    return result;
  }

  const ProcessingDescription& description() const { return description_; }

private:
  Collection& owner_;
  ProcessingDescription description_;
};

// Collects one effect's names, categories, creation functions and the processing descriptions
// added to it, and owns every processing descriptor it made.
class Collection::EffectDescriptor final : public AAX_IEffectDescriptor
{
public:
  explicit EffectDescriptor(Collection& owner) : owner_(owner) {}

  AAX_Result AddName(const char* name) override
  {
    const AAX_Result result = owner_.answer("AddName");
    if (result == AAX_SUCCESS) description_.names.emplace_back(name ? name : "");
    return result;
  }

  AAX_Result AddCategory(std::uint32_t category) override
  {
    const AAX_Result result = owner_.answer("AddCategory");
    if (result == AAX_SUCCESS) description_.categories.push_back(category);
    return result;
  }

  AAX_Result AddProcPtr(AAX_Proc proc, AAX_EProcPtrID kind) override
  {
    const AAX_Result result = owner_.answer("AddProcPtr");
    if (result == AAX_SUCCESS) description_.creationFunctions.push_back(CreationFunction{proc, kind});
    return result;
  }

  AAX_IProcessingDescriptor* NewProcessingDescriptor() override
  {
    // Only noProcessingDescriptor can make this return null; the result of answer is not used, so
    // an entry in failingCalls for this name changes nothing here.
    owner_.answer("NewProcessingDescriptor");
    if (owner_.faults_.noProcessingDescriptor) return nullptr;
    processing_.push_back(std::make_unique<ProcessingDescriptor>(owner_));
    return processing_.back().get();
  }

  AAX_Result AddProcessingDescriptor(AAX_IProcessingDescriptor* processing) override
  {
    const AAX_Result result = owner_.answer("AddProcessingDescriptor");
    // A failed call checks nothing and adds nothing.
    if (result != AAX_SUCCESS) return result;
    // Only a description this descriptor made is taken.
    const auto it = std::find_if(processing_.begin(), processing_.end(),
                                 [processing](const auto& p) { return p.get() == processing; });
    // A null pointer, or one made by another effect descriptor, is not found here.
    if (it == processing_.end()) return AAX_ERROR_NULL_OBJECT;
    description_.processing.push_back((*it)->description());
    return AAX_SUCCESS;
  }

  const EffectDescription& description() const { return description_; }

private:
  Collection& owner_;
  EffectDescription description_;
  // unique_ptr keeps each processing descriptor at a fixed address as the vector grows, so
  // pointers handed to the library stay valid while this descriptor lives.
  std::vector<std::unique_ptr<ProcessingDescriptor>> processing_;
};

Collection::Collection(CollectionFaults faults) : faults_(std::move(faults)) {}

Collection::~Collection() = default;

AAX_Result Collection::answer(const char* call)
{
  // The call is logged before its fault is looked up, so calls() also lists the calls that failed.
  calls_.emplace_back(call);
  const auto it = faults_.failingCalls.find(call);
  // Lookup is by exact name; for example, failingCalls {"AddName": AAX_ERROR_NULL_OBJECT} makes
  // every AddName on every descriptor return that result and record no name.
  return it == faults_.failingCalls.end() ? AAX_SUCCESS : it->second;
}

// Linear search by address; null or a descriptor this collection did not make gives null.
Collection::EffectDescriptor* Collection::findDescriptor(const AAX_IEffectDescriptor* descriptor) const
{
  const auto it = std::find_if(descriptors_.begin(), descriptors_.end(),
                               [descriptor](const auto& d) { return d.get() == descriptor; });
  return it == descriptors_.end() ? nullptr : it->get();
}

AAX_IEffectDescriptor* Collection::NewDescriptor()
{
  answer("NewDescriptor");
  // With noDescriptor the call is still logged, but no descriptor is made and descriptorsMade
  // stays unchanged.
  if (faults_.noDescriptor) return nullptr;
  descriptors_.push_back(std::make_unique<EffectDescriptor>(*this));
  return descriptors_.back().get();
}

AAX_Result Collection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor)
{
  const AAX_Result result = answer("AddEffect");
  if (result != AAX_SUCCESS) return result;
  const EffectDescriptor* own = findDescriptor(descriptor);
  // A foreign or null descriptor and a null ID both give AAX_ERROR_NULL_OBJECT and add no effect.
  if (!own || !effectID) return AAX_ERROR_NULL_OBJECT;
  description_.effects.push_back(Effect{effectID, own->description()});
  return AAX_SUCCESS;
}

AAX_Result Collection::AddPackageName(const char* name)
{
  const AAX_Result result = answer("AddPackageName");
  if (result == AAX_SUCCESS) description_.packageNames.emplace_back(name ? name : "");
  return result;
}

AAX_Result Collection::SetManufacturerName(const char* name)
{
  const AAX_Result result = answer("SetManufacturerName");
  // A second call replaces the name; a null name sets an empty string rather than leaving it
  // unset.
  if (result == AAX_SUCCESS) description_.manufacturerName = name ? name : "";
  return result;
}

AAX_Result Collection::SetPackageVersion(std::uint32_t version)
{
  const AAX_Result result = answer("SetPackageVersion");
  if (result == AAX_SUCCESS) description_.packageVersion = version;
  return result;
}

AAX_IPluginDefinition* Collection::GetPluginDefinition()
{
  answer("GetPluginDefinition");
  // The collection is itself the plug-in definition, so the library gets back this same object.
  return faults_.noDefinition ? nullptr : this;
}

} // namespace aaxhost
