#pragma once

// The host's services as the library reaches them: the host that started the library up.

#include "framework/formats/aax/aax_host.h"

namespace iplug
{

/** Set by the library's start-up, cleared (null) by its shut-down. */
void SetAaxHost(AAX_IHost* host);
AAX_IHost* GetAaxHost();

} // namespace iplug

/** Reports a failed check to the host's assertion service; nothing without a host. */
void AAX_HostAssertFailure(const char* check);
/** One line to the host's trace service; nothing without a host. */
void AAX_HostTrace(const char* text);
