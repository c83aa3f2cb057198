#!/usr/bin/env bash
# Headless Ardour sessions around the built plug-in, each checked against what it must show:
#   ardour_plugin_session.sh params    vst3|vst2 PLUGIN       the parameters, their automation lanes and
#                                                             the saved session carry their whole names
#   ardour_plugin_session.sh write     vst3 BUNDLE VST3HOST   Write mode records Out:Gain that follows the ride
#   ardour_plugin_session.sh read      vst3 BUNDLE VST3HOST   Read mode renders a drawn Out:Gain curve
#   ardour_plugin_session.sh sidechain vst3 BUNDLE            Follow mode rides a mono track to its key
#   ardour_plugin_session.sh reload    vst3|vst2 PLUGIN       a saved session reloads its settings and audio,
#                                                             also from the plug-in's chunk alone
set -euo pipefail
check=$1
type=$2
plugin=$(realpath "$3")
host=${4:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/ardour/ardour_common.sh
source "$here/ardour_common.sh"
[[ $type == vst3 || $type == vst2 ]] || { echo "unknown plug-in type $type"; exit 2; }
ardour_require "$type" "$plugin"
[[ -z $host || -x $host ]] || { echo "no project host at $host"; exit 1; }

work=$(mktemp -d)
trap '[[ -n ${FERROLUN2_KEEP_WORK:-} ]] || rm -rf "$work"' EXIT
ardour_home "$work" "$here/level_steps.lua" "$here/steady_tone.lua"
mkdir -p "$work/plugins" "$work/out"
ardour_scan "$type" "$plugin" "$work/plugins" "$work/scan.log" >/dev/null

# One Ardour run of a task, under gdb so that a crash leaves the crashing thread's stack. The results
# count only when the run got to its end ("session: done"). Ardour 7.3 aborts now and then on a
# corrupted heap while it tears down an export, also in sessions without any plug-in (valgrind shows
# no invalid access by the plug-in there): a run that crashed with no frame of the plug-in's library
# on the crashing stack is run again, at most twice. A crash with the plug-in on that stack, a hang,
# or a run that ended early for another reason fails the test at once.
session() { # TASK SESSION_NAME SECONDS [ROLLING_SECONDS]
  local task=$1 name=$2 seconds=$3 rc try
  local log=$work/$name-$task.log
  for try in 1 2 3; do
    rc=0
    # A task that makes its session starts from nothing again.
    [[ $task == reload ]] || rm -rf "${work:?}/$name"
    ardour_luasession "$((seconds + 90))" "$here/plugin_session.lua" "$task" "$work/$name" "$name" "$type" \
      "$work/plugins" "$work/out" "$seconds" >"$log" 2>&1 </dev/null || rc=$?
    if grep -q "^session: done $task" "$log"; then
      grep '^session: ' "$log" | grep -v '^session: \(event\|curve\) ' | sed 's/^session: /  /'
      return 0
    fi
    if ardour_own_crash "$log"; then
      echo "Ardour crashed in its own code during the $task session (try $try of 3); the crashing stack:"
      sed -n '/received signal SIG/,$p' "$log" | head -n 14 | sed 's/^/    /'
      continue
    fi
    echo "Ardour did not finish the $task session (exit $rc); the end of its log:"
    tail -n 30 "$log" | sed 's/^/    /'
    exit 1
  done
  echo "Ardour crashed in all 3 runs of the $task session"
  exit 1
}

checker=$here/check_session.py
case $check in
params)
  session params params 1
  python3 "$checker" params "$type" "$work/params-params.log" "$work/params/params.ardour"
  ;;
write)
  [[ -n $host ]] || { echo "write needs the project's VST3 host"; exit 2; }
  # Four passages of the level steps (12 s of rolling in real time); the host rides the same signal.
  seconds=12
  session write write "$seconds"
  python3 "$checker" steps-wav "$here/level_steps.lua" "$seconds" "$work/steps.wav"
  "$host" render "$plugin" "$work/steps.wav" --block 1024 --param "Gain Automation Mode=Write" \
    -o "$work/host.wav" >"$work/host.log"
  python3 "$checker" write "$work/write-write.log" "$here/level_steps.lua" "$seconds" "$work/steps.wav" "$work/host.wav"
  ;;
read)
  [[ -n $host ]] || { echo "read needs the project's VST3 host"; exit 2; }
  seconds=18
  session read read "$seconds"
  python3 "$checker" steps-wav "$here/level_steps.lua" "$seconds" "$work/steps.wav"
  # The same line the session draws, from its first value to its last over the whole signal.
  line=$(grep '^session: drawn ' "$work/read-read.log" | awk '{print $4}' | paste -sd:)
  "$host" render "$plugin" "$work/steps.wav" --block 1024 --param "Gain Automation Mode=Read" \
    --automate "Out:Gain=$line" -o "$work/host.wav" >"$work/host.log"
  python3 "$checker" read "$work/read-read.log" "$here/level_steps.lua" "$work/out/read.wav" "$work/steps.wav" "$work/host.wav"
  ;;
sidechain)
  session sidechain sidechain 18
  python3 "$checker" sidechain "$here/level_steps.lua" "$here/steady_tone.lua" "$work/out/sidechain.wav"
  ;;
reload)
  session save saved 18
  # The same session twice: as Ardour saved it, and without Ardour's own stored parameter values.
  cp -r "$work/saved" "$work/chunk-only"
  mv "$work/chunk-only/saved.ardour" "$work/chunk-only/chunk-only.ardour"
  python3 "$checker" strip "$work/chunk-only/chunk-only.ardour"
  cp "$work/out/saved.wav" "$work/saved.wav"
  session reload saved 18
  mv "$work/out/reloaded.wav" "$work/reloaded.wav"
  session reload chunk-only 18
  fail=0
  echo "as saved:"
  python3 "$checker" reload "$work/saved-save.log" "$work/saved-reload.log" "$work/saved.wav" "$work/reloaded.wav" || fail=1
  echo "from the chunk alone:"
  python3 "$checker" reload "$work/saved-save.log" "$work/chunk-only-reload.log" "$work/saved.wav" "$work/out/reloaded.wav" || fail=1
  exit $fail
  ;;
*)
  echo "unknown check $check"
  exit 2
  ;;
esac
