# The plug-in is compiled once per format, against that format's layer of the framework: the
# definition FERROLUN2_<FORMAT> selects the plug-in class's base (src/plugin/format_base.h).
# src/plugin defines, for each format, ferrolun2_plugin_interface_<format> (what code that includes the
# plug-in class is compiled against) and ferrolun2_plugin_<format> (the plug-in library).
set(FERROLUN2_FORMATS vst3 vst2 aax)

# ferrolun2_plugin_part(NAME SOURCE...): code of another subsystem's folder that includes the plug-in
# class, as one object library per format, NAME_<format>, which ferrolun2_plugin_<format> carries.
function(ferrolun2_plugin_part name)
  foreach(format IN LISTS FERROLUN2_FORMATS)
    add_library(${name}_${format} OBJECT ${ARGN})
    target_link_libraries(${name}_${format} PRIVATE ferrolun2_plugin_interface_${format} ferrolun2_code_options)
  endforeach()
endfunction()

# ferrolun2_deliverable_link_options(TARGET EXPORTS): how every deliverable links. It exports only what
# the version script EXPORTS names; its own calls bind to its own definitions (-Bsymbolic-functions),
# so that a host, or another library loaded before it, that defines a function of the same name does
# not take them over; and once loaded it stays loaded (src/vst2/CMakeLists.txt says why).
function(ferrolun2_deliverable_link_options target exports)
  target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,-z,nodelete -Wl,-Bsymbolic-functions
                      -Wl,--version-script=${exports})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${exports})
endfunction()
