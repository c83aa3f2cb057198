#pragma once

// The seven entry points an AAX host looks up in a plug-in library, and their order of use:
// ACFGetSDKVersion, ACFStartup, ACFRegisterPlugin, ACFRegisterComponent, ACFGetClassFactory,
// ACFCanUnloadNow before unloading, ACFShutdown last.

#include "framework/formats/aax/aax_host.h"

#include <cstdint>

/** The version of these interfaces that ACFGetSDKVersion reports. */
inline constexpr std::uint64_t kAAXInterfaceVersion = 1;

/** What ACFCanUnloadNow answers while objects the library made are still alive. */
inline constexpr AAX_Result ACF_RESULT_IN_USE = 1;

using ACFStartupProc = AAX_Result (*)(AAX_IHost* host);
using ACFShutdownProc = AAX_Result (*)(AAX_IHost* host);
using ACFRegisterPluginProc = AAX_Result (*)(AAX_IHost* host, AAX_IPluginDefinition** definition);
using ACFRegisterComponentProc = AAX_Result (*)(AAX_IHost* host, std::uint32_t index, void** component);
using ACFGetClassFactoryProc = AAX_Result (*)(AAX_IHost* host, const char* classID, void** factory);
using ACFCanUnloadNowProc = AAX_Result (*)(AAX_IHost* host);
using ACFGetSDKVersionProc = AAX_Result (*)(std::uint64_t* version);
