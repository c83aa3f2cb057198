// The library entry of the VST2 and the AAX library: it runs when the host loads the library.
#include "framework/core/module_handle.h"

namespace
{

/** Keeps the library's handle for the framework, before any host call. */
__attribute__((constructor)) void LibraryEntry()
{
  static const char sAnchor = 0;
  iplug::gHINSTANCE = iplug::LoadedLibraryHandle(&sAnchor);
}

} // namespace
