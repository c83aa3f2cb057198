# The VST3 SDK sources that Debian ships with JUCE (package juce-modules-source-data).
# Only the interface definitions are compiled; the effect base, the factory and the
# module entry are our own (src/framework/formats/vst3).
set(VST3_SDK_DIR /usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK
    CACHE PATH "Root of the VST3 SDK sources")
if(NOT EXISTS ${VST3_SDK_DIR}/pluginterfaces/base/funknown.h)
  message(FATAL_ERROR "VST3 SDK not found in ${VST3_SDK_DIR}: run scripts/install-deps.sh")
endif()

add_library(vst3_sdk STATIC
  ${VST3_SDK_DIR}/pluginterfaces/base/funknown.cpp
  ${VST3_SDK_DIR}/pluginterfaces/base/coreiids.cpp
  ${VST3_SDK_DIR}/public.sdk/source/vst/vstinitiids.cpp
  ${VST3_SDK_DIR}/public.sdk/source/common/memorystream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../src/framework/formats/vst3/sdk/extra_iids.cpp)
# Host extensions Debian ships beside the SDK (the gain-reduction query).
target_include_directories(vst3_sdk SYSTEM PUBLIC ${VST3_SDK_DIR} ${VST3_SDK_DIR}/../pslextensions)
target_compile_definitions(vst3_sdk PUBLIC $<IF:$<CONFIG:Debug>,DEVELOPMENT=1,RELEASE=1>)
target_compile_options(vst3_sdk PRIVATE -w)
