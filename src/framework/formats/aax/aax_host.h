#pragma once

// What a host hands the library's ACF entry points: its services and its description collection.

#include "framework/formats/aax/aax_description.h"

class AAX_IHost
{
public:
  /** The collection a registration describes the library's effects into; null when there is none. */
  virtual AAX_ICollection* GetCollection() = 0;
  /** The assertion service: a check of the library failed (check is the checked expression). */
  virtual void HandleAssertFailure(const char* check) = 0;
  /** The trace service: one line of diagnostic text. */
  virtual void Trace(const char* text) = 0;

protected:
  ~AAX_IHost() = default;
};
