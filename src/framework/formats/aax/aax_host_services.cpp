/*
 * Keeps the host that started the library in one atomic pointer, which the assertion and trace
 * forwarders read; while it is null they do nothing.
 */
#include "framework/formats/aax/aax_host_services.h"

#include <atomic>

namespace iplug
{

namespace
{

std::atomic<AAX_IHost*>& Host()
{
  static std::atomic<AAX_IHost*> sHost{nullptr};
  return sHost;
}

} // namespace

void SetAaxHost(AAX_IHost* host)
{
  Host().store(host);
}

AAX_IHost* GetAaxHost()
{
  return Host().load();
}

} // namespace iplug

void AAX_HostAssertFailure(const char* check)
{
  // A null check text reaches the host as an empty string.
  if (AAX_IHost* host = iplug::GetAaxHost()) host->HandleAssertFailure(check ? check : "");
}

void AAX_HostTrace(const char* text)
{
  if (AAX_IHost* host = iplug::GetAaxHost()) host->Trace(text ? text : "");
}
