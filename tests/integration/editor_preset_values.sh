#!/usr/bin/env bash
# The VST2 library in the project's host, its editor in a real X11 window: the preset bar's "next"
# button recalls a factory preset, and the host hears of each parameter it changed (audioMasterAutomate,
# logged as "edit perform") on its UI thread, without an edit gesture, and then that values changed.
#   editor_preset_values.sh <ferrolun2-vst2host> <Ferrolun2.so> <artefact dir>
set -euo pipefail
host=$1 plugin=$2 artefacts=$3
source "$(dirname "${BASH_SOURCE[0]}")/editor_host.sh"
mkdir -p "$artefacts" "$work/data"
export XDG_DATA_HOME="$work/data"
start_editor_host "$host" "$plugin" "$artefacts/preset-values-vst2.log"
wait_for "the editor to attach" log_has '^attached '
sleep 0.5 # the first frames

# The host moves the attack; the next factory preset sets its own attack, release, auto release and
# pre-filter.
say "param 5 0.9"
wait_for "the host's value" log_has '^param 5 0.9$'
lines_before=$(wc -l <"$log")
xdotool mousemove 440 26 click 1
wait_for "the host to hear that values changed" log_has '^update display$'
told=$(tail -n +"$((lines_before + 1))" "$log")
for index in 5 6 7 17; do
  grep -Eq "^edit perform $index " <<<"$told" || fail "parameter $index was not told"
done
[[ $(grep -c '^edit perform 5 ' <<<"$told") == 1 ]] || fail "parameter 5 was told more than once"
! grep -Eq '^edit (begin|end) ' <<<"$told" || fail "a recall is not an edit gesture"
! grep -q 'from another thread' "$log" || fail "the host was called from another thread"
[[ $(tail -1 <<<"$told") == "update display" ]] || fail "values were told after the update"
! grep -Eq '^edit perform 0 ' <<<"$told" || fail "the GUI scale, which no preset sets, was told"

say quit
wait "$host_pid" || fail "the host ended with an error"
echo "PASS: the host heard $(grep -c '^edit perform ' <<<"$told") values of the recalled preset"
