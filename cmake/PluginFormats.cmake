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
