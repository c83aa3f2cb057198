#!/usr/bin/env bash
# Builds everything and runs every test. Used by CI (.ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${FERROLUN2_BUILD_DIR:-build}
jobs=$(nproc)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$jobs"

# The thread stress test and the AAX objects made from two threads again, in a ThreadSanitizer
# build of the libraries and the hosts.
tsan=${build}-tsan
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROLUN2_TSAN=ON >/dev/null
cmake --build "$tsan" -j"$jobs" --target Ferrolun2-vst3 vst3_stress_tests Ferrolun2-aax aax_effect_tests
tsan_status=0
TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$tsan/tests/integration/vst3_stress_tests" --gtest_brief=1 ||
  tsan_status=$?
if ((tsan_status == 0)); then
  TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$tsan/tests/aax/aax_effect_tests" --gtest_brief=1 \
    --gtest_filter='AaxCreation.*' || tsan_status=$?
fi

ctest --test-dir "$build" --output-on-failure -j"$jobs"
if ((tsan_status != 0)); then
  echo "ThreadSanitizer stress test failed (exit $tsan_status)"
  exit "$tsan_status"
fi
