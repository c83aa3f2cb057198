#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for SECONDS (default 60): from
# the seeds of tests/fuzz/corpus and the large ones tests/fuzz/large_seeds.py writes, with the
# dictionary tests/fuzz/xml.dict, on inputs up to the cap of what the target reads (the state cap for
# the state entries, the preset file cap for files and the XML walk). A finding fails the run and
# leaves its input in the work folder named before the run.
#   scripts/fuzz.sh [SECONDS [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(xml_prescan_fuzz state_reader_fuzz vst3_state_fuzz vst2_chunk_fuzz preset_file_fuzz)
fi

fuzz=${FERROLUN2_BUILD_DIR:-build}-fuzz
CC=clang CXX=clang++ cmake -S . -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROLUN2_FUZZ=ON \
  -DFERROLUN2_BUILD_TESTS=OFF >/dev/null
cmake --build "$fuzz" -j"$(nproc)" --target "${targets[@]}"
fuzzers=$(cd "$fuzz/tests/fuzz" && pwd)
source=$(pwd)/tests/fuzz

for target in "${targets[@]}"; do
  case $target in
  state_reader_fuzz | vst3_state_fuzz | vst2_chunk_fuzz) kind=state max_len=$((1024 * 1024 + 64)) ;;
  *) kind=preset max_len=$((4 * 1024 * 1024 + 64)) ;;
  esac
  work=$(mktemp -d)
  mkdir -p "$work/corpus" "$work/home"
  cp "$source/corpus/$kind"/* "$work/corpus/"
  python3 "$source/large_seeds.py" "$work/corpus" "$kind"
  echo "== fuzzing $target for $seconds s in $work"
  (cd "$work" && XDG_DATA_HOME="$work/home" "$fuzzers/$target" -max_total_time="$seconds" -max_len="$max_len" \
    -dict="$source/xml.dict" -print_final_stats=1 corpus 2>&1 | tail -n 12)
  rm -rf "$work"
done
