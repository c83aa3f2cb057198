#pragma once

namespace iplug
{

/** The framework's handle of the plug-in library, set when the host loads it. */
inline void* gHINSTANCE = nullptr;

} // namespace iplug
