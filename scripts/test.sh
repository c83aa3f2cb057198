#!/usr/bin/env bash
# Builds everything and runs every test. Used by CI (.ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${FERROLUN2_BUILD_DIR:-build}
jobs=$(nproc)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$jobs"

# The thread stress test again, in a ThreadSanitizer build of the bundle and the host.
tsan=${build}-tsan
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROLUN2_TSAN=ON >/dev/null
cmake --build "$tsan" -j"$jobs" --target Ferrolun2-vst3 vst3_stress_tests
tsan_status=0
TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$tsan/tests/integration/vst3_stress_tests" --gtest_brief=1 ||
  tsan_status=$?

ctest --test-dir "$build" --output-on-failure -j"$jobs"
if ((tsan_status != 0)); then
  echo "ThreadSanitizer stress test failed (exit $tsan_status)"
  exit "$tsan_status"
fi
