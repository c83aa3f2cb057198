// The host's description collection: records what a library describes, and can be told to refuse.
#pragma once

#include "aaxhost/description.h"

#include "framework/formats/aax/aax_description.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace aaxhost
{

// How the collection misbehaves, for tests of what a library does then.
struct CollectionFaults
{
  bool noDescriptor = false;           // NewDescriptor gives null
  bool noProcessingDescriptor = false; // NewProcessingDescriptor gives null
  bool noDefinition = false;           // GetPluginDefinition gives null
  // Calls that fail (by name: "AddName", "AddProperty", "AddEffect", ...) with the result given;
  // a failed call records nothing.
  std::map<std::string, AAX_Result> failingCalls;
};

class Collection final : public AAX_ICollection, public AAX_IPluginDefinition
{
public:
  explicit Collection(CollectionFaults faults = {});
  ~Collection();
  Collection(const Collection&) = delete;
  Collection& operator=(const Collection&) = delete;

  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result SetPackageVersion(std::uint32_t version) override;
  AAX_IPluginDefinition* GetPluginDefinition() override;

  const PluginDescription& description() const { return description_; }
  // Every call the library made on the collection and its descriptors, by name, in order.
  const std::vector<std::string>& calls() const { return calls_; }
  int descriptorsMade() const { return static_cast<int>(descriptors_.size()); }

private:
  class EffectDescriptor;
  class ProcessingDescriptor;

  // Logs a call; its result is the configured failure or AAX_SUCCESS.
  AAX_Result answer(const char* call);
  EffectDescriptor* findDescriptor(const AAX_IEffectDescriptor* descriptor) const;

  CollectionFaults faults_;
  PluginDescription description_;
  std::vector<std::string> calls_;
  std::vector<std::unique_ptr<EffectDescriptor>> descriptors_;
};

} // namespace aaxhost
