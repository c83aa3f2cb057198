#!/usr/bin/env bash
# A chunk saved by the VST2 build rides a file in the VST3 build exactly as it did in the VST2 build,
# and the state the VST3 build saves back loads in the VST2 build: the same bytes both ways. Both
# hosts take --param values as the plug-in shows them, and both builds ride the same with them.
#   cross_format_ride.sh VST2HOST VST2_LIBRARY VST3HOST VST3_BUNDLE
set -euo pipefail
vst2host=$1 library=$2 vst3host=$3 bundle=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data HOME=$work
cd "$work"

fail=0
same() { # WHAT A B
  if ! cmp -s "$2" "$3"; then
    echo "FAILED: $1 ($2 and $3 differ)"
    fail=1
  fi
}

# Settings far from the defaults that change the ride: target, gain range, attack and release.
settings=(--param-normalized "Target Level dB=0.25" --param-normalized "Min Gain dB=0.4"
  --param-normalized "Max Gain dB=0.75" --param-normalized "Attack ms=0.05"
  --param-normalized "Release ms=0.1" --param-normalized "Output Gain dB=0.45")
# The settings go in as normalised numbers and the chunk keeps them as text, so the rides to compare
# are the ones made from the chunk.
"$vst2host" render "$library" --channels 2 "${settings[@]}" --save-chunk vst2.chunk -o set.wav >set.log
"$vst2host" render "$library" --channels 2 -o default.wav >default.log
"$vst2host" render "$library" --channels 2 --load-chunk vst2.chunk -o vst2.wav >vst2.log
"$vst3host" render "$bundle" --channels 2 --state-in vst2.chunk --state-out vst3.state -o vst3.wav >vst3.log
"$vst2host" render "$library" --channels 2 --load-chunk vst3.state --save-chunk back.chunk -o back.wav >back.log

if cmp -s vst2.wav default.wav; then
  echo "FAILED: the chunk's settings do not change the ride, so the test shows nothing"
  fail=1
fi
same "the VST3 build rides with the VST2 chunk as the VST2 build does" vst2.wav vst3.wav
same "the VST3 build saves the state it restored as the same bytes" vst2.chunk vst3.state
same "the VST2 build rides with the VST3 state as with its own chunk" vst2.wav back.wav
same "the VST2 build saves the VST3 state back unchanged" vst3.state back.chunk
shown=(--param "Target Level dB=-12" --param "Attack ms=50" --param "PreFilter Mode=Vocal" --param "Max Gain dB=9")
"$vst2host" render "$library" --channels 2 "${shown[@]}" -o vst2-shown.wav >vst2-shown.log
"$vst3host" render "$bundle" --channels 2 "${shown[@]}" -o vst3-shown.wav >vst3-shown.log
if cmp -s vst2-shown.wav default.wav; then
  echo "FAILED: the shown values do not change the VST2 build's ride"
  fail=1
fi
same "both builds ride the same with the same shown values" vst2-shown.wav vst3-shown.wav

((fail == 0)) && echo "one state chunk for both builds, and the same ride from it"
exit $fail
