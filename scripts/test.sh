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

# The sanitizer builds run everything but the Ardour sessions (Ardour cannot load an instrumented
# plug-in). Every finding is fatal.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
for sanitizer in ASAN TSAN; do
  dir=${build}-$(tr '[:upper:]' '[:lower:]' <<<"$sanitizer")
  configure "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROLUN2_$sanitizer=ON
  cmake --build "$dir" -j"$jobs"
  echo "== $sanitizer build"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" -E '^Ardour'
done

# Fuzzing: the state reader and the preset-file loader, a minute each, from seeds of real chunks and
# preset files (tests/fuzz/corpus). A finding fails the run and leaves its input in the work folder.
fuzz=${build}-fuzz
CC=clang CXX=clang++ cmake -S . -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROLUN2_FUZZ=ON \
  -DFERROLUN2_BUILD_TESTS=OFF >/dev/null
cmake --build "$fuzz" -j"$jobs" --target state_reader_fuzz preset_file_fuzz
fuzzers=$(cd "$fuzz/tests/fuzz" && pwd)
for pair in state_reader_fuzz:state preset_file_fuzz:preset; do
  target=${pair%%:*}
  work=$(mktemp -d)
  mkdir -p "$work/corpus" "$work/home"
  cp tests/fuzz/corpus/"${pair##*:}"/* "$work/corpus/"
  echo "== fuzzing $target for 60 s"
  (cd "$work" && XDG_DATA_HOME="$work/home" "$fuzzers/$target" -max_total_time=60 \
    -print_final_stats=1 corpus 2>&1 | tail -n 12)
  rm -rf "$work"
done
