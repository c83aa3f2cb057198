#pragma once

namespace iplug
{

/**
 * The dynamic loader's handle of the loaded library that holds `address`, the handle a host got from
 * dlopen; null when no loaded library holds it. Takes no lasting reference on the library.
 */
void* LoadedLibraryHandle(const void* address);

} // namespace iplug
