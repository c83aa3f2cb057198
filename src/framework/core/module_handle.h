#pragma once

namespace iplug
{

/** The framework's handle of the plug-in library, set when the host loads it. */
inline void* gHINSTANCE = nullptr;

/**
 * The dynamic loader's handle of the loaded library that holds `address`, the handle a host got from
 * dlopen; null when no loaded library holds it. Takes no lasting reference on the library.
 */
void* LoadedLibraryHandle(const void* address);

} // namespace iplug
