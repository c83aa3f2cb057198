// The host object a library's entry points receive: its assertion and trace services, and the
// collection a registration describes into.
#pragma once

#include "framework/formats/aax/aax_host.h"

#include <mutex>
#include <string>
#include <vector>

namespace aaxhost
{

class Host final : public AAX_IHost
{
public:
  // `collection` (may be null: the host then offers none) must outlive every registration.
  explicit Host(AAX_ICollection* collection = nullptr) : collection_(collection) {}
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  void setCollection(AAX_ICollection* collection) { collection_ = collection; }

  AAX_ICollection* GetCollection() override { return collection_; }
  void HandleAssertFailure(const char* check) override;
  void Trace(const char* text) override;

  std::vector<std::string> assertFailures() const;
  std::vector<std::string> traces() const;

private:
  AAX_ICollection* collection_;
  mutable std::mutex mutex_;
  std::vector<std::string> assertFailures_;
  std::vector<std::string> traces_;
};

} // namespace aaxhost
