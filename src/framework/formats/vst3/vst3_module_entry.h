#pragma once

#define FERROLUN2_EXPORT extern "C" __attribute__((visibility("default")))

namespace iplug
{

/** The handle of the loaded library, kept by the module entry; null before ModuleEntry. */
void* Vst3LibraryHandle();

} // namespace iplug

// Defined by the plug-in: start and end of the library's life in the host.
extern "C" bool InitDll();
extern "C" bool ExitDll();
