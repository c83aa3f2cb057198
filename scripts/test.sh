#!/usr/bin/env bash
# Builds everything and runs every test. Used by CI (.ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${FERROLUN2_BUILD_DIR:-build}
jobs=$(nproc)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$jobs"

# The tests with threads again, in a ThreadSanitizer build of the deliverables and the hosts.
tsan=${build}-tsan
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROLUN2_TSAN=ON >/dev/null
cmake --build "$tsan" -j"$jobs" --target Ferrolun2-vst3 vst3_stress_tests Ferrolun2-vst2 vst2_layer_tests \
  vst2_integration_tests
tsan_status=0
for test in integration/vst3_stress_tests vst2/vst2_layer_tests vst2/vst2_integration_tests; do
  TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$tsan/tests/$test" --gtest_brief=1 || tsan_status=$?
done

ctest --test-dir "$build" --output-on-failure -j"$jobs"
if ((tsan_status != 0)); then
  echo "ThreadSanitizer stress test failed (exit $tsan_status)"
  exit "$tsan_status"
fi
