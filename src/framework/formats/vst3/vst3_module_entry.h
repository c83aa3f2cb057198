#pragma once

#define FERROLUN2_EXPORT extern "C" __attribute__((visibility("default")))

namespace iplug
{

/**
 * The Linux library entry and exit a VST3 host calls right after loading and right before
 * unloading (the library's exported ModuleEntry and ModuleExit forward here). A host may enter more
 * than once; the library's own start-up runs at the first entry and its end at the last exit.
 */
bool EnterVst3Module(void* sharedLibraryHandle, bool (*initDll)());
bool ExitVst3Module(bool (*exitDll)());

/** The handle of the loaded library, kept by the module entry; null before it. */
void* Vst3LibraryHandle();

} // namespace iplug
