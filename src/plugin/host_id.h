#pragma once

#include "framework/core/istring.h"

/**
 * Host identification: the host number of a host's name (0 when no known pattern occurs in it), and
 * the name shown for a host number ("Unknown" outside 1..61).
 */
int IdentifyHost(const char* name);
void HostDisplayName(int host, iplug::IString& text);
