/*
 * Stores the assertion failures and trace texts the library reports, guarded by one mutex so they
 * can arrive from any thread; the getters return copies taken under that lock.
 */
#include "aaxhost/host.h"

namespace aaxhost
{

void Host::HandleAssertFailure(const char* check)
{
  const std::lock_guard lock(mutex_);
  assertFailures_.emplace_back(check ? check : "");
}

void Host::Trace(const char* text)
{
  const std::lock_guard lock(mutex_);
  traces_.emplace_back(text ? text : "");
}

std::vector<std::string> Host::assertFailures() const
{
  const std::lock_guard lock(mutex_);
  return assertFailures_;
}

std::vector<std::string> Host::traces() const
{
  const std::lock_guard lock(mutex_);
  return traces_;
}

} // namespace aaxhost
