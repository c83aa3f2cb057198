# Helpers of the test folders (tests/*/CMakeLists.txt). Test labels: ardour (runs a headless Ardour,
# which cannot load an instrumented plug-in), xvfb (runs on a private Xvfb server).
include(GoogleTest)

# ferrolun2_loads(TARGET FORMAT...): TARGET loads the built deliverable of each FORMAT (vst3, vst2,
# aax), which is built first; its path is compiled in as FERROLUN2_VST3_BUNDLE_PATH,
# FERROLUN2_VST2_LIBRARY_PATH or FERROLUN2_AAX_LIBRARY_PATH.
function(ferrolun2_loads target)
  foreach(format IN LISTS ARGN)
    if(format STREQUAL "vst3")
      target_compile_definitions(${target} PRIVATE FERROLUN2_VST3_BUNDLE_PATH="${FERROLUN2_VST3_BUNDLE}")
    elseif(format STREQUAL "vst2")
      target_compile_definitions(${target} PRIVATE FERROLUN2_VST2_LIBRARY_PATH="${FERROLUN2_VST2_LIBRARY}")
    elseif(format STREQUAL "aax")
      target_compile_definitions(${target} PRIVATE FERROLUN2_AAX_LIBRARY_PATH="${FERROLUN2_AAX_LIBRARY}")
    else()
      message(FATAL_ERROR "ferrolun2_loads: no deliverable of format '${format}'")
    endif()
    add_dependencies(${target} Ferrolun2-${format})
  endforeach()
endfunction()

# ferrolun2_add_gtest(NAME SOURCES file... [LIBRARIES lib...] [LOADS format...]): a GoogleTest
# executable, each of whose tests ctest runs by its name.
function(ferrolun2_add_gtest name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;LOADS")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCES)
    message(FATAL_ERROR "ferrolun2_add_gtest(${name}): SOURCES missing or unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
  ferrolun2_loads(${name} ${arg_LOADS})
  # Listing the tests runs the executable: in the sanitizer builds, that takes more than the default 5 s.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
endfunction()

# ferrolun2_add_xvfb_test(NAME name COMMAND command...): a test whose command runs on a private Xvfb
# server (tests/support/with_xvfb.sh), labelled xvfb.
function(ferrolun2_add_xvfb_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "COMMAND")
  add_test(NAME ${arg_NAME} COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/with_xvfb.sh ${arg_COMMAND})
  set_tests_properties(${arg_NAME} PROPERTIES LABELS xvfb)
endfunction()
