#pragma once

// The description interfaces: the host implements them and records what the library describes.
// Every object a host hands out here stays the host's; the library never frees one.

#include "framework/formats/aax/aax_effect.h"
#include "framework/formats/aax/aax_types.h"

#include <cstdint>

/** One processing description of an effect: its properties and the host nodes it needs. */
class AAX_IProcessingDescriptor
{
public:
  virtual AAX_Result AddProperty(AAX_EProperty property, std::int32_t value) = 0;
  /** A node of the host; what value means depends on the node (see AAX_ENode). */
  virtual AAX_Result AddNode(AAX_ENode node, const char* name, std::uint32_t value) = 0;

protected:
  ~AAX_IProcessingDescriptor() = default;
};

/** The description of one effect. */
class AAX_IEffectDescriptor
{
public:
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(std::uint32_t category) = 0;
  /** A creation function of the given kind. */
  virtual AAX_Result AddProcPtr(AAX_Proc proc, AAX_EProcPtrID kind) = 0;
  /** A fresh processing description; null when the host gives none. */
  virtual AAX_IProcessingDescriptor* NewProcessingDescriptor() = 0;
  /** Adds a description made by NewProcessingDescriptor, once filled. */
  virtual AAX_Result AddProcessingDescriptor(AAX_IProcessingDescriptor* processing) = 0;

protected:
  ~AAX_IEffectDescriptor() = default;
};

/** What the host keeps of a whole registration; opaque to the library. */
class AAX_IPluginDefinition
{
protected:
  ~AAX_IPluginDefinition() = default;
};

/** The host's collection of a library's effects. */
class AAX_ICollection
{
public:
  /** A fresh effect descriptor; null when the host gives none. */
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  /** major << 16 | minor << 8 | patch */
  virtual AAX_Result SetPackageVersion(std::uint32_t version) = 0;
  /** What the host keeps of the collection once it is complete; null when it has nothing. */
  virtual AAX_IPluginDefinition* GetPluginDefinition() = 0;

protected:
  ~AAX_ICollection() = default;
};
