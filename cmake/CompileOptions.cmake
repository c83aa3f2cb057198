# Compile options of the project's own code. Third-party sources (the VST3 SDK) keep options of their own.

# Warnings as errors: for every target of ours, tests and tools included.
add_library(ferrolun2_warnings INTERFACE)
target_compile_options(ferrolun2_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                    -Wno-sign-conversion -Werror)

# The code the deliverables are built from (src/, but the engine: src/dsp/CMakeLists.txt says why):
# the warnings, and no exceptions. Linked PRIVATE, so that tests and tools, which may use exceptions,
# do not inherit it.
add_library(ferrolun2_code_options INTERFACE)
target_compile_options(ferrolun2_code_options INTERFACE -fno-exceptions)
target_link_libraries(ferrolun2_code_options INTERFACE ferrolun2_warnings)

# Sanitizer and fuzzing builds instrument everything, third-party sources included.
if(FERROLUN2_TSAN)
  add_compile_options(-fsanitize=thread -g -O1)
  add_link_options(-fsanitize=thread)
endif()
if(FERROLUN2_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -g -O1)
  add_link_options(-fsanitize=address,undefined)
endif()
if(FERROLUN2_ASAN)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1)
  add_link_options(-fsanitize=address,undefined)
endif()
