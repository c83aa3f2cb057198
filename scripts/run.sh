#!/usr/bin/env bash
# Builds the plug-in and the project's VST3 host, then runs the plug-in's main job:
#   scripts/run.sh [input.wav] [-o output.wav] [--param "NAME=VALUE"]... [--automate "NAME=FROM:TO"]
# Without an input, a built-in test signal with loud and quiet passages is ridden.
set -euo pipefail
cd "$(dirname "$0")/.."
here=$(pwd)

bash scripts/install-deps.sh >&2

build=${FERROLUN2_BUILD_DIR:-build-run}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFERROLUN2_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target Ferrolun2-vst3 ferrolun2-vst3host >/dev/null

cd "$OLDPWD"
exec "$here/$build/tools/vst3host/ferrolun2-vst3host" render "$here/$build/Ferrolun2.vst3" "$@"
