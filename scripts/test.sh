#!/usr/bin/env bash
# Builds everything and runs every test: the Release build with the Ardour tests, then the unit,
# plug-in and integration tests again in an AddressSanitizer+UndefinedBehaviorSanitizer build and in
# a ThreadSanitizer build. Used by CI (.ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --tests

build=${FERROLUN2_BUILD_DIR:-build}
jobs=$(nproc)

configure() { # DIR ARGS...
  local dir=$1
  shift
  cmake -S . -B "$dir" -DFERROLUN2_BUILD_TESTS=ON "$@" >/dev/null
}

configure "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"

# The sanitizer builds run everything but the tests labelled ardour (Ardour cannot load an
# instrumented plug-in; cmake/TestHelpers.cmake lists the labels). Every finding is fatal.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
for sanitizer in ASAN TSAN; do
  dir=${build}-$(tr '[:upper:]' '[:lower:]' <<<"$sanitizer")
  configure "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROLUN2_$sanitizer=ON
  cmake --build "$dir" -j"$jobs"
  echo "== $sanitizer build"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" -LE ardour
done

# Fuzzing: the XML walk against TinyXML, the state reader, the VST3 and VST2 state entries and the
# preset-file loader, a minute each (scripts/fuzz.sh). A finding fails the run.
bash scripts/fuzz.sh 60
